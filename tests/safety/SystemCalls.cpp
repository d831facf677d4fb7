/*
 * Catches the system calls in a table with a seccomp filter on the UI thread and lets a supervisor
 * thread answer them. InstallFilter gives a listener descriptor, which a promise hands to
 * Supervise; from then on a caught call waits until Decide has chosen between an errno, a made-up
 * success and the kernel. RunUnder and Decide share g_watch under its lock: the plan goes in
 * before the action, and the calls come out after it. The supervisor must stay outside the filter,
 * or its own calls would wait for itself.
 */
#include "tests/safety/SystemCalls.h"

#include "tests/support/UiThread.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>

// The search for leaks stops every other thread. At the exit it would run behind the filter, and wait for the stopped
// supervisor for ever; so it is made earlier, on the tests' thread.
class EarlyLeakCheck : public testing::Environment {
    void TearDown() override { __lsan_do_leak_check(); }
};
static const auto* const g_leakCheck = testing::AddGlobalTestEnvironment(new EarlyLeakCheck);

// The fonts are still loaded then, and held by offsets that the search cannot follow.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig";
}
#endif

namespace {

using enum SystemCall::Kind;

constexpr int kNone = -1;

struct Rule {
    int number;
    SystemCall call;
    int descriptor = kNone; // which argument is the file that it changes
    // The index of the argument with the open flags: 2 for openat(folder, path, flags), 1 for
    // open(path, flags).
    int openFlags = kNone;
    int plainError = 0; // what plain storage answers
};

// InstallFilter and Decide both read this table, so a call added here is caught and has its rule
// at the same time.
constexpr Rule kRules[] = {
    {SYS_openat, {"openat", Other}, kNone, 2},
    {SYS_openat2, {"openat2", Other}},
    {SYS_write, {"write", Contents}, 0},
    {SYS_writev, {"writev", Contents}, 0},
    {SYS_pwrite64, {"pwrite64", Contents}, 0},
    {SYS_pwritev, {"pwritev", Contents}, 0},
    {SYS_pwritev2, {"pwritev2", Contents}, 0},
    {SYS_copy_file_range, {"copy_file_range", Contents}, 2},
    {SYS_splice, {"splice", Contents}, 2},
    {SYS_sendfile, {"sendfile", Contents}, 0},
    {SYS_fallocate, {"fallocate", Contents}, 0},
    {SYS_ftruncate, {"ftruncate", Contents}, 0},
    {SYS_truncate, {"truncate", Contents}},
    {SYS_fsync, {"fsync", Sync}, 0},
    {SYS_fdatasync, {"fdatasync", Sync}, 0},
    {SYS_syncfs, {"syncfs", Sync}, 0},
    {SYS_sync_file_range, {"sync_file_range", Other}, 0},
    {SYS_close, {"close", Other}, 0},
    {SYS_renameat, {"renameat", Name}},
    {SYS_renameat2, {"renameat2", Name}, kNone, kNone, EINVAL},
    {SYS_linkat, {"linkat", Name}, kNone, kNone, EPERM},
    {SYS_unlinkat, {"unlinkat", Name}},
    {SYS_symlinkat, {"symlinkat", Other}, kNone, kNone, EPERM},
    {SYS_mkdirat, {"mkdirat", Other}},
    {SYS_mknodat, {"mknodat", Other}},
    {SYS_fchmod, {"fchmod", Other}, 0, kNone, EPERM},
    {SYS_fchmodat, {"fchmodat", Other}, kNone, kNone, EPERM},
    {SYS_fchown, {"fchown", Other}, 0, kNone, EPERM},
    {SYS_fchownat, {"fchownat", Other}, kNone, kNone, EPERM},
    {SYS_fsetxattr, {"fsetxattr", Other}, 0, kNone, EOPNOTSUPP},
    {SYS_setxattr, {"setxattr", Other}, kNone, kNone, EOPNOTSUPP},
    {SYS_utimensat, {"utimensat", Other}},
#ifdef SYS_open // newer processors have only the calls above
    {SYS_open, {"open", Other}, kNone, 1},
    {SYS_creat, {"creat", Other}},
    {SYS_rename, {"rename", Name}},
    {SYS_link, {"link", Name}, kNone, kNone, EPERM},
    {SYS_unlink, {"unlink", Name}},
    {SYS_rmdir, {"rmdir", Name}},
    {SYS_symlink, {"symlink", Other}, kNone, kNone, EPERM},
    {SYS_mkdir, {"mkdir", Other}},
    {SYS_chmod, {"chmod", Other}, kNone, kNone, EPERM},
    {SYS_chown, {"chown", Other}, kNone, kNone, EPERM},
    {SYS_lchown, {"lchown", Other}, kNone, kNone, EPERM},
#endif
};

struct Watch {
    std::mutex lock;
    std::optional<Plan> plan;
    // Its size is the index of the next counted call.
    std::vector<SystemCall> calls;
};
Watch g_watch;

// The supervisor is a thread of this process, so the descriptors are its own.
bool ChangesFile(const Rule& rule, const seccomp_data& data)
{
    // O_RDONLY has no bit of its own, so an open only for reading matches nothing here and counts
    // as no change.
    if (rule.openFlags != kNone)
        return (data.args[rule.openFlags] & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    if (rule.descriptor == kNone || rule.call.kind == Sync)
        return true;
    // Pipes, sockets and the three standard streams pass uncounted. A close counts only when the
    // file was open for writing.
    const int file = static_cast<int>(data.args[rule.descriptor]);
    struct stat status {};
    // Straight to the kernel: ThreadSanitizer cannot know that the descriptor's owner is waiting.
    return file > STDERR_FILENO && syscall(SYS_fstat, file, &status) == 0 && S_ISREG(status.st_mode) &&
           (rule.number != SYS_close || (fcntl(file, F_GETFL) & O_ACCMODE) != O_RDONLY);
}

int PlainStorageError(const Rule& rule, const seccomp_data& data)
{
    // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask is compared; a test for any bit
    // would also match the opening of a folder.
    const bool isUnnamed = rule.openFlags != kNone && (data.args[rule.openFlags] & O_TMPFILE) == O_TMPFILE;
    return isUnnamed ? EOPNOTSUPP : rule.plainError;
}

// The call's errno, 0 for success; nothing leaves it to the kernel.
std::optional<int> Decide(const seccomp_data& data)
{
    // The filter notifies only for numbers in kRules, so the search finds a rule.
    const Rule& rule = *std::ranges::find(kRules, data.nr, &Rule::number);
    const std::scoped_lock lock(g_watch.lock);
    if (!g_watch.plan || !ChangesFile(rule, data))
        return std::nullopt;
    const auto [mishap, call, plainStorage] = *g_watch.plan;
    // Comes before the counting: a call that plain storage refuses takes no index and is not in
    // the list.
    if (const int error = PlainStorageError(rule, data); plainStorage && error != 0)
        return error;

    const std::size_t index = g_watch.calls.size();
    g_watch.calls.push_back(rule.call);
    // With call = 2, calls 0 and 1 pass. Call 2 gets EIO or the kill; call 3 passes after
    // OneFailure and fails after LastingFailure. A passing sync is answered with 0 here, without
    // the kernel.
    if (mishap == Mishap::None || index < call || (index > call && mishap == Mishap::OneFailure))
        return rule.call.kind == Sync ? std::optional(0) : std::nullopt;
    if (mishap == Mishap::Kill)
        kill(getpid(), SIGKILL);
    if (rule.number == SYS_close) // it closes even when it fails
        syscall(SYS_close, data.args[0]);
    return EIO;
}

void Supervise(std::future<int> installed)
{
    // Waits until the filter is in place. A negative listener ends the thread at once.
    for (const int listener = installed.get(); listener >= 0;) {
        // The kernel refuses a request that is not zeroed, so it is made anew on each turn.
        seccomp_notif request{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
            continue;
        const std::optional<int> error = Decide(request.data);
        // The kernel wants a negative errno, so EIO goes as -EIO. With the continue flag the error
        // must be 0, which value_or supplies.
        seccomp_notif_resp response{.id = request.id, .error = -error.value_or(0)};
        response.flags = error ? 0 : SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
}

int InstallFilter()
{
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const Rule& rule : kRules) {
        // On a match the jump skips nothing and reaches the notification; otherwise it skips that
        // one instruction and comes to the next rule, or at the end to the ALLOW.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(rule.number), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    // Without this, a process without privileges may not install a filter.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

} // namespace

bool InterceptSystemCalls()
{
    // A static, so that the filter is installed once; a later call only gives the first result.
    static const bool intercepted = [] {
        static std::promise<int> installed;
        std::thread(Supervise, installed.get_future()).detach();
        return OnUi([] {
            // A listed call between the filter and set_value would wait for ever, as the
            // supervisor does not have the listener yet.
            const int listener = InstallFilter();
            installed.set_value(listener);
            return listener >= 0;
        });
    }();
    return intercepted;
}

std::vector<SystemCall> RunUnder(const Plan& plan, const std::function<void()>& action)
{
    {
        // The lock is let go before the action: Decide takes it for a caught call, and the action
        // waits for Decide's answer.
        const std::scoped_lock lock(g_watch.lock);
        g_watch.plan = plan;
    }
    action();
    const std::scoped_lock lock(g_watch.lock);
    g_watch.plan.reset();
    // Leaves the list empty, so the next run counts from 0 again.
    return std::exchange(g_watch.calls, {});
}
