// The real program, as a user or a script starts it.
#include "tests/host/Desktop.h"

#include <QDir>
#include <gtest/gtest.h>

#include <list>
#include <span>

namespace {

constexpr QRgb kRed = 0xFFE00000;
constexpr QRgb kBlue = 0xFF0000E0;

class Program : public testing::Test {
protected:
    ~Program() override
    {
        for (QProcess& process : m_processes) {
            process.kill();
            process.waitForFinished();
        }
    }

    QString Path(const QString& name) const { return m_home.filePath(name); }

    // A folder with one picture of one colour; gives the picture.
    QString MakePicture(const QString& folder, QRgb color) const
    {
        QDir().mkpath(Path(folder));
        QImage picture(600, 600, QImage::Format_RGB32);
        picture.fill(color);
        picture.save(Path(folder + "/it's \"a\" :type.png"));
        return Path(folder + "/it's \"a\" :type.png");
    }

    QProcess& Start(const QStringList& arguments, const QString& display = {})
    {
        QProcess& process = m_processes.emplace_back();
        process.setEnvironment({"HOME=" + Path(""), "XDG_RUNTIME_DIR=" + Path(""), "LANG=C.UTF-8", "DISPLAY=" + display,
                                "ASAN_OPTIONS=detect_leaks=0"});
        process.start(LUMETTA_PROGRAM, arguments);
        return process;
    }

    static int StatusOf(QProcess& process)
    {
        return Eventually([&] { return HasEnded(process); }) && process.exitStatus() == QProcess::NormalExit
                   ? process.exitCode()
                   : -1;
    }

    static bool HasEnded(QProcess& process)
    {
        return process.state() == QProcess::NotRunning || process.waitForFinished(1);
    }

    // Whether at least so many pixels of the display come to have about this colour.
    static bool Shows(const Desktop& desktop, QRgb color, int pixels)
    {
        const auto isNear = [=](QRgb pixel) { return ((pixel ^ color) & 0xC0C0C0) == 0; };
        return Eventually([&] {
            const QImage picture = desktop.Picture();
            const std::span all(reinterpret_cast<const QRgb*>(picture.constBits()), picture.width() * picture.height());
            return std::ranges::count_if(all, isNear) >= pixels;
        });
    }

private:
    QTemporaryDir m_home;
    std::list<QProcess> m_processes;
};

TEST_F(Program, RefusesInOneLine)
{
    const QString picture = MakePicture("here", kRed);
    MakePicture("card", kRed);
    const QStringList cases[] = {{"--wrong"},
                                 {"--screen", "240"},
                                 {"--screen", "0x400"},
                                 {"--dpi"},
                                 {"--scale", "2x"},
                                 {Path("missing")},
                                 {picture, picture},
                                 {"--card", Path("card"), picture},
                                 {"--device", picture + "/device"},
                                 {}}; // no display
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess& process = Start(arguments);
        EXPECT_EQ(StatusOf(process), 2);
        const QByteArray complaint = process.readAllStandardError();
        EXPECT_EQ(complaint.count('\n'), 1) << complaint.toStdString();
        EXPECT_EQ(complaint.contains("display"), arguments.empty()) << complaint.toStdString();
    }
    EXPECT_EQ(StatusOf(Start({"--help"})), 0);
}

TEST_F(Program, BrowsesAHostFolderOpensAPictureTurnsAndEndsInSilence)
{
    const Desktop desktop;
    MakePicture("photos", kRed);
    QProcess& process = Start({Path("photos")}, desktop.Display());
    ASSERT_TRUE(Shows(desktop, kRed, 100 * 100));
    const QRect window = desktop.WindowRect();
    EXPECT_EQ(window.size(), QSize(480, 800));

    const auto tap = [&](int x, int y) {
        const QPoint point = desktop.WindowRect().topLeft() + 2 * QPoint(x, y);
        desktop.Do({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    };
    desktop.Do({"windowfocus", "--sync", desktop.Windows().value(0)});
    tap(40, 85);
    EXPECT_TRUE(Shows(desktop, kRed, 400 * 400));
    desktop.Do({"key", "ctrl+r", "F1"});
    ASSERT_TRUE(Eventually([&] { return desktop.WindowRect().size() == QSize(800, 480); }));

    tap(385, 13);
    EXPECT_EQ(StatusOf(process), 0);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_TRUE(QDir(Path(".local/share/lumetta/device/My Documents/My Pictures")).exists());
}

TEST_F(Program, SimultaneousStartsEndAsOneInstanceThatTakesRequestsAndIsNotMissedWhenKilled)
{
    const Desktop desktop;
    const QString red = MakePicture("card/red", kRed);
    const QString blue = MakePicture("card/blue", kBlue);
    std::vector<QProcess*> running;
    for (int start = 0; start < 4; ++start)
        running.push_back(&Start({"--card", Path("card"), Path("card/red")}, desktop.Display()));
    ASSERT_TRUE(Eventually([&] {
        std::erase_if(running, [](QProcess* process) { return HasEnded(*process) && process->exitCode() == 0; });
        return running.size() == 1;
    }));
    EXPECT_TRUE(Shows(desktop, kRed, 100 * 100));
    EXPECT_EQ(desktop.Windows().size(), 1);

    EXPECT_EQ(StatusOf(Start({"--card", Path("card"), blue})), 0) << "a second start needs no display";
    EXPECT_TRUE(Shows(desktop, kBlue, 400 * 400));

    running[0]->kill();
    running[0]->waitForFinished();
    Start({"--card", Path("card"), red}, desktop.Display());
    EXPECT_TRUE(Shows(desktop, kRed, 400 * 400));
}

} // namespace
