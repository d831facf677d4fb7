// A plain race in code of our own: a worker, started from a timer's handler, writes a number that the UI thread then
// writes too, with nothing to order the two. Qt's frames lie below both writes and below the worker's start, as they
// do below most of the gallery's code, so a list of what is not to be reported that names Qt too broadly hides it.
//   plain-race thread | qthread | pool
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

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

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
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

    QTimer::singleShot(0, start);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (!g_written.load(std::memory_order_relaxed))
            return;
        g_number = 2;
        QCoreApplication::quit();
    });
    poll.start(1);
    QCoreApplication::exec();

    if (worker.joinable())
        worker.join();
    if (qtWorker)
        qtWorker->wait();
    QThreadPool::globalInstance()->waitForDone();
    return g_number == 2 ? 0 : 1;
}
