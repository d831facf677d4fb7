#include "tests/host/Desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kSide = 1000;
constexpr int kPatience = 60'000;

} // namespace

// A server takes the lowest display number that is free, so one that a desktop lets go would soon be another test's,
// and a gallery that was still starting when its own display went would show its windows there. Every test process
// holds this lock while its server takes a number and while it lets one go, and keeps each number that it let go
// taken for as long as it runs, by the name in the abstract namespace that the server listened on.
class Desktop::NumberLock {
public:
    NumberLock() : m_folder(open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) { flock(m_folder, LOCK_EX); }
    NumberLock(const NumberLock&) = delete;
    NumberLock& operator=(const NumberLock&) = delete;
    ~NumberLock() { close(m_folder); }

    // The name stays bound until this process ends.
    static void KeepTaken(const QString& display)
    {
        const int name = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = "/tmp/.X11-unix/X" + display.mid(1).toStdString();
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        if (bind(name, reinterpret_cast<const sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())) != 0)
            close(name);
    }

private:
    int m_folder;
};

bool Eventually(const std::function<bool()>& condition)
{
    for (const QDeadlineTimer deadline(kPatience); !deadline.hasExpired(); QThread::msleep(20)) {
        if (condition())
            return true;
    }
    return false;
}

Desktop::Desktop()
{
    const NumberLock lock;
    m_server.emplace(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-noreset", "-nocursor", "-fbdir",
                                              m_folder.path().toStdString(), "-screen", "0",
                                              std::to_string(kSide) + 'x' + std::to_string(kSide) + "x24"});
    m_display = ':' + QString::fromStdString(m_server->FirstLine(std::chrono::milliseconds(kPatience)).value_or(""));
}

Desktop::~Desktop()
{
    const NumberLock lock;
    m_server->Signal(SIGTERM);
    m_server->WaitForEnd();
    NumberLock::KeepTaken(m_display);
}

QImage Desktop::Picture() const
{
    // The server keeps its screen in a dump file, whose last bytes are the pixels.
    QFile dump(m_folder.filePath("Xvfb_screen0"));
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    if (!dump.open(QFile::ReadOnly) || !dump.seek(dump.size() - picture.sizeInBytes()))
        return {};
    dump.read(reinterpret_cast<char*>(picture.bits()), picture.sizeInBytes());
    return picture;
}

QString Desktop::Do(const QStringList& words) const
{
    std::vector<std::string> command{"xdotool"};
    for (const QString& word : words)
        command.push_back(word.toStdString());
    ChildProcess xdotool(command,
                         {.environment = {"DISPLAY=" + m_display.toStdString()}, .keepsOwnEnvironment = false});
    xdotool.WaitForEnd(std::chrono::milliseconds(kPatience));
    return QString::fromStdString(xdotool.Output());
}

QStringList Desktop::Windows() const
{
    return Do({"search", "--onlyvisible", "--name", "^Lumetta$"}).split('\n', Qt::SkipEmptyParts);
}

QRect Desktop::WindowRect() const
{
    const QStringList windows = Windows();
    if (windows.size() != 1)
        return {};
    const QStringList lines = Do({"getwindowgeometry", "--shell", windows[0]}).split('\n');
    const auto value = [&](int line) { return lines.value(line).section('=', 1).toInt(); };
    return {value(1), value(2), value(3), value(4)};
}
