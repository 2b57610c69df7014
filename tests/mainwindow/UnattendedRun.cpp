/*
 * Runs a copy of the program as a separate process inside a temporary folder and reads back what
 * it left on disk. The constructor lays out the folder and writes default settings; settings,
 * environment, file size limit and handover are then set before a start, which picks them up.
 * run() is start() plus a bounded wait, after which the logs and tree() can be read. The dated
 * file writer and the exFAT mount at the end prepare the folders such runs work on.
 */
#include "UnattendedRun.h"

#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

UnattendedRun::UnattendedRun()
{
    // Without a temporary folder nothing is set up: m_valid stays false and both paths stay empty,
    // so callers check isValid() first.
    if (!m_base.isValid())
        return;
    m_home = m_base.filePath(QStringLiteral("home"));
    m_bin = m_base.filePath(QStringLiteral("bin"));
    // The folders come before the copy, because QFile::copy() doesn't create missing parents.
    QDir().mkpath(m_home);
    QDir().mkpath(m_bin);
    // A copy of the program, so its settings and logs stay in this folder.
    const QString program = m_bin + QStringLiteral("/koravine");
    // The permissions are set only once the copy has succeeded, and m_valid needs both.
    m_valid =
        QFile::copy(QStringLiteral(KORAVINE_BINARY), program)
        && QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadOther | QFile::ExeOther);
    writeSettings({});
}

// Each call replaces the whole file, so options from an earlier call are gone. The caller's file
// options continue the section that the fixed lines open, and the report options get their own.
void UnattendedRun::writeSettings(const QStringList &fileOptions, const QStringList &reportOptions)
{
    QStringList lines{QStringLiteral("[File Options]"), QStringLiteral("CreateSubFolderOption=0"),
                      QStringLiteral("DeleteUnmatchedWarningDelay=0")};
    lines << fileOptions;
    lines << QStringLiteral("[Report Options]") << reportOptions;
    QFile settings(m_bin + QStringLiteral("/KV30.INI"));
    if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
        settings.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

namespace {

// Fills both numbers as decimal text, the form chown and setpriv take. They are left alone when
// the account is unknown.
bool accountOf(const QString &user, QString *uid, QString *gid)
{
    // getpwnam() returns storage that its next call may overwrite, so the numbers are copied out
    // at once.
    const struct passwd *account = ::getpwnam(user.toLocal8Bit().constData());
    if (!account)
        return false;
    *uid = QString::number(account->pw_uid);
    *gid = QString::number(account->pw_gid);
    return true;
}

} // namespace

bool UnattendedRun::handTo(const QString &user)
{
    QString uid;
    QString gid;
    // The order matters: accountOf() fills uid and gid before the chown arguments are built from
    // them, and a test without root stops before either. execute() gives a negative value when the
    // tool can't start or crashes, so anything but 0 counts as failure.
    if (::geteuid() != 0 || !accountOf(user, &uid, &gid)
        || QProcess::execute(QStringLiteral("chown"),
                             {QStringLiteral("-R"), uid + QLatin1Char(':') + gid, m_base.path()})
               != 0)
        return false;
    m_handedTo = user;
    return true;
}

void UnattendedRun::setEnvironment(const QString &name, const QString &value)
{
    m_environment.insert(name, value);
}

// The caller owns the process, and destroying a QProcess kills a program still running. For an
// unknown account the object comes back never started.
std::unique_ptr<QProcess> UnattendedRun::start(const QStringList &words,
                                               const QString &workingFolder, const QString &user)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home, data and runtime folders all lie under the temporary folder, which keeps the run away
    // from the real user's files. The offscreen platform needs no display.
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_base.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Added last, so a variable from setEnvironment() also overrides the ones above.
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(workingFolder.isEmpty() ? m_home : workingFolder);
    if (m_fileSizeLimit > 0) {
        const rlim_t limit = rlim_t(m_fileSizeLimit);
        // The modifier runs in the child before the program is loaded, so the test process itself
        // stays unlimited. The limit is captured by value, and a later limitFileSizes() affects
        // later starts only.
        program->setChildProcessModifier([limit] { applyFileSizeLimit(limit); });
    }
    const QString binary = m_bin + QStringLiteral("/koravine");
    // A user named for this start wins over the one the folder was handed to.
    const QString runAs = user.isEmpty() ? m_handedTo : user;
    if (runAs.isEmpty()) {
        program->start(binary, words);
    } else {
        QString uid;
        QString gid;
        if (!accountOf(runAs, &uid, &gid))
            return program;
        // A named user gets everything made up to this moment. After handTo() there is no chown
        // here, which leaves files the test has made since then in its own name.
        if (!user.isEmpty())
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), uid + QLatin1Char(':') + gid, m_base.path()});
        // setpriv replaces itself with the program, so the exit code seen is the program's own.
        // Clearing the groups drops the ones inherited from root, and "--" stops setpriv from
        // taking the program's words as its options.
        program->start(QStringLiteral("setpriv"),
                       QStringList{QStringLiteral("--reuid=") + uid,
                                   QStringLiteral("--regid=") + gid,
                                   QStringLiteral("--clear-groups"), QStringLiteral("--"), binary}
                           + words);
    }
    program->waitForStarted();
    return program;
}

UnattendedRun::Result UnattendedRun::run(const QStringList &words, const QString &workingFolder,
                                         const QString &user)
{
    const std::unique_ptr<QProcess> program = start(words, workingFolder, user);
    Result result;
    // After two minutes, or when nothing was started, exitCode keeps its initial -1. The second
    // wait lets the killed process end before its object is destroyed.
    if (!program->waitForFinished(120000)) {
        program->kill();
        program->waitForFinished();
        return result;
    }
    // -2 marks a crash and so stays apart from the -1 for a run that didn't finish.
    result.exitCode = program->exitStatus() == QProcess::NormalExit ? program->exitCode() : -2;
    result.standardError = QString::fromLocal8Bit(program->readAllStandardError());
    return result;
}

QString UnattendedRun::syncLog() const
{
    // A log that is missing or can't be opened reads as an empty string, the same as an empty log.
    QFile file(m_bin + QStringLiteral("/Koravine.Log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString UnattendedRun::errorLog() const
{
    QFile file(m_bin + QStringLiteral("/KVError.LOG"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QMap<QString, QByteArray> UnattendedRun::tree(const QString &hostFolder)
{
    QMap<QString, QByteArray> entries;
    const QDir base(hostFolder);
    // Hidden and System bring in dot files, dangling links and special files, which a plain
    // listing would leave out.
    QDirIterator it(hostFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = base.relativeFilePath(path);
        // Links are tested first because isDir() looks through them, and a link to a folder would
        // be entered as "<dir>".
        if (info.isSymLink()) {
            entries.insert(relative, "-> " + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            entries.insert(relative, "<dir>");
        } else {
            QFile file(path);
            entries.insert(relative,
                           file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
        }
    }
    return entries;
}

void writeTestFile(const QString &hostPath, const QByteArray &bytes, int daysOld)
{
    QDir().mkpath(QFileInfo(hostPath).path());
    QFile file(hostPath);
    // A file that can't be opened is skipped silently, so the test only notices through what it
    // checks later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.close();
    // Set by name once the file is closed: a FUSE medium writes its own time at the close.
    const qint64 seconds =
        QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0)).addDays(-daysOld).toSecsSinceEpoch();
    // Access and modification time are set alike. The default of 10 days gives noon local time on
    // 22 May 2024.
    const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(hostPath).constData(), times, 0);
}

namespace {

// Runs a tool; its error output when it fails, empty when it succeeded.
QString runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    // Each failure text starts with the tool's name, so it is never empty even if the tool printed
    // nothing. Callers rely on that to tell success from failure.
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForStarted(10000))
        return program + QStringLiteral(" could not be started");
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
        return program + QStringLiteral(" did not finish");
    }
    // The output is trimmed because losetup ends the device name with a newline, which would spoil
    // it as an argument for the mount.
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return program + QStringLiteral(": ")
               + QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    return {};
}

} // namespace

ExfatMount::ExfatMount(const QString &folder) : m_folder(folder)
{
    if (::geteuid() != 0) {
        m_whyNot = QStringLiteral("mounting a loop device needs root");
        return;
    }
    const QString image = m_imageFolder.filePath(QStringLiteral("medium.img"));
    QFile file(image);
    // 32 << 20 is 33,554,432 bytes, or 32 MiB; resize() sets the length without writing the
    // contents.
    if (!m_imageFolder.isValid() || !file.open(QIODevice::WriteOnly) || !file.resize(32 << 20)) {
        m_whyNot = QStringLiteral("the image file could not be made");
        return;
    }
    file.close();
    QDir().mkpath(folder);
    m_whyNot = runTool(QStringLiteral("mkfs.exfat"), {image});
    // Each step runs only while m_whyNot is still empty, so the first failure is the one reported.
    // If just the mount fails, m_loopDevice is already set and the destructor still releases it.
    if (m_whyNot.isEmpty())
        m_whyNot = runTool(QStringLiteral("losetup"),
                           {QStringLiteral("-f"), QStringLiteral("--show"), image}, &m_loopDevice);
    if (m_whyNot.isEmpty())
        m_whyNot = runTool(QStringLiteral("mount.exfat-fuse"), {m_loopDevice, folder});
    m_mounted = m_whyNot.isEmpty();
}

ExfatMount::~ExfatMount()
{
    // The unmount comes before the device is detached, as the mount still uses it. The image file
    // outlives both steps, because m_imageFolder is destroyed after this body.
    if (m_mounted)
        runTool(QStringLiteral("umount"), {m_folder});
    if (!m_loopDevice.isEmpty())
        runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loopDevice});
}
