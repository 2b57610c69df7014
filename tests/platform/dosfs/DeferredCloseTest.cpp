/*
 * Exercises a queue that closes file descriptors later, steered by a hold that keeps it from
 * closing. While held, descriptors stay open up to a limit and one more is closed at once; lifting
 * the hold and waiting closes the rest. The hold is set through static calls, so it has to be
 * lifted before another test relies on closing.
 */
#include "platform/dosfs/DeferredClose.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace DosFs;

bool isOpen(int fd)
{
    // F_GETFD only reads flags, so the probe changes nothing; EBADF alone counts as closed.
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

struct HeldCloses
{
    HeldCloses() { DeferredClose::holdForTest(true); }
    ~HeldCloses()
    {
        // The hold goes first, since the wait cannot end while descriptors are held.
        DeferredClose::holdForTest(false);
        DeferredClose::waitUntilClosed();
    }
};

// Held descriptors wait; past the limit they are closed at once, so no run runs out of them.
TEST(DeferredClose, DescriptorsWaitUpToTheLimitAndCloseAtOnceBeyondIt)
{
    std::vector<int> handed;
    {
        const HeldCloses held;
        // The bound is inclusive: maximumWaiting + 1 are handed over, the last one over the limit.
        for (int i = 0; i <= DeferredClose::maximumWaiting; ++i) {
            handed.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            ASSERT_GE(handed.back(), 0);
            DeferredClose::closeLater(handed.back());
        }
        for (int i = 0; i < DeferredClose::maximumWaiting; ++i)
            EXPECT_TRUE(isOpen(handed[size_t(i)])) << i;
        EXPECT_FALSE(isOpen(handed.back()));
        handed.pop_back();
    }
    for (const int fd : handed)
        EXPECT_FALSE(isOpen(fd)) << fd;
    DeferredClose::closeLater(-1); // passed over
}

// Waiting returns only when every descriptor handed over is closed.
TEST(DeferredClose, WaitingEndsWhenAllAreClosed)
{
    DeferredClose::holdForTest(true);
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    DeferredClose::closeLater(fd);
    std::atomic<bool> released = false;
    std::thread releasing([&released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before the hold is lifted, so a wait ended by the release sees true.
        released = true;
        DeferredClose::holdForTest(false);
    });
    DeferredClose::waitUntilClosed();
    EXPECT_TRUE(released);
    EXPECT_FALSE(isOpen(fd));
    releasing.join();
}

} // namespace
