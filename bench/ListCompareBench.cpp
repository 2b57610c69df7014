// Lists a source and a target folder of n files each and compares them, in the real main
// window shown offscreen, for n = 5,000, 10,000 and 20,000; prints the times of the three steps
// and how they grow when n doubles. Linear costs grow by about 2.
#include "support/FileBuilder.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderComparison.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosTime.h"
#include "reporting/ReportItems.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

struct Times
{
    double listSource = std::numeric_limits<double>::max();
    double listTarget = std::numeric_limits<double>::max();
    double compare = std::numeric_limits<double>::max();

    double total() const { return listSource + listTarget + compare; }
};

constexpr int kRounds = 5;

// Three quarters of the names on both sides (half the same, a quarter older in the target),
// a quarter only in the source and as many only in the target.
void makeFolders(int count)
{
    const qint32 older = DosFs::dateTimeToDos(QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    const qint32 newer = DosFs::dateTimeToDos(QDateTime(QDate(2020, 1, 2), QTime(12, 0)));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("FILE%1.DAT").arg(i, 6, 10, QLatin1Char('0'));
        const int kind = i % 4;
        makeFile("C:\\SRC\\" + name, {.size = 16, .time = newer});
        if (kind == 0 || kind == 1)
            makeFile("D:\\DST\\" + name, {.size = 16, .time = newer});
        else if (kind == 2)
            makeFile("D:\\DST\\" + name, {.size = 16, .time = older});
        else
            makeFile("D:\\DST\\OTHER" + name, {.size = 16, .time = newer});
    }
}

double millisecondsOf(QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

Times measure(int count)
{
    AppWindows app;
    TMainSyncForm &form = *MainSyncForm;
    // Shown, with the file panes on the page in front, as a user sees them.
    form.show();
    form.Notebook1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    makeFolders(count);
    SetFolderListDirectory(form.DirectoryListBox1, "C:\\SRC");
    SetFolderListDirectory(form.DirectoryListBox2, "D:\\DST");
    form.UseDatesAll->setChecked(true);
    form.ListUnMatchedFiles->setChecked(true);

    Times best;
    for (int round = 0; round < kRounds; ++round) {
        ClearReport();
        RunActive = true;
        QElapsedTimer timer;
        timer.start();
        form.BuildFileListing(form.DirectoryListBox1);
        best.listSource = std::min(best.listSource, millisecondsOf(timer));
        timer.restart();
        form.BuildFileListing(form.DirectoryListBox2);
        best.listTarget = std::min(best.listTarget, millisecondsOf(timer));
        timer.restart();
        CompareFileLists(&form);
        best.compare = std::min(best.compare, millisecondsOf(timer));
        RunActive = false;
        if (DeltaWorkList.rowCount() != count / 2 || form.TargetFileList->count() != count / 4)
            std::fprintf(stderr, "unexpected result for %d files\n", count);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Other sizes may be given on the command line.
    std::vector<int> counts = {5000, 10000, 20000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    std::vector<Times> times(counts.size());
    std::printf("%8s %14s %14s %14s %14s\n", "files", "list source", "list target", "compare",
                "total");
    for (size_t i = 0; i < counts.size(); ++i) {
        times[i] = measure(counts[i]);
        std::printf("%8d %11.1f ms %11.1f ms %11.1f ms %11.1f ms\n", counts[i], times[i].listSource,
                    times[i].listTarget, times[i].compare, times[i].total());
        std::fflush(stdout);
    }
    std::printf("\ngrowth when the files double (linear: about 2)\n");
    for (size_t i = 1; i < counts.size(); ++i) {
        std::printf("%5d/%-5d %11.2f    %11.2f    %11.2f    %11.2f\n", counts[i], counts[i - 1],
                    times[i].listSource / times[i - 1].listSource,
                    times[i].listTarget / times[i - 1].listTarget,
                    times[i].compare / times[i - 1].compare,
                    times[i].total() / times[i - 1].total());
    }
    return EXIT_SUCCESS;
}
