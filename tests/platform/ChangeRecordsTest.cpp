/*
 * Checks the records that a watched folder yields about changes made in it. A test sets up files,
 * starts the watch, makes changes and compares the drained records, written as short texts, with
 * what it expects. What happened before the watch began, or was already drained, must not come up
 * again, so the order of these steps matters.
 */
#include "platform/Files.h"
#include "platform/Text.h"
#include "tests/support/DeviceTest.h"

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ChangeRecords : public DeviceTest {
protected:
    // Starts a new watch and closes the one before it. The new handle exists before the old one
    // goes, as the argument is evaluated first.
    void Watch(std::u16string_view folder)
    {
        MakeFolder(folder);
        m_watch.reset(FindFirstChangeNotificationW(folder));
    }

    // Reads as the gallery does, 1024 bytes at a time.
    std::vector<std::string> Records() const
    {
        const std::map<DWORD, std::string> words = {
            {FILE_ACTION_ADDED, "added"},         {FILE_ACTION_REMOVED, "removed"},
            {FILE_ACTION_MODIFIED, "modified"},   {FILE_ACTION_RENAMED_OLD_NAME, "from"},
            {FILE_ACTION_RENAMED_NEW_NAME, "to"}, {FILE_ACTION_CHANGE_COMPLETED, "completed"}};
        std::vector<std::string> records;
        // The handle stays signalled while records are left, so a batch larger than the buffer
        // takes several rounds. The zero timeout makes this a poll that ends when nothing is
        // pending.
        while (WaitForSingleObject(m_watch.get(), 0) == WAIT_OBJECT_0) {
            alignas(DWORD) BYTE buffer[1024];
            const DWORD size = CeGetFileNotificationInfo(m_watch.get(), buffer).value().returned;
            // The step of 1 only lets the loop begin and is replaced before it is added. An entry
            // whose NextEntryOffset is zero is the last one.
            for (DWORD offset = 0, step = 1; step != 0; offset += step) {
                const auto* head = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + offset);
                EXPECT_LE(offset + sizeof *head + head->FileNameLength, size);
                // The name follows the header without a terminator, and its length counts bytes: 6
                // means three characters.
                const std::u16string_view name(reinterpret_cast<const WCHAR*>(head + 1), head->FileNameLength / 2);
                records.push_back(words.at(head->Action) + ' ' + ToUtf8(name));
                step = head->NextEntryOffset;
            }
        }
        return records;
    }

    ChangeHandle m_watch;
};

TEST_F(ChangeRecords, ComeInOrderWithTheRedundantOnesMerged)
{
    for (const auto* path : {u"\\A\\old", u"\\A\\gone", u"\\A\\grown"})
        Write(path);
    Watch(u"\\A");
    EXPECT_THAT(Records(), IsEmpty());

    Write(u"\\A\\new");
    Move(u"\\A\\old", u"\\A\\renamed");
    Remove(u"\\A\\gone");
    Write(u"\\A\\grown", "once");
    Write(u"\\A\\grown", "twice");
    // Creating and filling a file is one record, and two writes to an existing file give one pair
    // of records.
    EXPECT_THAT(Records(), ElementsAre("added new", "from old", "to renamed", "removed gone", "modified grown",
                                       "completed grown"));

    Write(u"\\A\\new", "changed");
    Move(u"\\A\\new", u"\\A\\newer");
    Move(u"\\A\\grown", u"\\outside");
    // A file that was written and then renamed is completed again under its new name, unlike the
    // mere rename above. A move out of the folder reads as a removal.
    EXPECT_THAT(Records(), ElementsAre("modified new", "completed new", "from new", "to newer", "completed newer",
                                       "removed grown"));
}

TEST_F(ChangeRecords, ShowACopyOnlyOnceItIsInPlace)
{
    Write(u"\\from");
    Write(u"\\A\\old");
    Watch(u"\\A");
    CopyFileW(u"\\from", u"\\A\\new", false);
    CopyFileW(u"\\from", u"\\A\\old", false);
    // The copy's unfinished file gets no record of its own. A new target is only added, a replaced
    // one only completed.
    EXPECT_THAT(Records(), ElementsAre("added new", "completed old"));
}

TEST_F(ChangeRecords, KeepAFolderThatWasExchangedForAnother)
{
    MakeFolder(u"\\A\\X");
    MakeFolder(u"\\Y");
    Watch(u"\\A");
    if (renameat2(AT_FDCWD, HostPath(u"\\Y").c_str(), AT_FDCWD, HostPath(u"\\A\\X").c_str(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "this file system exchanges nothing";
    // X exists after the exchange, so the last word on it must be that it was added. Ending on a
    // removal would make a reader drop a folder that is there.
    EXPECT_EQ(Records().back(), "added X");
}

TEST_F(ChangeRecords, LoseNothingWhenTheKernelsQueueOverflows)
{
    int capacity = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> capacity;
    for (const auto* path : {u"\\A\\0", u"\\A\\1", u"\\A\\gone", u"\\A\\grown"})
        Write(path);
    Watch(u"\\A");
    // This makes one change more than the queue holds. It alternates between two files because
    // inotify folds an event into an identical one just before it, which would keep the queue from
    // filling.
    for (int event = 0; event <= capacity; ++event)
        SetModified(event % 2 ? u"\\A\\0" : u"\\A\\1", event);
    Remove(u"\\A\\gone");
    Write(u"\\A\\grown", "more");
    std::vector<std::string> expected = {"removed gone", "completed grown"};
    // The names alone take over 2,600 bytes, so these records cannot fit into one buffer of 1024.
    for (int i = 0; i < 100; ++i) {
        Write(Format(u"\\A\\picture %d.jpg", i));
        expected.push_back("added picture " + std::to_string(i) + ".jpg");
    }
    // The two touched files may have records too, so only the presence of the expected ones is
    // checked.
    EXPECT_THAT(Records(), testing::IsSupersetOf(expected));
}

TEST_F(ChangeRecords, TellOnceThatTheFolderOrTheCardIsGone)
{
    Watch(u"\\A");
    Write(u"\\A\\a.jpg");
    Remove(u"\\A");
    // The loss of the folder itself replaces the earlier record of a.jpg, which has no folder left
    // to belong to.
    EXPECT_THAT(Records(), ElementsAre("removed \\"));

    Watch(u"\\Storage Card\\DCIM");
    PullCard();
    EXPECT_THAT(Records(), ElementsAre("removed \\"));

    // The empty path is the root, where the card appears and vanishes like a folder.
    Watch(u"");
    InsertCard();
    EXPECT_THAT(Records(), ElementsAre("added Storage Card"));
    PullCard();
    EXPECT_THAT(Records(), ElementsAre("removed Storage Card"));
}

TEST_F(ChangeRecords, AHandleMayBeClosedWhileAnotherThreadPollsIt)
{
    // Declared before the thread, so that it outlives it: the jthread stops and joins in its
    // destructor. It keeps the value of a closed handle on purpose, which both calls must refuse.
    std::atomic<HANDLE> shared = nullptr;
    const std::jthread poller([&](const std::stop_token& stop) {
        for (BYTE buffer[1024]; !stop.stop_requested(); std::this_thread::yield()) {
            WaitForSingleObject(shared, 0);
            CeGetFileNotificationInfo(shared, buffer);
        }
    });
    for (int round = 0; round < 200; ++round) {
        Watch(u"\\A");
        shared = m_watch.get();
        Write(u"\\A\\a.jpg");
        m_watch.reset();
    }
    EXPECT_EQ(WaitForSingleObject(shared, 0), WAIT_FAILED);
    EXPECT_FALSE(CeGetFileNotificationInfo(shared));
}

} // namespace
