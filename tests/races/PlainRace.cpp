// A plain race in code of our own, where the gallery's code runs: a worker, started from a timer's handler, writes a
// number that the UI thread then writes too, in the paint handler of a widget that the X server exposes, with nothing
// to order the two. Below that paint lie glib's loop, Qt's X plugin, its window system and its widgets, as below the
// gallery's painting and menus, so a list of what is not to be reported that names a library which calls our code
// hides it.
//   plain-race thread | qthread | pool      on an X display, through glib's loop
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

int g_number = 0;
// Read and written relaxed, so that the UI thread learns of the worker's write without any order between them.
std::atomic<bool> g_written = false;

void WriteFromWorker()
{
    g_number = 1;
    g_written.store(true, std::memory_order_relaxed);
}

// Shown once the worker has written, so that its paint comes from the X server's exposure.
class Canvas : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        g_number = 2;
        // Not at once: a quit closes the windows, this one still in its paint.
        QTimer::singleShot(0, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    if (QGuiApplication::platformName() != "xcb" ||
        !QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib")) {
        std::fputs("plain-race: runs only on X, through glib's loop\n", stderr);
        return 2;
    }
    const char* way = argc == 2 ? argv[1] : "";
    std::thread worker;
    std::unique_ptr<QThread> qtWorker;
    std::function<void()> start;
    if (std::strcmp(way, "thread") == 0)
        start = [&] { worker = std::thread(WriteFromWorker); };
    else if (std::strcmp(way, "qthread") == 0)
        start = [&] {
            qtWorker.reset(QThread::create(WriteFromWorker));
            qtWorker->start();
        };
    else if (std::strcmp(way, "pool") == 0)
        start = [] { QThreadPool::globalInstance()->start(WriteFromWorker); };
    else {
        std::fputs("usage: plain-race thread | qthread | pool\n", stderr);
        return 2;
    }

    Canvas canvas;
    QTimer::singleShot(0, start);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!g_written.load(std::memory_order_relaxed))
            return;
        poll.stop();
        canvas.show();
    });
    poll.start(1);
    QApplication::exec();

    if (worker.joinable())
        worker.join();
    if (qtWorker)
        qtWorker->wait();
    QThreadPool::globalInstance()->waitForDone();
    return g_number == 2 ? 0 : 1;
}
