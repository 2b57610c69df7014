#include "ProgramProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kOld(QDate(2020, 1, 2), QTime(3, 4, 6));
const QDateTime kNew(QDate(2023, 3, 4), QTime(5, 6, 8));

// A small file system of its own mounted on a folder for one test.
class SmallMount
{
public:
    SmallMount(const QString &folder, const QString &options) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted =
            QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", folder}) == 0;
    }
    ~SmallMount()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_folder});
    }
    SmallMount(const SmallMount &) = delete;
    SmallMount &operator=(const SmallMount &) = delete;
    bool mounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

// The mount of the case that runs; gone with the case.
std::unique_ptr<SmallMount> &caseMount()
{
    static std::unique_ptr<SmallMount> mount;
    return mount;
}

bool mountOn(const QString &folder, const QString &options, QString *why)
{
    caseMount() = std::make_unique<SmallMount>(folder, options);
    if (!caseMount()->mounted())
        *why = "cannot mount a tmpfs here (not root, or not allowed in this container)";
    return caseMount()->mounted();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

struct FailureCase
{
    const char *name;
    bool asNobody;
    // Builds the trees below home; returns false to skip, with the reason in *why.
    std::function<bool(ProgramProcess &, const QString &src, const QString &dst, QString *why)>
        prepare;
    int exitCode;
    QStringList logLines;     // each a part of some line of the sync log
    QStringList errorLines;   // each a part of the error log
    QStringList targetAfter;  // the names in the target folder afterwards
    bool stopped = false;     // the log ends "Stopped"
    QByteArray settings = {}; // more keys of [File Options]
    // The run's target folder below dst, when not dst itself.
    QString targetBelow = {};
};

QString deepFolder()
{
    QString deep;
    while (deep.size() < 4096 - 150)
        deep += "/" + QString(180, 'd');
    return deep;
}

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class RunFailures : public ::testing::TestWithParam<FailureCase>
{
protected:
    void TearDown() override { caseMount().reset(); }
};

} // namespace

// Whatever a run could not do reaches the sync log, the error log and the exit code; no file
// outside what the run was asked to write is touched.
TEST_P(RunFailures, AreToldByTheLogsAndTheExitCode)
{
    const FailureCase &c = GetParam();
    ProgramProcess program;
    // A mount goes before the folder it is mounted in.
    const struct Unmount
    {
        ~Unmount() { caseMount().reset(); }
    } unmount;
    program.writeSettings("[File Options]\nCreateSubFolderOption=0\nIncludeSubFolderOption=1\n"
                          + c.settings);
    const QString src = program.home() + "/src";
    const QString dst = program.home() + "/dst";
    QDir().mkpath(src);
    QDir().mkpath(dst);
    if (c.asNobody && !program.runAsNobody())
        GTEST_SKIP() << "cannot run the program as nobody: not root";
    // What the test makes now is root's: the program, as nobody, may read it but not change it.
    QString why;
    if (!c.prepare(program, src, dst, &why))
        GTEST_SKIP() << why.toStdString();

    const QString target = dst + c.targetBelow;
    const ProgramProcess::Result result = program.run({src, target, "AUTORUN", "MIN"});
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.standardError.toStdString();
    const QString log = program.log();
    for (const QString &line : c.logLines)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << log.toStdString();
    const QString errors = program.errorLog();
    for (const QString &line : c.errorLines)
        EXPECT_TRUE(errors.contains(line)) << line.toStdString() << "\n" << errors.toStdString();
    EXPECT_TRUE(
        log.contains(c.stopped ? "Synchronization Stopped: " : "Synchronization Completed: "))
        << log.toStdString();
    EXPECT_EQ(entriesOf(target), c.targetAfter);
}

namespace {

bool plainSource(ProgramProcess &, const QString &src, const QString &, QString *)
{
    ProgramProcess::writeFile(src + "/top.txt", "new top", kNew);
    return true;
}

const FailureCase kFailureCases[] = {
    {"Clean", false, plainSource, 0, {"     1 Files added."}, {}, {"top.txt"}},
    {"ReadOnlyTargetFolder",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         return ::chmod(QFile::encodeName(dst).constData(), 0555) == 0;
     },
     3,
     {"Could Not Copy File:", "top.txt - Permission denied", "     0 Files added."},
     {"top.txt - Permission denied"},
     {}},
    {"TargetNameTakenByAFolder",
     false,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(dst + "/top.txt/inside.txt", "keep", kOld);
         return true;
     },
     3,
     {"top.txt - a folder has this name", "     0 Files added."},
     {"top.txt - a folder has this name"},
     {"top.txt"}},
    {"RenameRefusedInAStickyFolder",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(dst + "/top.txt", "old top", kOld);
         // Root's writable file in a sticky folder: nobody may write it but not replace it.
         return ::chown(QFile::encodeName(dst).constData(), 0, 0) == 0
                && ::chmod(QFile::encodeName(dst).constData(), 01777) == 0
                && ::chmod(QFile::encodeName(dst + "/top.txt").constData(), 0666) == 0;
     },
     3,
     {"top.txt - Operation not permitted", "     0 Files updated."},
     {"top.txt - Operation not permitted"},
     {"top.txt"}},
    {"SourceFolderNotRead",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(src + "/closed/inner.txt", "inner", kNew);
         return ::chmod(QFile::encodeName(src + "/closed").constData(), 0) == 0;
     },
     3,
     {"Could Not Read Folder:", "     1 Files added."},
     {"Could Not Read Folder:"},
     {"top.txt"}},
    // Root's file that nobody may not write: the write test refuses it, and its silent Ignore
    // leaves it as it was.
    {"TargetNobodyMayNotWrite",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(dst + "/top.txt", "old top", kOld);
         return ::chmod(QFile::encodeName(dst + "/top.txt").constData(), 0644) == 0;
     },
     3,
     {"File Access Error: top.txt - Ignore was selected.", "     0 Files updated."},
     {"top.txt - Ignore was selected."},
     {"top.txt"}},
    // Root's file that nobody may write but not read: the open for reading and writing fails
    // and is noted, and the copy then replaces it in nobody's folder.
    {"TargetNobodyMayWriteButNotRead",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(dst + "/top.txt", "old top", kOld);
         return ::chmod(QFile::encodeName(dst + "/top.txt").constData(), 0622) == 0;
     },
     0,
     {"Could Not Write File: ", "top.txt", "     1 Files updated."},
     {},
     {"top.txt"}},
    // The target's own small file system fills: the free-space prompt is measured there, not
    // on the drive's root, and its silent answer aborts the run. The failure before it counts
    // less than the abort.
    {"FullTargetOnItsOwnMount",
     false,
     [](ProgramProcess &, const QString &src, const QString &dst, QString *why) {
         ProgramProcess::writeFile(src + "/a.txt", QByteArray(16 * 1024, 'a'), kNew);
         ProgramProcess::writeFile(src + "/b.txt", "b", kNew);
         ProgramProcess::writeFile(src + "/big.dat", QByteArray(300 * 1024, 'b'), kNew);
         if (!mountOn(dst, "size=128k", why))
             return false;
         return QDir().mkpath(dst + "/b.txt");
     },
     2,
     {"Disk Full Error: Target Drive \"C\" Does Not Have Enough Available Space!",
      "b.txt - a folder has this name", "     1 Files added."},
     {"b.txt - a folder has this name"},
     {"a.txt", "b.txt"},
     true},
    {"NoFreeInodes",
     false,
     [](ProgramProcess &, const QString &src, const QString &dst, QString *why) {
         ProgramProcess::writeFile(src + "/top.txt", "new top", kNew);
         if (!mountOn(dst, "size=1m,nr_inodes=2", why))
             return false;
         ProgramProcess::writeFile(dst + "/keep.txt", "kept", kOld);
         return true;
     },
     2,
     {"top.txt - No space left on device", "Disk Full Error: "},
     {"top.txt - No space left on device"},
     {"keep.txt"},
     true},
    {"DeletionRefused",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(dst + "/gone.txt", "root's", kOld);
         return ::chown(QFile::encodeName(dst).constData(), 0, 0) == 0
                && ::chmod(QFile::encodeName(dst).constData(), 01777) == 0;
     },
     3,
     {"Cannot Delete File ", "gone.txt!", "     1 Files added."},
     {"gone.txt!"},
     {"gone.txt", "top.txt"},
     false,
     "DeleteUnmatched=1\nDeleteUnmatchedWarningDelay=0\n[Report Options]\nListUnMatchedFiles=1\n"},
    // A target folder that cannot be made keeps its files from being copied.
    {"SubFolderNotCreated",
     true,
     [](ProgramProcess &, const QString &src, const QString &dst, QString *) {
         ProgramProcess::writeFile(src + "/sub/inner.txt", "inner", kNew);
         return ::chmod(QFile::encodeName(dst).constData(), 0555) == 0;
     },
     3,
     {"Could not create/goto folder: ", "     0 Files added."},
     {"Could not create/goto folder: "},
     {}},
    // A source file that cannot be opened is passed over by the access test's silent Ignore.
    {"UnreadableSourceIgnored",
     true,
     [](ProgramProcess &p, const QString &src, const QString &dst, QString *w) {
         plainSource(p, src, dst, w);
         ProgramProcess::writeFile(src + "/secret.txt", "secret", kNew);
         return ::chmod(QFile::encodeName(src + "/secret.txt").constData(), 0) == 0;
     },
     3,
     {"File Access Error: secret.txt - Ignore was selected.", "     1 Files added."},
     {"secret.txt - Ignore was selected."},
     {"top.txt"}},
    // The target's path would pass the system's limit: the copy is refused, nothing is cut.
    {"PathBeyondTheLimit",
     false,
     [](ProgramProcess &, const QString &src, const QString &dst, QString *) {
         ProgramProcess::writeFile(src + "/" + QString(240, 'n') + ".txt", "long", kNew);
         return QDir().mkpath(dst + deepFolder());
     },
     3,
     {"File name too long", "     0 Files added."},
     {"File name too long"},
     {},
     false,
     {},
     deepFolder()},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, RunFailures, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase> &info) {
                             return std::string(info.param.name);
                         });
