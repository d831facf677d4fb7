#include "platform/imaging/DecodeAhead.h"

#include "platform/base/HostThreads.h"
#include "platform/files/Mounts.h"
#include "platform/imaging/Exif.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Callers round their fitted sizes in their own ways.
constexpr int kRoundingSlack = 2;

// Bounds on the memory: the results of one hint, and a picture whose decoder holds all of it.
constexpr std::size_t kMostFiles = 32;
constexpr std::int64_t kMostResultPixels = 8'000'000;
constexpr std::int64_t kMostWholePixels = 16'000'000;
constexpr unsigned kMostThreads = 16;

SIZE Fitted(SIZE size, SIZE box)
{
    if (Covers(box, size))
        return size;
    if (Area({size.cx, box.cy}) <= Area({size.cy, box.cx}))
        return {std::max(MulDiv(size.cx, box.cy, size.cy), 1), box.cy};
    return {box.cx, std::max(MulDiv(size.cy, box.cx, size.cx), 1)};
}

// 0 x 0 when decoding the file ahead gains nothing or costs too much.
SIZE SizeToDecode(const PictureFile& file, DecodeFor purpose, SIZE box)
{
    const Header& header = file.GetHeader();
    const SIZE fitted = Fitted(header.size, box);
    if (header.needsWholePicture && Area(header.size) > kMostWholePixels)
        return {};
    if (purpose == DecodeFor::Thumbnails) {
        // With room to spare, so that bringing it to the caller's exact size does not blur it.
        return file.ReadThumbnail(fitted).empty() ? Fitted(header.size, {2 * box.cx, 2 * box.cy}) : SIZE{};
    }
    // A picture that lies on its side may be shown either as it is stored or turned.
    constexpr WORD kFirstSidewaysOrientation = 5;
    const SIZE turned = Fitted(header.size, Turned(box));
    const bool sideways = ReadExifInfo(file.ReadProperties().exif).orientation >= kFirstSidewaysOrientation;
    return sideways && Covers(turned, fitted) ? turned : fitted;
}

struct Job {
    enum class State { Waiting, Running, Done };

    DecodeFor purpose;
    std::string hostPath;
    SIZE box;
    State state = State::Waiting;
    std::stop_source stop;
    std::optional<FileVersion> version;
    Pixels result;

    // False when there is nothing to decode.
    bool Prepare(PictureFile& file)
    {
        if (SUCCEEDED(file.Open(hostPath)))
            version = file.Version();
        return version && SUCCEEDED(result.Allocate(SizeToDecode(file, purpose, box), file.GetHeader().FullColor()));
    }

    void Decode(const PictureFile& file)
    {
        if (FAILED(file.Decode(result, stop.get_token())))
            result = {};
    }
};
using Jobs = std::vector<std::shared_ptr<Job>>;

// The threads exist only while there is work. Each calls in the next when it has found something to decode, so a page
// of photos that bring their own thumbnails costs a single thread.
class Pool {
public:
    ~Pool() { Stop(); }

    void Replace(DecodeFor purpose, Jobs jobs)
    {
        const std::scoped_lock lock(m_lock);
        for (const auto& old : JobsFor(purpose)) {
            const auto same = std::ranges::find_if(
                jobs, [&](const auto& job) { return job->hostPath == old->hostPath && Covers(old->box, job->box); });
            if (same != jobs.end())
                *same = old;
            else
                old->stop.request_stop();
        }
        JobsFor(purpose) = std::move(jobs);
        CallInThread();
    }

    Pixels Take(const PictureFile& file, SIZE size)
    {
        std::unique_lock lock(m_lock);
        const std::shared_ptr<Job> job = Remove(file.HostPath(), size);
        if (!job)
            return {};
        m_progress.wait(lock, [&] { return job->state != Job::State::Running; });
        const bool serves = job->result && Covers(job->result.Size(), size, kRoundingSlack);
        return serves && job->version == file.Version() ? std::move(job->result) : Pixels{};
    }

    void Stop()
    {
        Replace(DecodeFor::Thumbnails, {});
        Replace(DecodeFor::Viewing, {});
        Join();
    }

    void Join()
    {
        std::unique_lock lock(m_lock);
        m_progress.wait(lock, [this] { return std::ranges::all_of(m_workers, &Worker::ended); });
        m_workers.clear();
    }

private:
    struct Worker {
        bool ended = false;
        std::jthread thread;
    };

    Jobs& JobsFor(DecodeFor purpose) { return purpose == DecodeFor::Viewing ? m_viewing : m_thumbnails; }

    // A request that is too large for a job's box, such as the full size, leaves the job alone.
    std::shared_ptr<Job> Remove(const std::string& hostPath, SIZE size)
    {
        for (Jobs* jobs : {&m_thumbnails, &m_viewing}) {
            const auto found = std::ranges::find_if(*jobs, [&](const auto& job) {
                return job->hostPath == hostPath &&
                       (Covers(job->box, size, kRoundingSlack) || Covers(Turned(job->box), size, kRoundingSlack));
            });
            if (found != jobs->end()) {
                std::shared_ptr<Job> job = std::move(*found);
                jobs->erase(found);
                return job;
            }
        }
        return nullptr;
    }

    Jobs WaitingJobs() const
    {
        Jobs waiting;
        for (const Jobs* jobs : {&m_viewing, &m_thumbnails})
            std::ranges::copy_if(*jobs, std::back_inserter(waiting),
                                 [](const auto& job) { return job->state == Job::State::Waiting; });
        return waiting;
    }

    void CallInThread()
    {
        m_workers.remove_if([](const Worker& worker) { return worker.ended; });
        if (WaitingJobs().empty() || m_workers.size() >= m_mostThreads)
            return;
        Worker& worker = m_workers.emplace_back();
        worker.thread = std::jthread([this, &worker] { Work(worker); });
    }

    void Work(Worker& worker)
    {
        std::unique_lock lock(m_lock);
        for (Jobs waiting = WaitingJobs(); !waiting.empty(); waiting = WaitingJobs()) {
            waiting.resize(1);
            Job& job = *waiting.front();
            job.state = Job::State::Running;
            lock.unlock();
            Run(job);
            lock.lock();
            job.state = Job::State::Done;
            m_progress.notify_all();
        }
        worker.ended = true;
        m_progress.notify_all();
    }

    void Run(Job& job)
    {
        PictureFile file;
        if (!job.Prepare(file))
            return;
        {
            const std::scoped_lock lock(m_lock);
            CallInThread();
        }
        job.Decode(file);
    }

    const std::size_t m_mostThreads = ThreadsAtMost(kMostThreads);
    std::mutex m_lock;
    std::condition_variable m_progress;
    Jobs m_thumbnails;
    Jobs m_viewing;
    std::list<Worker> m_workers;
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

} // namespace

Pixels TakeDecodedAhead(const PictureFile& file, SIZE size)
{
    return ThePool().Take(file, size);
}

void WaitForDecodingAhead()
{
    ThePool().Join();
}

} // namespace platform

void DecodeAhead(DecodeFor purpose, std::span<const std::u16string> paths, SIZE box)
{
    using namespace platform;
    const std::size_t most =
        box.cx > 0 && box.cy > 0 ? std::min<std::size_t>(kMostFiles, kMostResultPixels / Area(box)) : 0;
    Jobs jobs;
    for (const std::u16string& path : paths.first(std::min(most, paths.size())))
        if (std::optional<std::string> hostPath = ToHostPath(path))
            jobs.push_back(std::make_shared<Job>(Job{purpose, std::move(*hostPath), box}));
    ThePool().Replace(purpose, std::move(jobs));
}

void StopDecodingAhead()
{
    platform::ThePool().Stop();
}
