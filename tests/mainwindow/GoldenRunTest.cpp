// A run over a tree with every kind of row, compared line by line with a copy of what the
// program wrote when the copy was made: log, report pages, counters and the target tree.
// Speed work must never change a result; this test is what holds it.
//
// To write the copy again (only when a result is meant to change):
//   KV_WRITE_GOLDEN=1 build/mainwindow_tests --gtest_filter=GoldenRun.*
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPageModel.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosTime.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "reporting/ReportForm1.h"
#include "support/FileBuilder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// KV_TEST_FIXTURES is a string literal set by the build and joined to the rest at compile time.
// The comparison and the rewrite both take the path from here, so they cannot drift apart.
QString goldenPath()
{
    return QStringLiteral(KV_TEST_FIXTURES "/golden/every-row-run.txt");
}

// The run's own start and end times change from run to run, and the date window of a run
// without one ends today.
QString masked(QString line)
{
    // The greedy ".*" runs to the last " To: " of a "File Dates:" line, and just the word after it
    // is replaced. "File Dates: From: A To: B" becomes "File Dates: From: A To: <today>", so a
    // wrong start date still shows up as a difference.
    static const QRegularExpression today(QStringLiteral("(File Dates: .* To: )\\S+"));
    line.replace(today, QStringLiteral("\\1<today>"));
    // The label with its colon is kept and the rest of the line goes: "Synchronization Started:
    // 10:15" becomes "Synchronization Started: <when>". A missing start or end line therefore
    // still fails the comparison.
    static const QRegularExpression when(
        QStringLiteral("^(Synchronization (Started|Completed):).*$"));
    line.replace(when, QStringLiteral("\\1 <when>"));
    return line;
}

// Reads the DOS attributes kept in an extended attribute of the host file. lgetxattr looks at a
// symbolic link itself, not at what it points to.
QString xattrOf(const QString &hostPath)
{
    char value[64];
    const ssize_t length =
        ::lgetxattr(QFile::encodeName(hostPath).constData(), "user.DOSATTRIB", value, sizeof value);
    // A negative length covers a missing attribute, a file system without them and a value longer
    // than the 64 bytes of the buffer. Each of these gives "-".
    if (length < 0)
        return QStringLiteral("-");
    // The kernel adds no terminator, so the returned length bounds the text. A zero byte that was
    // stored with the value is taken out before trimming.
    return QString::fromLatin1(value, int(length)).remove(QChar(0)).trimmed();
}

// Describes a folder tree as sorted text: a folder by path and mode, a file also by size, time,
// attributes and a hash of its content. A change in one of these alters exactly one line.
QStringList treeLines(const QString &hostFolder)
{
    QStringList lines;
    const QDir base(hostFolder);
    // Hidden brings in dot files and System brings in links that lead nowhere. Without them such
    // leftovers in a tree would go unnoticed.
    QDirIterator it(hostFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st = {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        const QString relative = base.relativeFilePath(path);
        if (S_ISDIR(st.st_mode)) {
            // Folders are listed without a time, because creating an entry in a folder sets its
            // time to the moment of the test run. The mode is printed in octal.
            lines.append(QStringLiteral("%1/ mode %2").arg(relative).arg(st.st_mode & 07777, 0, 8));
            continue;
        }
        QFile file(path);
        // A file that cannot be opened is hashed as empty content. The size beside it comes from
        // lstat, so the line still differs from that of a truly empty file.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        lines.append(QStringLiteral("%1 size %2 mtime %3 mode %4 attr %5 sha1 %6")
                         .arg(relative)
                         .arg(qint64(st.st_size))
                         .arg(qint64(st.st_mtim.tv_sec))
                         .arg(st.st_mode & 07777, 0, 8)
                         .arg(xattrOf(path))
                         .arg(QString::fromLatin1(
                             QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())));
    }
    // QDirIterator promises no order, so the lines must be sorted before they can be compared with
    // a stored copy.
    lines.sort();
    return lines;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(GoldenRun, EveryKindOfRowGivesTheResultsItAlwaysGave)
{
    // Gives a fixed moment in March 2023: stamp(4, 5) is the 4th at 05:06:08. DOS times count in
    // steps of two seconds, so the even 8 is kept without rounding.
    const auto stamp = [](int day, int hour) {
        return DosFs::dateTimeToDos(QDateTime(QDate(2023, 3, day), QTime(hour, 6, 8)));
    };
    AppWindows app([&](AppWindows &windows) {
        // These switches decide which rows appear: "tmp" on the exclude list stops NOTES.TMP,
        // CheckHidden=0 stops SECRET.TXT, and the report options open the pages and the list of
        // unmatched files that are read below.
        windows.writeSettingsFile("[File Options]\r\nCreateSubFolderOption=0\r\n"
                                  "IncludeSubFolderOption=1\r\nCheckHidden=0\r\n"
                                  "DeleteUnmatchedWarningDelay=0\r\n"
                                  "[Report Options]\r\nUseLogFile=1\r\nReportLogOverwrite=1\r\n"
                                  "ListUnMatchedFiles=1\r\nUseReportForm=1\r\n"
                                  "[Exclude File List]\r\n0=tmp\r\n1=_BLANK_\r\n");
        // Added, at the top, below and as a read-only file.
        makeFile("C:\\SRC\\NEW.TXT", {.content = "new", .time = stamp(4, 5)});
        makeFile("C:\\SRC\\SUB\\DEEP.TXT", {.content = "deep down", .time = stamp(5, 6)});
        makeFile("C:\\SRC\\SUB\\LOCKED.TXT", {.content = "locked",
                                              .time = stamp(6, 7),
                                              .attr = DosFs::faArchive | DosFs::faReadOnly});
        // Updated: the source is newer.
        makeFile("C:\\SRC\\OLDER.TXT", {.content = "newer source", .time = stamp(9, 10)});
        makeFile("D:\\DST\\OLDER.TXT", {.content = "old", .time = stamp(2, 10)});
        // Kept: the target is newer.
        makeFile("C:\\SRC\\KEPT.TXT", {.content = "older source", .time = stamp(2, 11)});
        makeFile("D:\\DST\\KEPT.TXT", {.content = "newer target", .time = stamp(9, 11)});
        // Same stamp, different sizes.
        makeFile("C:\\SRC\\CLASH.TXT", {.content = "longer source", .time = stamp(7, 12)});
        // Both stamps are the 7th at 12:06:08, but the contents are 13 and 5 bytes long, so the
        // time alone cannot tell which side should win.
        makeFile("D:\\DST\\CLASH.TXT", {.content = "short", .time = stamp(7, 12)});
        // Equal on both sides.
        makeFile("C:\\SRC\\SAME.TXT", {.content = "same", .time = stamp(8, 13)});
        makeFile("D:\\DST\\SAME.TXT", {.content = "same", .time = stamp(8, 13)});
        // Excluded by name and by the hidden attribute.
        makeFile("C:\\SRC\\NOTES.TMP", {.content = "notes", .time = stamp(3, 14)});
        // The extension TXT is not on the exclude list, so the hidden attribute is the reason left
        // for this file to stay behind.
        makeFile("C:\\SRC\\SECRET.TXT", {.content = "hidden",
                                         .time = stamp(3, 15),
                                         .attr = DosFs::faArchive | DosFs::faHidden});
        // Unmatched in the target, in a shared folder and in one of its own.
        makeFile("D:\\DST\\ORPHAN.TXT", {.content = "orphan", .time = stamp(1, 16)});
        makeFile("D:\\DST\\SUB\\LONELY.TXT", {.content = "lonely", .time = stamp(1, 17)});
        makeFile("D:\\DST\\ONLYHERE\\GONE.TXT", {.content = "gone", .time = stamp(1, 18)});
    });
    TMainSyncForm *form = MainSyncForm;
    form->DirectoryListBox1->setDirectory("C:\\SRC");
    form->DirectoryListBox2->setDirectory("D:\\DST");
    form->TabSet1->setCurrentIndex(1);
    // click() returns after the handler has run, so the logs, pages and counters below are those
    // of the finished run. On a disabled button it would do nothing.
    form->SyncButton->click();

    QStringList out;
    out << QStringLiteral("== sync log");
    for (const QString &line : app.programFileLines("Koravine.Log"))
        out << masked(line);
    out << QStringLiteral("== error log");
    for (const QString &line : app.programFileLines("KVError.LOG"))
        out << masked(line);
    const ReportPages *pages = ReportForm1->pages();
    for (int page = 0; page < kReportPageCount; ++page) {
        // The header prints the page's own totals next to the rows that follow, so a total that no
        // longer agrees with its rows is caught as well.
        out << QStringLiteral("== page %1: %2 items, %3 bytes")
                   .arg(page)
                   .arg(pages->itemCount(page))
                   .arg(pages->sizeTotal(page));
        const ReportPageModel *model = pages->model(page);
        for (qsizetype row = 0; row < model->lineCount(); ++row) {
            const TReportLine &line = model->line(row);
            // The markers are filled in order: three strings, the size, two strings and the folder
            // flag. Moving a field changes the text and with it the stored copy.
            out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7")
                       .arg(masked(line.Text), line.Name, line.Folder)
                       .arg(line.Size)
                       .arg(line.Date, line.Reason)
                       .arg(line.IsFolder);
        }
    }
    out << QStringLiteral("== counters");
    for (const char *name :
         {"SourceFileCount", "TargetFileCount", "TotFilesAdded", "TotFilesUpdated",
          "TotalFilesCheckedValue", "TotalFileCount", "TotFileSize", "AddByteValue",
          "UpdateByteValue", "DeltaCount", "DirFileCount", "PreFolderCount"}) {
        const QLabel *label = form->findChild<QLabel *>(QString::fromLatin1(name));
        out << QStringLiteral("%1 = %2").arg(QString::fromLatin1(name),
                                             label ? label->text() : QStringLiteral("<none>"));
    }
    out << QStringLiteral("StatusPanel = ") + form->StatusPanel->text();
    out << QStringLiteral("== target tree");
    out << treeLines(app.drives().hostPath("D:\\DST"));
    out << QStringLiteral("== source tree");
    // The source is listed too, so a run that touched its own source files would be noticed.
    out << treeLines(app.drives().hostPath("C:\\SRC"));
    const QString actual = out.join(QLatin1Char('\n')) + QLatin1Char('\n');

    // It is enough that the variable exists, whatever its value. The test then writes the copy and
    // returns without comparing anything.
    if (qEnvironmentVariableIsSet("KV_WRITE_GOLDEN")) {
        // QFile creates no folders, so the one for the copy has to exist before the file is
        // opened.
        QDir().mkpath(QFileInfo(goldenPath()).path());
        QFile golden(goldenPath());
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(actual.toUtf8());
        return;
    }
    const QStringList expected = readText(goldenPath()).split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    // Splitting an empty text still gives one empty string, so a size of 1 means that the copy is
    // absent or empty.
    ASSERT_FALSE(expected.size() <= 1) << "no golden copy at " << goldenPath().toStdString();
    for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const QString want = i < expected.size() ? expected.at(i) : QStringLiteral("<missing>");
        const QString have = i < got.size() ? got.at(i) : QStringLiteral("<missing>");
        ASSERT_EQ(have.toStdString(), want.toStdString()) << "line " << i + 1;
    }
}
