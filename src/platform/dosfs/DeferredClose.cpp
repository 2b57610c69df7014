#include "platform/dosfs/DeferredClose.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace DosFs::DeferredClose {

namespace {

// Two, because a device answers discards side by side: more threads only contend for the file
// system's locks with the copy itself.
constexpr int kClosingThreads = 2;

struct Queue
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> waiting;
    int closing = 0; // taken from the queue and not yet closed
    bool held = false;
    bool started = false;
};

Queue &queue()
{
    // Never destroyed: a thread may still close a descriptor while the program ends.
    static Queue *const shared = new Queue;
    return *shared;
}

void closeWaiting()
{
    ::pthread_setname_np(::pthread_self(), "kv-close");
    Queue &q = queue();
    std::unique_lock lock(q.mutex);
    for (;;) {
        q.changed.wait(lock, [&q] { return !q.waiting.empty() && !q.held; });
        const int fd = q.waiting.front();
        q.waiting.pop_front();
        ++q.closing;
        lock.unlock();
        ::close(fd);
        lock.lock();
        --q.closing;
        q.changed.notify_all();
    }
}

} // namespace

void closeLater(int fd)
{
    if (fd < 0)
        return;
    Queue &q = queue();
    {
        std::lock_guard lock(q.mutex);
        if (int(q.waiting.size()) < maximumWaiting) {
            q.waiting.push_back(fd);
            if (!q.started) {
                // Detached: a close held up by a medium that does not answer holds up neither
                // a run nor the end of the program.
                for (int i = 0; i < kClosingThreads; ++i)
                    std::thread(closeWaiting).detach();
                q.started = true;
            }
            q.changed.notify_all();
            return;
        }
    }
    ::close(fd);
}

void waitUntilClosed()
{
    Queue &q = queue();
    std::unique_lock lock(q.mutex);
    q.changed.wait(lock, [&q] { return q.waiting.empty() && q.closing == 0; });
}

void holdForTest(bool held)
{
    Queue &q = queue();
    std::lock_guard lock(q.mutex);
    q.held = held;
    q.changed.notify_all();
}

} // namespace DosFs::DeferredClose
