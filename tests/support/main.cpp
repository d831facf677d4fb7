#include "tests/support/UiThread.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Set for the processes that a test process starts, such as a death test's child, which share its folder.
constexpr const char* kOwnFolder = "LUMETTA_TEST_FOLDER";

// A test process keeps all that it and its children make in a folder of its own, which goes with it: the temporary
// files, and the lock and socket of each gallery that it runs. Empty where the folder is its parent's.
std::filesystem::path MakeOwnFolder()
{
    if (qEnvironmentVariableIsSet(kOwnFolder))
        return {};
    std::string pattern = std::filesystem::temp_directory_path() / "lumetta-test-XXXXXX";
    // Others may pass through it, as through the temporary folder, so that a test may pose as another user.
    constexpr std::filesystem::perms kPassable =
        std::filesystem::perms::owner_all | std::filesystem::perms::group_exec | std::filesystem::perms::others_exec;
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("no folder for the tests", pattern,
                                                std::error_code(errno, std::generic_category()));
    std::filesystem::permissions(pattern, kPassable);
    for (const char* name : {kOwnFolder, "TMPDIR", "XDG_RUNTIME_DIR"})
        qputenv(name, QByteArray::fromStdString(pattern));
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_LOGGING_RULES", "default.warning=false"); // that this platform cannot raise or grab
    const std::filesystem::path ownFolder = MakeOwnFolder();
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const QApplication application(argc, argv);
        result = ServeTests([] { return RUN_ALL_TESTS(); });
    }
    std::error_code ignored;
    if (!ownFolder.empty())
        std::filesystem::remove_all(ownFolder, ignored);
    return result;
}
