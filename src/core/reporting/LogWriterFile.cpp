/*
 * Collects log lines in memory and writes them to one host file in pieces, flushing at a size
 * limit and on close.
 */
#include "core/reporting/LogWriterFile.h"

#include "platform/dosfs/HostFile.h"

namespace {

constexpr qsizetype kFlushSize = 64 * 1024;

} // namespace

LogTextFile::~LogTextFile()
{
    close();
}

bool LogTextFile::open(const QString &hostPath, bool overwrite)
{
    // Must come first: lines still buffered belong to the previous file and would otherwise end up
    // in the new one.
    close();
    if (hostPath.isEmpty())
        return false;
    const DosFs::Host::FileStatus status = DosFs::Host::targetStatus(hostPath);
    if (status.exists && (!status.isRegular || !DosFs::Host::ownerMayWrite(status.mode)))
        return false;
    m_file.setFileName(hostPath);
    const QIODevice::OpenMode mode = overwrite ? QIODevice::Truncate : QIODevice::Append;
    // Our own buffer collects the lines; the device need not keep another.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered | mode);
}

void LogTextFile::writeLine(const QString &text)
{
    if (!m_file.isOpen())
        return;
    m_buffer += text.toUtf8();
    m_buffer += "\r\n";
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void LogTextFile::close()
{
    if (!m_file.isOpen())
        return;
    flush();
    m_file.close();
}

void LogTextFile::flush()
{
    if (!m_buffer.isEmpty())
        m_file.write(m_buffer);
    // Emptied whatever write returned, so a failing disk cannot make the buffer grow without end.
    m_buffer.clear();
}
