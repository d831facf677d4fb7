#include "platform/host/Instance.h"

#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Threads.h"
#include "platform/files/Mounts.h"
#include "platform/windows/Activation.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Screen.h"

#include <QCryptographicHash>
#include <QSocketNotifier>

#include <chrono>
#include <cstring>
#include <functional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr Ticks kAnswerPatience =
    std::chrono::milliseconds(std::chrono::seconds(Instance::kAnswerPatienceSeconds)).count();
// A start that finds the lock held connects again, ever less often, while the other instance starts or ends: one that
// starts listens within milliseconds of taking the lock, and one that ends lets it go within a second.
constexpr DWORD kFirstRetry = 10;
constexpr DWORD kLongestRetry = 320;
constexpr int kNameLength = 24;
constexpr int kBacklog = 16;

// A second start sends one packet and waits for one in answer.
struct Packet {
    enum Kind : DWORD { Hello, Raise, CopyData };

    DWORD kind = Hello;
    DWORD value = 0; // dwData, or in an answer the result; for Hello, where the class name ends and the title begins
    DWORD size = 0;
    char16_t data[1024]{};

    void Fill(const void* bytes, std::size_t count)
    {
        size = static_cast<DWORD>(std::min(count, sizeof data));
        std::memcpy(data, bytes, size);
    }
};

bool Send(int socket, const Packet& packet)
{
    return send(socket, &packet, sizeof packet, MSG_NOSIGNAL) == sizeof packet;
}

std::optional<Packet> Receive(int socket)
{
    Packet packet;
    const bool whole = recv(socket, &packet, sizeof packet, 0) == sizeof packet && packet.size <= sizeof packet.data;
    return whole ? std::optional(packet) : std::nullopt;
}

bool IsSameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// The folder of the lock and the socket, open, or why it cannot be used.
struct RuntimeFolder {
    Descriptor folder;
    std::string path;
    std::string failure;
};

std::string ErrorText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// What a folder that cannot be opened is.
std::string WhyUnopened(const std::string& path, int error)
{
    struct stat status {};
    const bool isThere = lstat(path.c_str(), &status) == 0;
    if (isThere && S_ISLNK(status.st_mode))
        return "is a link";
    if (isThere && !S_ISDIR(status.st_mode))
        return "is not a folder";
    if (isThere && status.st_uid != geteuid())
        return "belongs to another user";
    return "cannot be opened (" + ErrorText(error) + ")";
}

// Another user who could enter the folder, or put it or a link in its place beforehand, could take the socket's place
// or keep the gallery from starting; so it is used only where it is the user's own and closed to everyone else.
RuntimeFolder OpenPrivateFolder(const std::string& path)
{
    const auto refuse = [&](const std::string& reason) {
        return RuntimeFolder{Descriptor(), path,
                             path + " " + reason +
                                 ", so it cannot hold the lock of the running instance; set XDG_RUNTIME_DIR to a "
                                 "folder of your own"};
    };
    if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return refuse("cannot be made (" + ErrorText(errno) + ")");
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder)
        return refuse(WhyUnopened(path, errno));
    struct stat status {};
    if (fstat(folder.Get(), &status) != 0)
        return refuse("cannot be read (" + ErrorText(errno) + ")");
    if (status.st_uid != geteuid())
        return refuse("belongs to another user");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return refuse("is open to other users");
    return {std::move(folder), path, {}};
}

// The user's runtime folder where it names a folder of the user's, as a user who has become another for a while may
// still have the other's; else one in /tmp. Its own folder for the gallery is then the one, or the start says why not.
RuntimeFolder OpenRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime && *runtime == '/' && stat(runtime, &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == geteuid())
        return OpenPrivateFolder(std::string(runtime) + "/lumetta");
    return OpenPrivateFolder("/tmp/lumetta-" + std::to_string(geteuid()));
}

std::string NameOfMounts()
{
    const std::string mounts = DeviceFolder().native() + '\0' + CardFolder().native();
    return QCryptographicHash::hash(QByteArray::fromStdString(mounts), QCryptographicHash::Sha1)
        .toHex()
        .left(kNameLength)
        .toStdString();
}

// By way of the open folder, whose own path may be too long for an address.
struct Address : sockaddr_un {
    Address(const Descriptor& folder, const std::string& name) : sockaddr_un{AF_UNIX}
    {
        std::snprintf(sun_path, sizeof sun_path, "/proc/self/fd/%d/%s.socket", folder.Get(), name.c_str());
    }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(this); }
};

// The first instance's side. No answer tells the other that this one is on its way out.
std::optional<Packet> Answer(const Packet& request)
{
    const WindowPtr main = Lookup(MainWindow());
    if (!main)
        return std::nullopt;
    Packet answer;
    if (request.kind == Packet::Hello) {
        const std::u16string names = main->kind.name + main->title;
        answer.value = static_cast<DWORD>(main->kind.name.size());
        answer.Fill(names.data(), names.size() * sizeof(char16_t));
    } else if (request.kind == Packet::Raise) {
        RaiseScreen();
    } else if (request.kind == Packet::CopyData) {
        const COPYDATASTRUCT data{request.value, request.size, request.data};
        answer.value = static_cast<DWORD>(SendMessage(main->handle, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    }
    return answer;
}

class Connection : public QObject {
public:
    Connection(Descriptor socket, QObject* server)
        : QObject(server), m_socket(std::move(socket)), m_notifier(m_socket.Get(), QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, [this] {
            m_notifier.setEnabled(false);
            PostTask([self = QPointer(this)] { Serve(self); });
        });
    }

private:
    static void Serve(const QPointer<Connection>& self)
    {
        const std::optional<Packet> request = self ? Receive(self->m_socket.Get()) : std::nullopt;
        const std::optional<Packet> answer = request ? Answer(*request) : std::nullopt;
        if (!self)
            return;
        if (answer && Send(self->m_socket.Get(), *answer)) {
            self->m_notifier.setEnabled(true);
            return;
        }
        if (self->parent()->children().size() == 1)
            PostMessage(HWND_BROADCAST, WM_STARTENDED);
        delete self.data();
    }

    Descriptor m_socket;
    QSocketNotifier m_notifier;
};

// The second start's side.
Instance::Hearing heard = Instance::Hearing::Answered;

// Where less than the whole packet went or came, the reason.
Instance::Hearing ReasonForFailure(ssize_t transferred, int error)
{
    if (transferred > 0)
        return Instance::Hearing::Garbled;
    const bool timedOut = transferred < 0 && (error == EAGAIN || error == EWOULDBLOCK);
    return timedOut ? Instance::Hearing::Silent : Instance::Hearing::Gone;
}

// A stop and a continuation of the process interrupt a wait that has a time limit too.
ssize_t Uninterrupted(const std::function<ssize_t()>& call)
{
    ssize_t result = 0;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

std::optional<Packet> Ask(int socket, const Packet& request)
{
    if (heard != Instance::Hearing::Answered)
        return std::nullopt;
    const ssize_t sent = Uninterrupted([&] { return send(socket, &request, sizeof request, MSG_NOSIGNAL); });
    if (sent != sizeof request) {
        heard = ReasonForFailure(sent, errno);
        return std::nullopt;
    }
    Packet answer;
    const ssize_t received = Uninterrupted([&] { return recv(socket, &answer, sizeof answer, 0); });
    if (received != sizeof answer || answer.size > sizeof answer.data) {
        heard = received == sizeof answer ? Instance::Hearing::Garbled : ReasonForFailure(received, errno);
        return std::nullopt;
    }
    return answer;
}

// The running instance's main window, as its answer to hello names it: where the class name ends and the title begins,
// and both.
std::optional<std::pair<std::u16string, std::u16string>> NamesOf(const Packet& hello)
{
    const std::size_t length = hello.size / sizeof(char16_t);
    if (hello.kind != Packet::Hello || hello.size % sizeof(char16_t) != 0 || hello.value > length)
        return std::nullopt;
    const std::u16string_view names(hello.data, length);
    return std::pair(std::u16string(names.substr(0, hello.value)), std::u16string(names.substr(hello.value)));
}

void SetPatience(int socket, Ticks wait)
{
    using namespace std::chrono;
    const auto time = microseconds(milliseconds(wait));
    const timeval patience{duration_cast<seconds>(time).count(), (time % seconds(1)).count()};
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO})
        setsockopt(socket, SOL_SOCKET, option, &patience, sizeof patience);
}

// The window that stands for the running instance's main window.
LRESULT ForwardingProcedure(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    Packet request;
    if (message == WM_RAISEFOREIGN) {
        request.kind = Packet::Raise;
    } else if (message == WM_COPYDATA) {
        const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        request = {Packet::CopyData, data.dwData};
        request.Fill(data.lpData, data.cbData);
    } else {
        return 0;
    }
    return Ask(static_cast<int>(GetWindowLong(hwnd, GWL_USERDATA)), request).value_or(Packet()).value;
}

} // namespace

Instance::Instance() : m_name(NameOfMounts()), m_role(Role::Failed)
{
    RuntimeFolder runtime = OpenRuntimeFolder();
    m_folder = std::move(runtime.folder);
    m_failure = std::move(runtime.failure);
    if (m_folder)
        m_role = Claim(runtime.path);
}

Instance::Hearing Instance::Heard()
{
    return heard;
}

std::string_view Instance::Complaint(Hearing hearing)
{
    switch (hearing) {
    case Hearing::Answered: break;
    case Hearing::Gone: return "the running instance hangs up without an answer";
    case Hearing::Silent: return "the running instance does not answer";
    case Hearing::Garbled: return "the running instance answers with a malformed packet";
    }
    return {};
}

Instance::~Instance()
{
    // The lock file stays: another start may have opened it already.
    if (m_role == Role::First)
        unlink(Address(m_folder, m_name).sun_path);
}

// Every way in which a running instance fails to answer has the time of one answer, from the first look at the lock.
Instance::Role Instance::Claim(const std::string& folder)
{
    heard = Hearing::Answered;
    m_lock =
        Descriptor(openat(m_folder.Get(), (m_name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!m_lock) {
        m_failure = "cannot make the lock of the running instance in " + folder + " (" + ErrorText(errno) + ")";
        return Role::Failed;
    }
    const Ticks deadline = Now() + kAnswerPatience;
    for (DWORD retry = kFirstRetry;; retry = std::min(retry * 2, kLongestRetry)) {
        m_socket = Descriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        if (flock(m_lock.Get(), LOCK_EX | LOCK_NB) == 0) {
            if (Listen())
                return Role::First;
            m_failure = "cannot listen for other starts in " + folder + " (" + ErrorText(errno) + ")";
            return Role::Failed;
        }
        const Ticks left = deadline - Now();
        if (left <= 0)
            return Role::Failed;
        if (Connect(left))
            return Role::Second;
        // One that hung up or took no connection may be ending or starting; one that let the time pass or gave what
        // cannot be read will not answer the requests either.
        const Hearing hearing = std::exchange(heard, Hearing::Answered);
        if (hearing == Hearing::Silent || hearing == Hearing::Garbled)
            return Role::Failed;
        Sleep(static_cast<DWORD>(std::min<Ticks>(retry, left)));
    }
}

bool Instance::Listen()
{
    const Address address(m_folder, m_name);
    unlink(address.sun_path); // what a killed instance left
    return bind(m_socket.Get(), address.Get(), sizeof address) == 0 && listen(m_socket.Get(), kBacklog) == 0 &&
           fcntl(m_socket.Get(), F_SETFL, O_NONBLOCK) == 0;
}

// The hello has what is left of the time; each request after it has the whole time of an answer.
bool Instance::Connect(Ticks patience)
{
    const Address address(m_folder, m_name);
    SetPatience(m_socket.Get(), std::min(patience, kAnswerPatience));
    if (connect(m_socket.Get(), address.Get(), sizeof address) != 0 || !IsSameUser(m_socket.Get())) {
        m_failure = "the running instance holds its lock but takes no connection";
        return false;
    }
    const std::optional<Packet> hello = Ask(m_socket.Get(), {});
    const auto names = hello ? NamesOf(*hello) : std::nullopt;
    if (hello && !names)
        heard = Hearing::Garbled;
    if (!names) {
        m_failure = Complaint(heard);
        return false;
    }

    SetPatience(m_socket.Get(), kAnswerPatience);
    const auto& [className, title] = *names;
    m_window = "class \"" + ToUtf8(className) + "\", title \"" + ToUtf8(title) + "\"";
    const HWND window = CreateWindowOfClass({className, ForwardingProcedure}, 0, title, 0, {}, nullptr);
    SetWindowLong(window, GWL_USERDATA, m_socket.Get());
    return true;
}

std::unique_ptr<QObject> Instance::Serve() const
{
    auto listener = std::make_unique<QSocketNotifier>(m_socket.Get(), QSocketNotifier::Read);
    QObject::connect(listener.get(), &QSocketNotifier::activated, [server = listener.get()](QSocketDescriptor socket) {
        Descriptor peer(accept4(socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (peer && IsSameUser(peer.Get()))
            new Connection(std::move(peer), server);
    });
    return listener;
}

} // namespace platform
