#include "tests/fuzz/Fuzz.h"

#include "tests/support/UiThread.h"

#include <csignal>
#include <fstream>
#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*run)(const std::uint8_t* data, std::size_t size));

// The font library refers to its blocks by offsets, so they look lost for as long as the application lives.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig";
}

namespace {

FuzzTarget g_target;
std::vector<std::function<void()>> g_atTheEnd;

int RunOne(const std::uint8_t* data, std::size_t size)
{
    g_target({reinterpret_cast<const char*>(data), size});
    if (testing::Test::HasFailure())
        std::abort();
    return 0;
}

void Sow(const Seeds& seeds, const std::filesystem::path& corpus)
{
    for (std::size_t index = 0; is_directory(corpus) && index < seeds.size(); ++index)
        std::ofstream(corpus / ("seed-" + std::to_string(index)), std::ios::binary) << seeds[index];
}

// libFuzzer notices a hang only when its alarm reaches the thread that it runs on.
void BlockAlarm()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

} // namespace

// libFuzzer ends a run with exit() on the thread that it fuzzes on, which the program's own exit() takes for a library
// that ends the program from outside the main thread. Its call comes here instead (see CMakeLists.txt). The destructors
// would pull the screen from under the UI thread, so a clean run ends at once once its leaks are checked.
extern "C" [[noreturn]] void __wrap_exit(int status) // NOLINT(bugprone-reserved-identifier): the linker's name
{
    if (status == EXIT_SUCCESS) {
        for (const std::function<void()>& said : g_atTheEnd)
            said();
        __lsan_do_leak_check();
    }
    std::_Exit(status);
}

void AtTheEnd(std::function<void()> said)
{
    g_atTheEnd.push_back(std::move(said));
}

void Fuzz(const Seeds& seeds, FuzzTarget target)
{
    std::vector<std::string> arguments = testing::internal::GetArgvs();
    Sow(seeds, arguments.back());
    g_target = std::move(target);
    OnUi(BlockAlarm);

    std::vector<char*> words;
    for (std::string& argument : arguments)
        words.push_back(argument.data());
    int argc = static_cast<int>(words.size());
    words.push_back(nullptr);
    char** argv = words.data();
    std::_Exit(LLVMFuzzerRunDriver(&argc, &argv, RunOne));
}
