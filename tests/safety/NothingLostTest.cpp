// Every command that changes a picture is run again and again, with a mishap at each of its system calls in turn.
#include "media/common/Paths.h"
#include "platform/Text.h"
#include "platform/files/Mounts.h"
#include "resources/ResourceIds.h"
#include "shell/MainWnd.h"
#include "tests/safety/SystemCalls.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <csignal>
#include <gmock/gmock.h>
#include <set>

namespace {

namespace fs = std::filesystem;

// Tells a child process at which call it is to die, and on which device and card.
constexpr const char* kKillAt = "LUMETTA_KILL_AT";
constexpr const char* kDevice = "LUMETTA_KILL_DEVICE";
constexpr const char* kCard = "LUMETTA_KILL_CARD";

// Covers the child's whole life: starting the gallery, the steps up to the last one, and the last
// step itself.
constexpr int kPatienceMilliseconds = 60'000;

const std::u16string kFrom = u"\\From";
const std::u16string kTo = u"\\To";
const std::u16string kOnCard = u"\\Storage Card\\Pictures";
// Furnish empties these folders and OnDisk walks them, so a new operation whose source or target
// lies in another folder needs that folder added here.
const std::u16string kFolders[] = {kFrom, kTo, kOnCard};

enum class Command { Crop, Edit, SaveAs, Copy, Move };

// An equal source and target mean a command that saves over its own picture. With `replaces`,
// something already stands at the target, and Prepare expects the paste to ask before it goes on.
struct Operation {
    const char* name;
    Command command;
    std::u16string source;
    std::u16string target;
    bool replaces = false;
    bool plainStorage = false;

    bool IsPaste() const { return command == Command::Copy || command == Command::Move; }
};

// GoogleTest calls this for the parameter's part of the test's name. The names therefore have to
// be unique and made of letters, digits and underscores, and the child's filter relies on them
// too.
void PrintTo(const Operation& operation, std::ostream* stream)
{
    *stream << operation.name;
}

const Operation kOperations[] = {
    {"Crop", Command::Crop, kFrom + u"\\a.jpg", kFrom + u"\\a.jpg"},
    {"Edit", Command::Edit, kFrom + u"\\a.jpg", kFrom + u"\\a.jpg"},
    {"SaveAs", Command::SaveAs, kFrom + u"\\a.jpg", kFrom + u"\\a_1.jpg"},
    {"CopyOverFile", Command::Copy, kFrom + u"\\a.jpg", kTo + u"\\a.jpg", true},
    {"CopyOverFolder", Command::Copy, kFrom + u"\\Trip", kTo + u"\\Trip", true},
    {"MoveFile", Command::Move, kFrom + u"\\a.jpg", kTo + u"\\a.jpg"},
    {"MoveFolder", Command::Move, kFrom + u"\\Trip", kTo + u"\\Trip"},
    {"MoveOverFile", Command::Move, kFrom + u"\\a.jpg", kTo + u"\\a.jpg", true},
    {"MoveOverFolder", Command::Move, kFrom + u"\\Trip", kTo + u"\\Trip", true},
    {"MoveOverFileOnCard", Command::Move, kFrom + u"\\a.jpg", kOnCard + u"\\a.jpg", true},
    {"MoveOverFolderOnCard", Command::Move, kFrom + u"\\Trip", kOnCard + u"\\Trip", true},
    {"MoveFileFromCard", Command::Move, kOnCard + u"\\a.jpg", kTo + u"\\a.jpg"},
    {"MoveFolderFromCard", Command::Move, kOnCard + u"\\Trip", kTo + u"\\Trip"},
    {"CropOnPlainStorage", Command::Crop, kOnCard + u"\\a.jpg", kOnCard + u"\\a.jpg", false, true},
    {"CopyOverFolderOnPlainStorage", Command::Copy, kFrom + u"\\Trip", kOnCard + u"\\Trip", true, true},
    {"MoveOverFileOnPlainStorage", Command::Move, kFrom + u"\\a.jpg", kOnCard + u"\\a.jpg", true, true},
};

// Contents by path; a folder's are empty.
using Files = std::map<std::u16string, std::string>;

// Takes a file, or a folder with all that it holds, out of `files`. The paths are what follows `path`.
Files Extract(Files& files, const std::u16string& path)
{
    // With the path \From\Trip, the folder itself is kept under an empty name and
    // \From\Trip\Day\c.jpg under \Day\c.jpg, so that trees from different places can be compared.
    // \From\Trip2 stays, as a backslash has to follow the path.
    Files part;
    for (const auto& [name, contents] : files) {
        if (name == path || name.starts_with(path + u'\\'))
            part[name.substr(path.size())] = contents;
    }
    // Erased in a second pass, since erasing the current entry in the loop above would invalidate
    // its iterator.
    for (const auto& [rest, contents] : part)
        files.erase(path + rest);
    return part;
}

Files PicturesAt(const std::u16string& path, COLORREF color)
{
    // The heights differ within a folder and the colours between source and old target, so that
    // contents under the wrong name or from the wrong side compare as unequal.
    const auto picture = [=](int height) { return JpegFile(FlatPicture({152, height}, color)); };
    if (path.ends_with(u".jpg"))
        return {{u"", picture(120)}};
    return {{u"", ""}, {u"\\b.jpg", picture(16)}, {u"\\Day", ""}, {u"\\Day\\c.jpg", picture(32)}};
}

std::u16string Beside(const std::u16string& path, std::u16string_view prefix)
{
    // \To\a.jpg with the prefix "Replaced " gives \To\Replaced a.jpg, in the same folder.
    return JoinPath(FolderOf(path), Format(u"%s%s", prefix, NameOf(path)));
}

bool IsPartOf(const Files& part, const Files& whole)
{
    // Both maps are sorted by path, as std::ranges::includes requires. It compares contents along
    // with paths, so a truncated file under a right name is no part of the whole. An empty `part`
    // passes.
    return std::ranges::includes(whole, part);
}

class NothingLost : public GalleryTest, public testing::WithParamInterface<Operation> {
protected:
    void SetUp() override
    {
        if (!InterceptSystemCalls())
            GTEST_SKIP() << "the kernel does not hand system calls over";
        // Set only in the child that PerformInChildAndKill starts. The child goes no further than
        // this: the parent has already laid out the pictures and set up the card.
        if (const char* call = std::getenv(kKillAt))
            DieAt(std::stoul(call));
        // A rename cannot cross file systems, so a card on a second one keeps a move to or from it
        // from being a single rename.
        const bool needsCard = m_operation.source.starts_with(kOnCard) || m_operation.target.starts_with(kOnCard);
        if (needsCard && !UseCardOnOtherFileSystem())
            GTEST_SKIP() << "the host has no second file system";
        m_source = PicturesAt(m_operation.source, kGreen);
        // Where neither case holds, as for SaveAs or MoveFile, m_old stays empty: nothing stood at
        // the target, and its absence then counts as the old state.
        if (m_operation.replaces)
            m_old = PicturesAt(m_operation.target, kRed);
        else if (m_operation.target == m_operation.source)
            m_old = m_source;
    }

    // The run without a mishap shows which calls there are, and what the new picture is.
    std::vector<SystemCall> Rehearse()
    {
        Furnish();
        const std::vector<SystemCall> calls = Perform(Mishap::None, 0);
        EXPECT_FALSE(m_complained);
        Files files = OnDisk();
        m_new = Extract(files, m_operation.target);
        if (m_operation.IsPaste())
            EXPECT_TRUE(m_new == m_source);
        else
            EXPECT_TRUE(m_new != m_source && ReadPicture(m_new[u""]).format == "jpeg");
        // With the target taken out, only an untouched source may remain: one entry for a copied
        // file, four for a copied \Trip (the folder, b.jpg, Day and Day\c.jpg), none after a move
        // or a save in place.
        EXPECT_EQ(files.size(), HasOwnSource() && m_operation.command != Command::Move ? m_source.size() : 0);
        return calls;
    }

    void Furnish() const
    {
        // Each run changes the folders, so this has to come before each one that follows. Emptying
        // all of them also removes what an earlier mishap left behind.
        for (const std::u16string& folder : kFolders) {
            Remove(folder);
            MakeFolder(folder);
        }
        for (const auto& [path, files] :
             {std::tie(m_operation.source, m_source), std::tie(m_operation.target, m_old)}) {
            // The map's order puts a folder before what it holds, \Day before \Day\c.jpg, so the
            // parent exists by the time a file is written into it. Empty contents stand for a
            // folder.
            for (const auto& [rest, contents] : files)
                contents.empty() ? MakeFolder(path + rest) : Write(path + rest, contents);
        }
    }

    std::vector<SystemCall> Perform(Mishap mishap, std::size_t call)
    {
        // Going to the folder and preparing stay outside RunUnder, so `call` counts from the start
        // of the last step: 0 is the first call made there.
        GoTo(FolderOf(m_operation.source));
        const std::function<void()> lastStep = Prepare();
        return RunUnder({mishap, call, m_operation.plainStorage}, [&] {
            lastStep();
            // An open dialog after the last step is taken as the report of a failure. It is noted
            // before it is answered, and answered so that the next run does not start behind it.
            m_complained = IsDialogOpen();
            if (m_complained)
                Answer(IDOK);
        });
    }

    void PerformInChildAndKill(std::size_t call)
    {
        // The child runs a gallery of its own on the same folders, so this one ends first. The
        // next GoTo finds it not running and starts it again.
        Quit();
        const auto setting = [](std::string name, const std::string& value) { return name + '=' + value; };
        const std::vector<std::string> environment{setting(kKillAt, std::to_string(call)),
                                                   setting(kDevice, DeviceFolder()), setting(kCard, CardFolder()),
                                                   setting("TMPDIR", ScratchFolder())};
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        // The same executable runs just this test, for example
        // NothingLost.WhicheverCallFailsOrIsTheLast/Crop, and SetUp then turns to DieAt because
        // kKillAt is set.
        ChildProcess child(
            {"/proc/self/exe", "--gtest_filter=" + std::string(test.test_suite_name()) + '.' + test.name()},
            {.environment = environment, .mergesErrors = true});
        child.WaitForEnd(std::chrono::milliseconds(kPatienceMilliseconds));
        // A child that never reached the call leaves through DieAt's exit status instead of a
        // signal, and fails here.
        EXPECT_EQ(child.EndingSignal(), SIGKILL) << child.Output();
    }

    void ExpectNothingLost(bool calledDone)
    {
        // Each Extract below takes the entries it accounts for out of `files`, so that whatever is
        // left at the end is unexpected.
        Files files = ListedAfterAVisit();
        std::string listing;
        for (const auto& [path, contents] : files)
            listing += '\n' + ToUtf8(path) + ", " + std::to_string(contents.size()) + " bytes";
        SCOPED_TRACE(listing);

        const Files target = Extract(files, m_operation.target);
        const Files replaced = Extract(files, Beside(m_operation.target, u"Replaced "));
        const bool arrived = target == m_new;
        // The third state lies between the two: MoveOverFile may leave no \To\a.jpg as long as the
        // complete old picture is in \To\Replaced a.jpg.
        EXPECT_TRUE(arrived || target == m_old || (target.empty() && replaced == m_old)) << "neither old nor new";
        // Beside a complete new target, some of the old files may already be gone, but those that
        // remain must be unaltered.
        EXPECT_TRUE(IsPartOf(replaced, m_old));
        EXPECT_TRUE(arrived || !calledDone) << "a failure passed for a success";
        if (HasOwnSource()) {
            // Anything else under its name would be moved over the good copy when the user tries again.
            const Files source = Extract(files, m_operation.source);
            // The source may be missing only if the command is a move and the target is complete.
            // A source that is partly there fails both this and the comparison with m_source.
            const bool left = m_operation.command == Command::Move && arrived && source.empty();
            EXPECT_TRUE(source == m_source || left) << "the source is damaged";
            // After a reported success nothing may remain under this name. After a failure or a
            // kill, unaltered parts of the source may.
            EXPECT_TRUE(
                IsPartOf(Extract(files, Beside(m_operation.source, u"Moved ")), calledDone ? Files() : m_source));
            // A killed move may leave both the source and the complete target, since nothing was
            // reported. A move without a complaint has to have removed the source.
            EXPECT_TRUE(left || !calledDone || m_operation.command != Command::Move) << "a copy passed for a move";
        } else {
            // Only Crop and Edit come here. For the other commands a tmp.dat stays in `files` and
            // fails the last check.
            const Files work =
                Extract(files, JoinPath(FolderOf(m_operation.target), u"tmp.dat")); // the next save takes it away
            EXPECT_TRUE(work.empty() || work == m_new);
        }
        EXPECT_TRUE(files.empty()) << "something else is left";
    }

    const Operation& m_operation = GetParam();
    bool m_complained = false;

private:
    bool HasOwnSource() const { return m_operation.source != m_operation.target; }

    [[noreturn]] void DieAt(std::size_t call)
    {
        // Mounts the parent's device and card before the gallery starts, so that the child works
        // on the pictures the parent laid out and will examine.
        platform::MountDevice(std::getenv(kDevice), std::getenv(kCard));
        Perform(Mishap::Kill, call);
        // Reached only if the kill did not happen. _Exit runs no destructors or exit handlers, so
        // no clean-up in the child touches the parent's folders.
        std::_Exit(EXIT_FAILURE);
    }

    // Starts the program, or does what a second start does without the cost of one.
    void GoTo(std::u16string_view folder)
    {
        if (!IsRunning()) {
            Browse(folder);
            return;
        }
        if (OnUi([] { return CMediaContainer::getInstance()->GetPath(); }) == folder)
            GoTo(u"\\Application Data"); // the folder on display would not be read again
        const LaunchRequest request = ParseLaunchParameters(Format(u":path \"%s\" :type IMAGE", folder));
        const COPYDATASTRUCT data{COPYDATA_LAUNCH_REQUEST, sizeof request, &request};
        StartOnUi(
            [&] { SendMessage(CMainWnd::getInstance()->GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)); });
    }

    // Does all but the last step, which it gives. The source is the only item in its folder.
    std::function<void()> Prepare()
    {
        if (m_operation.IsPaste()) {
            Choose({u"Edit", m_operation.command == Command::Move ? u"Cut" : u"Copy"});
            GoTo(FolderOf(m_operation.target));
            if (!m_operation.replaces)
                return [] { Choose({u"Edit", u"Paste"}); };
            // The paste only brings up the question here. Answering yes is the last step, so the
            // calls counted begin after the question.
            Choose({u"Edit", u"Paste"});
            return [] { Answer(IDYES); };
        }
        // Rehearse requires a result that differs from the source, so both paths below change the
        // picture before they save it.
        Press(VK_RETURN);
        if (m_operation.command == Command::Crop) {
            Choose({u"Crop"});
            Press(VK_RIGHT);
            return [] { TapSoftKey(u"Save"); };
        }
        Choose({u"Edit Image"});
        Tap({60, 351}); // the tool that turns
        TapControl(IDC_ROTATE_RIGHT);
        if (m_operation.command == Command::Edit)
            return [] { TapSoftKey(u"OK"); };
        Choose({u"Save As"});
        // Accepts the name that the dialog proposes, which the operation's target, a_1.jpg, has to
        // match.
        return [] { Answer(IDOK); };
    }

    Files OnDisk() const
    {
        Files files;
        // A subfolder joins the stack as it is found, so any depth is covered without recursion.
        // The starting folders get no entry of their own, so empty ones yield an empty map.
        for (std::vector<std::u16string> pending(std::begin(kFolders), std::end(kFolders)); !pending.empty();) {
            const std::u16string folder = std::move(pending.back());
            pending.pop_back();
            for (const std::u16string& name : Names(folder)) {
                const std::u16string path = JoinPath(folder, name);
                const bool isFolder = fs::is_directory(HostPath(path));
                files[path] = isFolder ? "" : Contents(path);
                if (isFolder)
                    pending.push_back(path);
            }
        }
        return files;
    }

    // Once the gallery has been in a folder, there is nothing in it that it does not show.
    Files ListedAfterAVisit()
    {
        // The set drops a repeated folder: SaveAs has its source and target in \From, which is
        // visited once.
        for (const std::u16string_view folder : std::set{FolderOf(m_operation.source), FolderOf(m_operation.target)}) {
            GoTo(folder);
            Texts listed;
            OnUi([&] {
                for (const CMediaItem* item : CMediaContainer::getInstance()->Items())
                    listed.push_back(item->GetFileName());
            });
            Texts names = Names(folder);
            // The gallery does not list its work file, so it is left out of the comparison here.
            // OnDisk still returns it for ExpectNothingLost to judge.
            std::erase(names, u"tmp.dat");
            EXPECT_THAT(listed, testing::UnorderedElementsAreArray(names));
        }
        // Read after both visits, so that it shows what the gallery leaves once it has opened the
        // folders.
        return OnDisk();
    }

    Files m_source;
    Files m_old;
    // Filled by Rehearse, which therefore has to run before ExpectNothingLost compares anything
    // with it.
    Files m_new;
};

std::string Describe(const std::vector<SystemCall>& calls, std::size_t marked)
{
    // The marked call stands in brackets. An index equal to the number of calls marks none, as the
    // test's first printout does.
    std::string text;
    for (std::size_t i = 0; i < calls.size(); ++i)
        text += i == marked ? " [" + std::string(calls[i].name) + ']' : ' ' + std::string(calls[i].name);
    return text;
}

// What a power cut needs: no name is given or taken while anything written is unsynced.
bool SyncsBeforeNaming(const std::vector<SystemCall>& calls)
{
    // The flag carries over from call to call. Contents, Sync, Name passes; Contents, Sync,
    // Contents, Name does not, since the sync covers only what was written before it. Other kinds
    // leave the flag as it is.
    bool unsynced = false;
    return std::ranges::none_of(calls, [&](const SystemCall& call) {
        unsynced = call.kind == SystemCall::Contents || (unsynced && call.kind != SystemCall::Sync);
        return unsynced && call.kind == SystemCall::Name;
    });
}

TEST_P(NothingLost, WhicheverCallFailsOrIsTheLast)
{
    const std::vector<SystemCall> calls = Rehearse();
    std::cout << calls.size() << " calls:" << Describe(calls, calls.size()) << '\n';
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(SyncsBeforeNaming(calls));
    for (std::size_t call = 0; call < calls.size() && !HasFailure(); ++call) {
        SCOPED_TRACE(Describe(calls, call));
        for (const Mishap mishap : {Mishap::OneFailure, Mishap::LastingFailure}) {
            SCOPED_TRACE(mishap == Mishap::OneFailure ? "fails once" : "fails from there on");
            Furnish();
            // The run has to reach the same call as the rehearsal, or the mishap struck elsewhere.
            // Later calls may differ, as the program reacts to the failure; at() throws if there
            // were too few.
            ASSERT_EQ(Perform(mishap, call).at(call).name, calls[call].name);
            // Other failed calls may pass without a complaint, provided that ExpectNothingLost
            // finds the complete new picture.
            EXPECT_TRUE(m_complained || calls[call].kind != SystemCall::Sync) << "a failed sync passed for a success";
            ExpectNothingLost(!m_complained);
        }
        SCOPED_TRACE("killed");
        Furnish();
        PerformInChildAndKill(call);
        // A killed program has reported nothing, so either the old or the new state will do.
        ExpectNothingLost(false);
    }
}

INSTANTIATE_TEST_SUITE_P(, NothingLost, testing::ValuesIn(kOperations), testing::PrintToStringParamName());

} // namespace
