#pragma once

// Closing the last descriptor of a file that no name leads to any more frees its blocks, and on
// some file systems (ext4 mounted with "discard") that waits for the device. A file replaced by
// a rename is held open until the rename is done and closed here on threads of their own, so
// that the next copy need not wait for it. Nothing else changes on those threads: every name is
// changed by the caller, in its own order.
namespace DosFs::DeferredClose {

// Hands over a descriptor, or closes it at once when too many wait already. Negative ones
// are passed over.
void closeLater(int fd);

// Returns once every descriptor handed over is closed. Free space is read after it, so that it
// shows the space of the files replaced so far.
void waitUntilClosed();

// For tests: while held, nothing is closed but past the limit, and waitUntilClosed() waits
// for the hold to end.
void holdForTest(bool held);

// How many descriptors may wait at once: far below any descriptor limit.
inline constexpr int maximumWaiting = 64;

} // namespace DosFs::DeferredClose
