#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// Whether the target lacks room for a file: never when the free space is unknown (-1). The
// new file is written whole before it replaces an old one, so it needs room for all of it.
bool NeedsFreeSpacePrompt(qint64 size, qint64 freeSpace);
// The free space the copies into a folder decide on, measured once while the room stays
// ample: each copy then lowers the figure by at least what it can take (its size in whole
// blocks and two blocks for the folder entry and the attributes). The folder is measured
// again when the copies go to another one, after a second, and whenever a file comes within
// the margin of the figure, so every decision that a measure could turn is made on one. The
// margin covers what other programs and the file system's own bookkeeping may take meanwhile.
class FreeSpaceEstimate
{
public:
    struct Measure
    {
        // The bytes an ordinary user may still write on the folder's own file system (which
        // may be another than its drive root's); -1 when it cannot be measured.
        qint64 freeSpace = -1;
        qint64 blockSize = 0;
    };
    using Measurer = std::function<Measure(const QString &hostFolder)>;

    static constexpr qint64 margin = 1024LL * 1024 * 1024;
    static constexpr qint64 freshForMs = 1000;

    explicit FreeSpaceEstimate(Measurer measurer) : m_measurer(std::move(measurer)) {}

    // The free space to decide on for the copy of `size` bytes into a host folder at `nowMs`
    // (a steady clock); the copy is taken to follow. -1 when it cannot be measured.
    qint64 freeSpaceFor(const QString &hostFolder, qint64 size, qint64 nowMs);

private:
    Measurer m_measurer;
    QString m_folder;
    bool m_known = false;
    qint64 m_measuredAt = 0;
    qint64 m_left = 0; // the measure less what the copies since can have taken
    qint64 m_blockSize = 0;
};

// The free space for the copy of `size` bytes into a host folder, through one estimate for
// the whole run; the test hook's figure, when one is installed, as it stands at each call.
qint64 FreeSpaceForCopy(const QString &hostFolder, qint64 size);
