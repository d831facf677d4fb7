#include "tests/host/Desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

constexpr int kSide = 1000;
constexpr int kPatience = 60'000;

} // namespace

bool Eventually(const std::function<bool()>& condition)
{
    for (const QDeadlineTimer deadline(kPatience); !deadline.hasExpired(); QThread::msleep(20)) {
        if (condition())
            return true;
    }
    return false;
}

Desktop::Desktop()
    : m_server({"Xvfb", "-displayfd", "1", "-noreset", "-nocursor", "-fbdir", m_folder.path().toStdString(), "-screen",
                "0", std::to_string(kSide) + 'x' + std::to_string(kSide) + "x24"})
{
    m_display = ':' + QString::fromStdString(m_server.FirstLine(std::chrono::milliseconds(kPatience)).value_or(""));
}

Desktop::~Desktop()
{
    m_server.Signal(SIGTERM);
    m_server.WaitForEnd();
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
