#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// The program started as a scheduler starts it, in a folder of its own: a copy of the binary
// with its settings file and logs beside it, and a home folder (drive C:) for the trees.
class UnattendedRun
{
public:
    UnattendedRun();

    bool isValid() const { return m_valid; }
    QString home() const { return m_home; }
    QString bin() const { return m_bin; }

    // The [File Options] and [Report Options] lines of the settings file, "KEY=VALUE" each, on
    // top of those that keep a run quiet and quick (no countdown before deletions).
    void writeSettings(const QStringList &fileOptions, const QStringList &reportOptions = {});

    struct Result
    {
        int exitCode = -1;
        QString standardError;
    };
    // Runs the program with the words given; the working folder is the home folder unless
    // one is named. As 'user' when it is not empty (through setpriv), the folder then being
    // handed to that user.
    Result run(const QStringList &words, const QString &workingFolder = {},
               const QString &user = {});
    // Starts the program as run() does and returns without waiting.
    std::unique_ptr<QProcess> start(const QStringList &words, const QString &workingFolder = {},
                                    const QString &user = {});
    // Hands the folder to the user now; later runs, without a user of their own, run as that
    // user, and what the test makes meanwhile stays the test's. False when it cannot be done.
    bool handTo(const QString &user);
    // A variable of the program's environment (LC_ALL, for example) for the later runs.
    void setEnvironment(const QString &name, const QString &value);
    // The later runs' writes beyond this many bytes a file fail with EFBIG, as a full disk
    // fails with ENOSPC; 0 lifts the limit.
    void limitFileSizes(qint64 bytes) { m_fileSizeLimit = bytes; }

    // The sync log and the error log as the run left them.
    QString syncLog() const;
    QString errorLog() const;

    // A tree as it lies on disk: every entry below the folder by its relative path, a file
    // as its bytes, a folder as "<dir>", a link as "-> " and where it leads. Links are never
    // followed.
    static QMap<QString, QByteArray> tree(const QString &hostFolder);

private:
    QTemporaryDir m_base;
    QString m_home;
    QString m_bin;
    bool m_valid = false;
    QString m_handedTo;
    QMap<QString, QString> m_environment;
    qint64 m_fileSizeLimit = 0;
};

// Writes a file with its folders, dated a fixed time ago (older when daysOld is larger).
void writeTestFile(const QString &hostPath, const QByteArray &bytes, int daysOld = 10);

// A medium that ignores case, as FAT and exFAT media and SMB shares do: an exFAT image made
// for the test, mounted through exfat-fuse on a loop device at a folder while it lives.
class ExfatMount
{
public:
    explicit ExfatMount(const QString &folder);
    ~ExfatMount();
    ExfatMount(const ExfatMount &) = delete;
    ExfatMount &operator=(const ExfatMount &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why the medium could not be had (no root, no loop device, no FUSE, tools missing).
    QString whyNot() const { return m_whyNot; }

private:
    QTemporaryDir m_imageFolder;
    QString m_folder;
    QString m_loopDevice;
    bool m_mounted = false;
    QString m_whyNot;
};
