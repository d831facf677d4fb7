/*
 * Moves a small folder to a second file system and checks that whatever stops or disturbs the
 * move, no file is lost on either side. SetUp lays out source and target, and MoveToCard surveys
 * the source and then runs MoveTree. The progress callback is the way in for the tests: through it
 * they cancel, kill the process, list the card or change the source midway. ExpectUntouched then
 * compares both sides with the state that SetUp left.
 */
#include "platform/files/Transfer.h"

#include "platform/FileOperation.h"
#include "platform/Files.h"
#include "tests/support/DeviceTest.h"

#include <csignal>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace platform;
using testing::ElementsAre;

// Permissions bind a thread without capabilities, even when the tests run as root.
void AsOrdinaryUser(const std::function<void()>& action)
{
    // Linux keeps capabilities per thread and the raw system call changes the calling one alone,
    // so they are gone just for this short-lived thread. If dropping them fails, ASSERT_EQ leaves
    // the lambda and the action does not run. The join lets the action refer to the caller's
    // locals.
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        ASSERT_EQ(syscall(SYS_capset, &header, none), 0);
        action();
    }).join();
}

// Walks a search to its end and drops the names. What counts is the side effect: a listing clears
// away abandoned work it comes across.
void List(std::u16string_view pattern)
{
    FIND_DATA found;
    const FindHandle search(FindFirstFileW(pattern, found));
    while (FindNextFileW(search.get(), found)) {
    }
}

// Moves \From\X over a folder of that name on another file system, and steps in on the way.
class Transfer : public DeviceTest {
protected:
    void SetUp() override
    {
        // A rename cannot cross file systems, which is what forces a move to copy and gives it
        // steps to interrupt.
        if (!UseCardOnOtherFileSystem())
            GTEST_SKIP() << "the host has no second file system";
        Write(u"\\From\\X\\a.jpg", "a");
        Write(u"\\From\\X\\Sub\\b.jpg", "b");
        Write(u"\\Storage Card\\X\\old.jpg", "old");
    }

    bool MoveToCard(std::u16string_view name, const Progress& progress) const
    {
        // The survey is complete before the first progress call, so whatever a callback adds to
        // the source afterwards is not part of the tree.
        const auto tree = Tree::Survey(HostPath(u"\\From\\" + std::u16string(name)));
        return MoveTree(tree.value(), HostPath(u"\\Storage Card\\" + std::u16string(name)), IfExists::Replace,
                        progress);
    }

    void ExpectUntouched() const
    {
        EXPECT_EQ(Contents(u"\\From\\X\\a.jpg") + Contents(u"\\From\\X\\Sub\\b.jpg"), "ab");
        EXPECT_THAT(Names(u"\\Storage Card\\X"), ElementsAre(u"old.jpg"));
    }
};

TEST_F(Transfer, CancelledAtAnyStepItLeavesEverythingAsItWas)
{
    int steps = 0;
    // Each round lets one more progress call pass than the round before: with steps at 2 the
    // callback answers true, true, false. The loop ends when a move gets through with no refusal,
    // so every point at which it can be cancelled has been tried by then.
    while (!MoveToCard(u"X", [left = steps](auto) mutable { return left-- > 0; })) {
        ASSERT_EQ(GetLastError(), ERROR_CANCELLED);
        ExpectUntouched();
        EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u"X"));
        ++steps;
    }
    EXPECT_GE(steps, 4);
    EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u"X"));
    // Replacing takes the whole folder, it does not merge: old.jpg is gone.
    EXPECT_THAT(Names(u"\\Storage Card\\X"), ElementsAre(u"Sub", u"a.jpg"));
    EXPECT_FALSE(Exists(u"\\From\\X"));
}

TEST_F(Transfer, KilledItLosesNothingAndAFileLeavesNoLitter)
{
    Write(u"\\From\\c.jpg", "new");
    Write(u"\\Storage Card\\c.jpg", "old");
    const auto killWhileMoving = [&](std::u16string_view name) {
        // The move runs in a child process because SIGKILL leaves it no chance to clean up. It
        // dies at the first progress call; if that call never came, the child would exit normally
        // and WIFSIGNALED would be false. _exit keeps the child from running the test program's
        // own exit handlers.
        const pid_t child = fork();
        if (child == 0)
            _exit(MoveToCard(name, [](auto) { return raise(SIGKILL) == 0; }));
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    };
    killWhileMoving(u"c.jpg");
    EXPECT_EQ(Contents(u"\\From\\c.jpg") + Contents(u"\\Storage Card\\c.jpg"), "newold");
    // For a single file nothing may be left beside the target. After the killed folder move below,
    // just the contents of the two folders are checked, so leftovers next to them are allowed.
    EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u"X", u"c.jpg"));
    killWhileMoving(u"X");
    ExpectUntouched();
}

TEST_F(Transfer, AListingSweepsNeitherWorkInHandNorALookalike)
{
    // The name with a single digit is the lookalike and has to stay; the one with twenty digits
    // counts as abandoned work and has to go. The listing inside the callback must tell that from
    // the move's own unfinished work, or the move would fail.
    Write(u"\\Storage Card\\.lumetta-1.part");
    Write(u"\\Storage Card\\.lumetta-01234567890123456789.part\\abandoned.jpg");
    EXPECT_TRUE(MoveToCard(u"X", [](auto) {
        List(u"\\Storage Card\\*");
        return true;
    }));
    List(u"\\Storage Card\\*");
    EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u".lumetta-1.part", u"X"));
    EXPECT_THAT(Names(u"\\Storage Card\\X"), ElementsAre(u"Sub", u"a.jpg"));
}

// Only a file system that keeps the dots can hold such a name, and another may drop them and sweep the folder away.
TEST_F(Transfer, AFolderHoldingTheNameOfUnfinishedWorkWithDotsStaysOnItsFileSystem)
{
    // The name lies two levels below the folder being moved, so it has to be looked for in the
    // whole tree, and before anything is written to the card.
    Write(u"\\From\\X\\Sub\\.lumetta-01234567890123456789.part.\\c.jpg", "c");
    for (const auto& transfer : {CopyTree, MoveTree}) {
        EXPECT_FALSE(transfer(Tree::Survey(HostPath(u"\\From\\X")).value(), HostPath(u"\\Storage Card\\X"),
                              IfExists::Replace, {}));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
        ExpectUntouched();
        EXPECT_EQ(Contents(u"\\From\\X\\Sub\\.lumetta-01234567890123456789.part.\\c.jpg"), "c");
        EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u"X"));
    }
    // The same tree may move within its own file system, where the name is kept as it is.
    EXPECT_TRUE(MoveTree(Tree::Survey(HostPath(u"\\From\\X")).value(), HostPath(u"\\Y"), IfExists::Fail, {}));
    EXPECT_EQ(Contents(u"\\Y\\Sub\\.lumetta-01234567890123456789.part.\\c.jpg"), "c");
}

TEST_F(Transfer, ProtectedFoldersLeaveNeitherLitterNorHalfASource)
{
    Write(u"\\Storage Card\\X\\Locked\\old.jpg");
    Write(u"\\From\\Moved X\\mine.jpg");
    // An ordinary user cannot remove entries from a folder without write permission. That hinders
    // both the removal of the old target and that of the source once it has been copied.
    MakeReadOnly(u"\\Storage Card\\X\\Locked");
    MakeReadOnly(u"\\From\\X\\Sub");
    AsOrdinaryUser([&] { EXPECT_FALSE(MoveToCard(u"X", {})); });
    EXPECT_THAT(Names(u"\\Storage Card"), ElementsAre(u"X"));
    // Here a failed move does not mean that nothing arrived: both files are on the card. What is
    // left of the source gets a new name, so that it does not pass for the whole folder, and as
    // "Moved X" is taken it becomes "Moved (2) X".
    EXPECT_EQ(Contents(u"\\Storage Card\\X\\a.jpg") + Contents(u"\\Storage Card\\X\\Sub\\b.jpg"), "ab");
    EXPECT_THAT(Names(u"\\From"), ElementsAre(u"Moved (2) X", u"Moved X"));
    Discard(HostPath(u"\\From"));
}

TEST_F(Transfer, AnUnreadableFileStopsTheMove)
{
    fs::permissions(HostPath(u"\\From\\X\\a.jpg"), fs::perms::none);
    AsOrdinaryUser([&] { EXPECT_FALSE(MoveToCard(u"X", {})); });
    // ExpectUntouched has to read the file again, also when the tests do not run as root.
    fs::permissions(HostPath(u"\\From\\X\\a.jpg"), fs::perms::owner_read);
    ExpectUntouched();
}

TEST_F(Transfer, WhatDidNotArriveStaysInTheSource)
{
    mkfifo(HostPath(u"\\From\\X\\pipe").c_str(), 0600);
    // The move succeeds although three things stay behind: the pipe, which is no regular file,
    // late.jpg, which came after the survey, and a.jpg, whose content has changed since. Sub is
    // unchanged and leaves the source.
    EXPECT_TRUE(MoveToCard(u"X", [&](auto) {
        Write(u"\\From\\X\\late.jpg");
        Write(u"\\From\\X\\a.jpg", "written since");
        return true;
    }));
    EXPECT_THAT(Names(u"\\From\\X"), ElementsAre(u"a.jpg", u"late.jpg", u"pipe"));
    EXPECT_EQ(Contents(u"\\Storage Card\\X\\Sub\\b.jpg"), "b");
}

TEST_F(Transfer, KeepsTimesAndTakesLinksAsLinks)
{
    Write(u"\\Elsewhere\\kept.jpg");
    MakeLink(u"\\From\\X\\link", u"\\Elsewhere");
    // One link is moved and the other is replaced along with the old folder. If either were
    // followed, kept.jpg would be moved or deleted through it.
    MakeLink(u"\\Storage Card\\X\\old link", u"\\Elsewhere");
    SetModified(u"\\From\\X\\Sub\\b.jpg", 1'000'000'000);
    // Creating a file in a folder changes the folder's time, so a copy can keep this one only by
    // setting it after the contents are there.
    SetModified(u"\\From\\X\\Sub", 1'100'000'000);

    ASSERT_TRUE(MoveToCard(u"X", {}));
    EXPECT_EQ(Modified(u"\\Storage Card\\X\\Sub\\b.jpg"), 1'000'000'000);
    EXPECT_EQ(Modified(u"\\Storage Card\\X\\Sub"), 1'100'000'000);
    EXPECT_TRUE(fs::is_symlink(HostPath(u"\\Storage Card\\X\\link")));
    EXPECT_TRUE(Exists(u"\\Elsewhere\\kept.jpg"));
}

TEST_F(Transfer, TheShellRefusesWhatWouldDestroyItsSourceOrThePhone)
{
    Write(u"\\From\\X\\X\\inner.jpg");
    MakeLink(u"\\Links\\a.jpg", u"\\From\\X\\a.jpg");
    MakeLink(u"\\Links\\Sub", u"\\From\\X\\Sub");
    // Links hide some of the overlaps: \Links\Sub\X is really \From\X\Sub\X, inside the source,
    // and \Links\a.jpg is the very file it would replace. In the second case the target contains
    // the source, so clearing the target would destroy it.
    const std::pair<std::u16string, std::u16string> cases[] = {{u"\\Links", u"\\From\\X"},
                                                               {u"\\From\\X\\X", u"\\From\\X"},
                                                               {u"\\From\\X", u"\\Links\\Sub\\X"},
                                                               {u"\\Links\\a.jpg", u"\\From\\X\\a.jpg"},
                                                               {u"\\From\\X", u"\\Windows"},
                                                               {u"\\From\\X", u"\\Storage Card"},
                                                               {u"\\From\\X\\a.jpg", u"\\Storage Card\\X"},
                                                               {u"\\From\\x", u"\\Other"}};
    for (const auto& [from, to] : cases) {
        for (const FileFunction function : {FO_COPY, FO_MOVE}) {
            EXPECT_NE(SHFileOperationW({nullptr, function, from, to, FOF_NOCONFIRMATION}), ERROR_SUCCESS);
            ExpectUntouched();
        }
    }
}

} // namespace
