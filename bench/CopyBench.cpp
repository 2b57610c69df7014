// Copies one large file with the program's copy routine and with cp, in the same run, and
// prints the times and their ratio. Usage: bench_CopyBench [MiB] (1024 by default).
#include "support/ScopedHook.h"
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "core/engine/FileCopyFaults.h"
#include "engine/FileCopy.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosTime.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kRounds = 5;
constexpr qint64 kMiB = 1024 * 1024;

// Fills the file from a generator with a fixed seed, so runs of the same size copy the same bytes.
// Returns false when the file cannot be opened or a write comes up short.
bool writeSource(const QString &hostPath, qint64 size)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk(8 * kMiB, Qt::Uninitialized);
    quint32 state = 12345;
    for (qint64 written = 0; written < size; written += chunk.size()) {
        for (char &c : chunk) {
            // The unsigned product wraps at 32 bits, which the generator relies on. The byte is
            // taken from the top of the state because the low bits of such a generator repeat
            // after short periods.
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        // The last piece is cut to what is left: a size of 9 MiB is written as 8 MiB and then 1
        // MiB.
        const qint64 piece = std::min<qint64>(chunk.size(), size - written);
        if (file.write(chunk.constData(), piece) != piece)
            return false;
    }
    return true;
}

// Each copy starts with no dirty pages of the one before, which would otherwise slow it.
double secondsOf(const std::function<bool()> &run)
{
    ::sync();
    // The clock starts only after the flush above, so writing back older pages is not counted.
    QElapsedTimer clock;
    clock.start();
    // A real time is never negative, so -1 can stand for a failed copy.
    if (!run())
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object is built, as Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    // A size of 0 or less, which is also what text that is no number turns into, is raised to 1
    // MiB.
    const qint64 size = std::max<qint64>(1, mib) * kMiB;

    AppWindows app;
    MainSyncForm->UseLogFileCheck->setChecked(false);
    TargetFreeSpace = -1;
    const QString sourceHost = app.drives().hostPath("C:\\BENCH\\BIG.BIN");
    QDir().mkpath(app.drives().hostPath("C:\\BENCH"));
    QDir().mkpath(app.drives().hostPath("D:\\OURS"));
    QDir().mkpath(app.drives().hostPath("D:\\CP"));
    if (!writeSource(sourceHost, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sourceHost));
        return 1;
    }
    // Read after the source is written, since writing changes the file's time.
    const qint32 stamp = DosFs::fileAge("C:\\BENCH\\BIG.BIN");
    const QString cpTarget = app.drives().hostPath("D:\\CP\\BIG.BIN");

    const auto copyOurs = [&](bool bufferOnly) {
        FileCopyFaults::Faults faults;
        faults.bufferOnly = bufferOnly;
        // A named local lives until the lambda returns; an unnamed temporary would be gone before
        // the copy starts.
        const ScopedHook path(FileCopyFaults::install, faults);
        return CopyFileToTarget("BIG.BIN", "C:\\BENCH", "D:\\OURS", size, stamp, DosFs::faArchive)
               == cpOk;
    };
    // Higher than any time measured, so the first round replaces it.
    double ours = 1e30;
    double buffered = 1e30;
    double cp = 1e30;
    // Best of a few rounds, the three copies taking turns so that each meets the same cache.
    for (int round = 0; round < kRounds; ++round) {
        // Removed before secondsOf is called, so the deletion stays outside the timed part.
        QFile::remove(app.drives().hostPath("D:\\OURS\\BIG.BIN"));
        const double oursNow = secondsOf([&] { return copyOurs(false); });
        QFile::remove(app.drives().hostPath("D:\\OURS\\BIG.BIN"));
        const double bufferedNow = secondsOf([&] { return copyOurs(true); });
        QFile::remove(cpTarget);
        const double cpNow = secondsOf([&] {
            // Waits for the process to end, so the time includes starting it. A cp that cannot be
            // started gives a negative code and counts as a failed copy.
            return QProcess::execute("cp", {"-a", sourceHost, cpTarget}) == 0;
        });
        // Checked before the minimums are taken, as a -1 would win each of them.
        if (oursNow < 0 || bufferedNow < 0 || cpNow < 0) {
            std::fprintf(stderr, "a copy failed\n");
            return 1;
        }
        ours = std::min(ours, oursNow);
        buffered = std::min(buffered, bufferedNow);
        cp = std::min(cp, cpNow);
    }

    const double megabytes = double(size) / double(kMiB);
    std::printf("file            %lld MiB\n", static_cast<long long>(mib));
    std::printf("CopyFileToTarget %8.3f s  %8.0f MiB/s\n", ours, megabytes / ours);
    std::printf("  through buffer %8.3f s  %8.0f MiB/s\n", buffered, megabytes / buffered);
    std::printf("cp -a            %8.3f s  %8.0f MiB/s\n", cp, megabytes / cp);
    // Below 1 means faster than cp: 2 s against 4 s prints 0.50.
    std::printf("ratio (ours / cp) %.2f, through the buffer %.2f\n", ours / cp, buffered / cp);
    return 0;
}
