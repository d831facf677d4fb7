/*
 * Checks the device's file calls against a real host folder: how device paths map to host paths
 * and back, how names and wildcards match, and what replacing, copying and failing leave on disk.
 * The tests set up files, often directly on the host, call the device functions, then look at the
 * result, the last error and the folder's contents. Many check the folder afterwards because a
 * refused call must change nothing and a finished one must leave no temporary file.
 */
#include "platform/Files.h"

#include "platform/FileOperation.h"
#include "platform/Text.h"
#include "platform/files/Aside.h"
#include "platform/files/Descriptor.h"
#include "platform/files/HostNames.h"
#include "platform/files/Mounts.h"
#include "platform/files/StagedFile.h"
#include "tests/support/DeviceTest.h"

#include <fcntl.h>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::IfExists;
using platform::StagedFile;
using testing::ElementsAre;
using testing::IsEmpty;

// Adds helpers that go through the device's own calls, unlike the checks that look at the host
// folder.
class Files : public DeviceTest {
protected:
    // Gives the matching names sorted by character code, capitals first, as the host lists them in
    // no fixed order. Nothing found and a failed search both give an empty list, and callers then
    // read GetLastError() to tell them apart.
    static std::vector<std::u16string> Find(std::u16string_view pattern)
    {
        std::vector<std::u16string> names;
        FIND_DATA found;
        const FindHandle search(FindFirstFileW(pattern, found));
        for (bool more = search != nullptr; more; more = FindNextFileW(search.get(), found))
            names.push_back(found.cFileName);
        std::ranges::sort(names);
        return names;
    }

    // A failure becomes a text that no test writes, so it shows up as an ordinary mismatch.
    static std::string Read(std::u16string_view path) { return platform::ReadWholeFile(path).value_or("unreadable"); }
};

TEST_F(Files, NoPathLeavesTheDeviceOrTheCard)
{
    // The scratch folder lies beside the device's folder, so a path that climbs out with two dots
    // would really find this file.
    std::ofstream(ScratchFolder() / "secret") << "secret";
    // Besides climbing, the list has a relative path, forward slashes, an empty and a single-dot
    // component, and an absolute host path. The last has an explicit length of 5 because it
    // contains a null, where a plain literal would end.
    const std::u16string paths[] = {u"\\..\\scratch\\secret",
                                    u"..\\scratch\\secret",
                                    u"\\Storage Card\\..\\scratch\\secret",
                                    u"\\../scratch/secret",
                                    u"\\Windows\\\\registry.ini",
                                    u"\\.\\Windows",
                                    FromUtf8((ScratchFolder() / "secret").native()),
                                    std::u16string(u"\\..\0x", 5)};
    for (const std::u16string& path : paths) {
        EXPECT_FALSE(platform::ToHostPath(path)) << ToUtf8(path);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    }
    // These are lone surrogates whose low bytes are those of a dot and a slash. Turned into raw
    // bytes they would spell ../scratch/secret, so they must not be.
    EXPECT_EQ(Read(u"\\\xDC2E\xDC2E\xDC2Fscratch\xDC2Fsecret"), "unreadable");
}

TEST_F(Files, UnfinishedWorkBegunDuringASweepIsNotSwept)
{
    const std::string folder = HostPath(u"\\A");
    MakeFolder(u"\\A");
    // As another start holds the folder while it sweeps it.
    std::optional<platform::Descriptor> sweeping(std::in_place, open(folder.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_EQ(flock(sweeping->Get(), LOCK_EX), 0);
    // Runs on another thread because the constructor waits for the folder's lock, which this
    // thread holds. Called directly, it would never return.
    auto begun = std::async(std::launch::async, [&] {
        auto aside = std::make_unique<platform::Aside>(folder);
        std::ofstream(aside->Path()) << "half a picture";
        return aside;
    });
    constexpr auto kWhileSweeping = std::chrono::milliseconds(200);
    // Still waiting after this time means that no unfinished file was made under the running
    // sweep.
    EXPECT_EQ(begun.wait_for(kWhileSweeping), std::future_status::timeout);
    sweeping.reset();
    const std::unique_ptr<platform::Aside> aside = begun.get();
    // The owner is alive, so the sweep must tell its file from one that a dead process left
    // behind.
    platform::SweepAsides(folder);
    EXPECT_TRUE(fs::exists(aside->Path()));
}

TEST_F(Files, NothingTakesTheNameOfUnfinishedWork)
{
    // A card's file system may drop the trailing dots, and store the last three as the first.
    const std::u16string names[] = {u".lumetta-01234567890123456789.part", u".lumetta-01234567890123456789.part.",
                                    u".lumetta-01234567890123456789.part..."};
    Write(u"\\A\\a.jpg", "a");
    MakeFolder(u"\\A\\B");
    // Each call returns true if it created the name, by every route that can: making, renaming,
    // copying and moving, within the device and onto the card.
    const std::function<bool(const std::u16string&)> calls[] = {
        [](const auto& name) { return CreateDirectoryW(u"\\A\\" + name); },
        [](const auto& name) { return MoveFileW(u"\\A\\B", u"\\A\\" + name); },
        [](const auto& name) { return CopyFileW(u"\\A\\a.jpg", u"\\A\\" + name, true); },
        [](const auto& name) {
            return SHFileOperationW({nullptr, FO_COPY, u"\\A\\B", u"\\A\\" + name}) == ERROR_SUCCESS;
        },
        [](const auto& name) {
            return SHFileOperationW({nullptr, FO_MOVE, u"\\A\\a.jpg", u"\\A\\" + name}) == ERROR_SUCCESS;
        },
        [](const auto& name) {
            return SHFileOperationW({nullptr, FO_MOVE, u"\\A\\B", u"\\Storage Card\\" + name}) == ERROR_SUCCESS;
        },
    };
    for (const std::u16string& name : names) {
        for (const auto& call : calls) {
            EXPECT_FALSE(call(name)) << ToUtf8(name);
            EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
        }
    }
    // The sources are still here, so the refused moves did not take them away first.
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"B", u"a.jpg"));
    EXPECT_THAT(Names(u"\\Storage Card"), IsEmpty());

    // No file system stores these as unfinished work.
    for (const std::u16string name :
         {u"B.", u".lumetta-0123456789012345678.part.", u".lumetta-01234567890123456789.part. "})
        EXPECT_TRUE(CreateDirectoryW(u"\\A\\" + name)) << ToUtf8(name);
    // The first accepted name has 19 digits where unfinished work has 20, and the second ends in a
    // space after its dot.
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u".lumetta-0123456789012345678.part.",
                                           u".lumetta-01234567890123456789.part. ", u"B", u"B.", u"a.jpg"));
}

TEST_F(Files, AHugeFileIsNotReadWhole)
{
    Write(u"\\a.vcf");
    // One byte over the limit is the smallest size that must fail. Resizing writes no data, so the
    // file is cheap to make.
    std::filesystem::resize_file(HostPath(u"\\a.vcf"), platform::kLargestWholeFile + 1);
    EXPECT_FALSE(platform::ReadWholeFile(u"\\a.vcf"));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(Files, APathOver259CharactersIsRefusedAndNeverCut)
{
    // 1 + 200 + 1 + 57 characters make exactly 259, the longest path accepted.
    const std::u16string longest = u"\\" + std::u16string(200, u'a') + u"\\" + std::u16string(57, u'b');
    Write(longest);
    EXPECT_TRUE(GetFileAttributesW(longest));
    // Cut back to 259 characters, this path would name the existing file and delete it.
    EXPECT_FALSE(DeleteFileW(longest + u"b"));
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_TRUE(Exists(longest));
}

TEST_F(Files, EveryHostNameFindsItsWayBack)
{
    MakeFolder(u"\\A");
    // These are characters with a meaning in device paths or patterns, bytes that are not UTF-8,
    // and names of only a space or dots. U+1F45C ends in the surrogate DC5C in UTF-16, and the
    // bytes ED B1 9C encode that same surrogate alone, so the two must stay distinct.
    const std::string names[] = {"*",          "a:b",      "a\\b",         "why?", "\"q\"",     "\U0001F600",
                                 "\U0001F45C", "\xFF\xC3", "\xED\xB1\x9C", " ",    "new\nline", "..."};
    // Each file holds its own host name, which lets the loop below compare the way back with the
    // original.
    for (const std::string& name : names)
        std::ofstream(HostPath(u"\\A") / name) << name;

    const auto listed = Find(u"\\A\\*");
    ASSERT_EQ(listed.size(), std::size(names));
    for (const std::u16string& name : listed) {
        const std::u16string path = u"\\A\\" + name;
        // The listed name serves as a pattern here and must find only itself, so a host name of *
        // may not come back as a wildcard.
        EXPECT_THAT(Find(path), ElementsAre(name));
        EXPECT_EQ(platform::ToDevicePath(HostPath(u"\\A") / Read(path)), path);
        EXPECT_TRUE(DeleteFileW(path));
    }
    EXPECT_THAT(Names(u"\\A"), IsEmpty());
}

TEST_F(Files, NamesMatchExactlyFirstButNothingDestroysAnotherSpelling)
{
    Write(u"\\Trip\\a.jpg", "lower");
    Write(u"\\Trip\\A.jpg", "upper");
    Write(u"\\new", "new");
    // The folder's spelling differs but the file's matches exactly, and the exact match wins over
    // its neighbour.
    EXPECT_EQ(Read(u"\\TRIP\\a.jpg"), "lower");
    EXPECT_EQ(Read(u"\\trip\\A.jpg"), "upper");

    Remove(u"\\Trip\\a.jpg");
    // With the exact name gone, looking up falls back to the other spelling and reports the name
    // as stored.
    EXPECT_EQ(GetLongPathNameW(u"\\trip\\a.JPG"), u"\\Trip\\A.jpg");
    // The calls that would remove or replace a file do not fall back: A.jpg is not the file that
    // was named.
    EXPECT_FALSE(DeleteFileW(u"\\Trip\\a.jpg"));
    EXPECT_FALSE(MoveFileW(u"\\Trip\\a.jpg", u"\\Trip\\b.jpg"));
    // As a target, the other spelling counts as taken, so a move or a copy that may not replace is
    // refused.
    EXPECT_FALSE(MoveFileW(u"\\new", u"\\Trip\\a.jpg"));
    EXPECT_FALSE(CopyFileW(u"\\new", u"\\Trip\\a.jpg", true));
    // A copy that may replace succeeds, yet A.jpg keeps its contents.
    EXPECT_TRUE(CopyFileW(u"\\new", u"\\Trip\\a.jpg", false));
    EXPECT_EQ(Contents(u"\\Trip\\A.jpg"), "upper");
}

TEST_F(Files, WildcardsMatchWithoutCase)
{
    for (const auto* name : {u"photo.jpg", u"Photo_2.JPG", u"photo_10.a.jpg", u"photo_x", u"myphoto_1.jpg"})
        Write(u"\\A\\" + std::u16string(name));
    // The ending *.* also matches a name without a dot, as on Windows, hence photo_x. The pattern
    // covers the whole name, so myphoto_1.jpg is out.
    EXPECT_THAT(Find(u"\\A\\photo_*.*"), ElementsAre(u"Photo_2.JPG", u"photo_10.a.jpg", u"photo_x"));
    // The question mark stands for exactly one character, which leaves out photo_10.a.jpg.
    EXPECT_THAT(Find(u"\\A\\*_?.jpg"), ElementsAre(u"Photo_2.JPG", u"myphoto_1.jpg"));
    EXPECT_THAT(Find(u"\\A\\photo.*"), ElementsAre(u"photo.jpg"));
}

TEST_F(Files, AnEmptyFolderAndAMissingOneFailDifferently)
{
    MakeFolder(u"\\Empty");
    // A wildcard in a missing folder reports the path, while a plain name there reports only that
    // nothing was found.
    const std::pair<std::u16string_view, DWORD> cases[] = {{u"\\Empty\\*", ERROR_NO_MORE_FILES},
                                                           {u"\\Missing\\*", ERROR_PATH_NOT_FOUND},
                                                           {u"\\Missing\\Deeper", ERROR_NO_MORE_FILES}};
    for (const auto& [pattern, error] : cases) {
        EXPECT_THAT(Find(pattern), IsEmpty());
        EXPECT_EQ(GetLastError(), error) << ToUtf8(pattern);
    }
}

TEST_F(Files, ListsOnlyFilesAndFoldersAndMarksThem)
{
    Write(u"\\A\\locked.jpg");
    MakeReadOnly(u"\\A\\locked.jpg");
    MakeLink(u"\\A\\link", u"\\My Documents");
    MakeLink(u"\\A\\dangling.jpg", u"\\nothing");
    // Opening a pipe for reading waits for a writer, so CreateFileW has to refuse it or the test
    // would hang.
    mkfifo(HostPath(u"\\A\\pipe.jpg").c_str(), 0600);
    Write(u"\\A\\.lumetta-01234567890123456789.part", "left by a kill");

    // The pipe, the link to nothing and the unfinished file are left out, and the link to a folder
    // is listed as one.
    EXPECT_THAT(Find(u"\\A\\*"), ElementsAre(u"link", u"locked.jpg"));
    EXPECT_FALSE(CreateFileW(u"\\A\\pipe.jpg"));
    EXPECT_EQ(GetFileAttributesW(u"\\A\\link"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW(u"\\Windows"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(GetFileAttributesW(u"\\A\\locked.jpg"), FILE_ATTRIBUTE_READONLY);

    // Read-only protects a file from being deleted and from being replaced by a copy until the
    // attribute is cleared.
    EXPECT_FALSE(DeleteFileW(u"\\A\\locked.jpg"));
    EXPECT_FALSE(CopyFileW(u"\\Windows\\registry.ini", u"\\A\\locked.jpg", false));
    EXPECT_TRUE(SetFileAttributesW(u"\\A\\locked.jpg", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(u"\\A\\locked.jpg"));
}

TEST_F(Files, TheCardIsAFolderOfTheRootWhileItIsIn)
{
    Write(u"\\Storage Card\\a.jpg", "on the card");
    EXPECT_THAT(Find(u"\\*"), ElementsAre(u"Application Data", u"My Documents", u"Storage Card", u"Windows"));
    EXPECT_EQ(Read(u"\\STORAGE CARD\\a.jpg"), "on the card");
    EXPECT_EQ(platform::ToDevicePath(CardFolder() / "." / "a.jpg"), u"\\Storage Card\\a.jpg");
    // The root's device path is the empty string, not a single backslash.
    EXPECT_EQ(platform::ToDevicePath(DeviceFolder() / ""), u"");
    EXPECT_FALSE(platform::ToDevicePath(DeviceFolder() / ".." / "scratch"));
    FIND_DATA card;
    EXPECT_TRUE(FindHandle(FindFirstFlashCard(card)));
    EXPECT_EQ(card.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);

    PullCard();
    EXPECT_THAT(Find(u"\\S*"), IsEmpty());
    EXPECT_FALSE(FindFirstFlashCard(card));
    // The card's name stays reserved while it is out. A folder made there would be in the way of
    // the next card.
    EXPECT_FALSE(CreateDirectoryW(u"\\Storage Card"));
}

TEST_F(Files, ADeviceThatCannotBeMadeIsReported)
{
    // A plain file stands where a parent folder is needed, which fails for any user, unlike a
    // matter of permissions.
    Write(u"\\file");
    EXPECT_FALSE(platform::MountDevice(HostPath(u"\\file\\device")));
}

TEST_F(Files, ACopyKeepsTheSourcesTimeAndTheReplacedPermissions)
{
    Write(u"\\A\\from", "new");
    Write(u"\\A\\to", "old");
    SetModified(u"\\A\\from", 1'000'000'000);
    // Differs from what a new file usually gets, so the check below shows that the replaced file's
    // permissions were carried over.
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(HostPath(u"\\A\\to"), permissions);

    ASSERT_TRUE(CopyFileW(u"\\A\\from", u"\\A\\to", false));
    EXPECT_EQ(Contents(u"\\A\\to"), "new");
    EXPECT_EQ(Modified(u"\\A\\to"), 1'000'000'000);
    EXPECT_EQ(fs::status(HostPath(u"\\A\\to")).permissions(), permissions);
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"from", u"to"));
}

TEST_F(Files, AFailedWriteSticksAndLeavesTheOldFile)
{
    Write(u"\\A\\to", "old");
    {
        // The inner scope ends the staged file's life before the folder is checked, as its
        // destructor has to remove the partial file.
        StagedFile file(u"\\A\\to", IfExists::Replace);
        FailWritesAfter(1000);
        file.Write(std::string(5000, 'x'));
        // Writing works again before the commit, so the commit can only fail because the earlier
        // error was remembered.
        AllowWrites();
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    }
    EXPECT_EQ(Contents(u"\\A\\to"), "old");
    EXPECT_THAT(Names(u"\\A"), ElementsAre(u"to"));
}

TEST_F(Files, AStagedFileOverwritesNoLatecomerAndWritesThroughNoLink)
{
    StagedFile fresh(u"\\a", IfExists::Fail);
    fresh.Write("mine");
    // The name was free when staging began and is taken before the commit, so the check has to be
    // made at the commit itself.
    Write(u"\\a", "theirs");
    EXPECT_FALSE(fresh.Commit());

    MakeLink(u"\\link", u"\\a");
    StagedFile overLink(u"\\link", IfExists::Replace);
    EXPECT_TRUE(overLink.Write("mine") && overLink.Commit());
    // The link itself was replaced by a file, and what it pointed to was not written.
    EXPECT_EQ(Contents(u"\\a"), "theirs");
    EXPECT_EQ(Contents(u"\\link"), "mine");
}

} // namespace
