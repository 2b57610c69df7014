#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One folder pair of a run, or the marker that ends a batch item's pairs.
struct TFolderPair
{
    QString Source;
    QString Target;
    int BatchRow = 0; // the run-grid row of the batch item it belongs to; 0 in a single run

    bool isEndOfItem() const;
    bool operator==(const TFolderPair &) const = default;
};

// The folder pairs of one run, in the order they run.
class TFolderQueue
{
public:
    void append(const QString &source, const QString &target);
    void appendEndOfItem(int batchRow = 0);
    // The entries from index first on belong to the batch item of the row.
    void setBatchRow(qsizetype first, int batchRow);
    TFolderPair takeFirst();
    const TFolderPair &first() const { return m_pairs.first(); }
    bool isEmpty() const { return m_pairs.isEmpty(); }
    qsizetype size() const { return m_pairs.size(); }
    void clear() { m_pairs.clear(); }
    const QList<TFolderPair> &pairs() const { return m_pairs; }
    bool operator==(const TFolderQueue &) const = default;

    static const QString kEndOfItem;

private:
    QList<TFolderPair> m_pairs;
};

// The run's own queue is FolderQueue (core/engine/EngineState.h).

// What the folder walk asks of the program around it.
struct TFolderWalk
{
    // Polled before each sub-folder is entered; true ends the walk.
    std::function<bool()> stopRequested;
    // Told the message for a sub-folder passed over because it is the target itself.
    std::function<void(const QString &message)> targetSkipped;
    // Called for each sub-folder queued.
    std::function<void()> folderQueued;
};

// Queues the pair and, depth first, every sub-folder pair below it; returns the number of
// sub-folders queued, or -1 when the stop poll ended the walk (the pairs queued so far stay).
int AddSubFolderPairs(const QString &source, const QString &target, const TFolderWalk &walk);
