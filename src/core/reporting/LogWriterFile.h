#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// One log file open for writing: lines in UTF-8, each ending in CR LF, collected in a buffer
// and written in large pieces. A file that cannot be opened or written loses its lines
// without a word; nothing else depends on it.
class LogTextFile
{
public:
    LogTextFile() = default;
    ~LogTextFile();
    LogTextFile(const LogTextFile &) = delete;
    LogTextFile &operator=(const LogTextFile &) = delete;

    // Creates the file anew when overwrite is set, else appends to it (creating it when
    // missing). A read-only file is not opened, as DOS would refuse to write it.
    bool open(const QString &hostPath, bool overwrite);
    bool isOpen() const { return m_file.isOpen(); }
    void writeLine(const QString &text);
    void close();

private:
    void flush();

    QFile m_file;
    QByteArray m_buffer;
};
