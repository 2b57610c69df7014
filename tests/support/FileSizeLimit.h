#pragma once

#include <QByteArray>

#include <csignal>
#include <sys/resource.h>

// Writes beyond the size limit fail with EFBIG, as a full disk fails with ENOSPC. Puts the
// limit on this process and what it starts from now on, and answers the SIGXFSZ handler it
// replaced. Only system calls: a child may call it between fork and exec.
inline void (*applyFileSizeLimit(rlim_t bytes))(int)
{
    void (*const handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    return handler;
}

// The size limit for a scope; the limit and the SIGXFSZ handler are put back when it ends.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = applyFileSizeLimit(bytes);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_saved = {};
    void (*m_handler)(int) = nullptr;
};

// Bytes that no compression makes smaller, so that an archive of them needs all their size;
// the same seed gives the same bytes.
inline QByteArray incompressibleBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed;
    for (char &c : bytes) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    return bytes;
}
