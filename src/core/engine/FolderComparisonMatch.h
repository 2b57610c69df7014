#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// The rules by which a source file meets its target file.

// How a source file stands to the target file it met; stamps compare as signed numbers.
enum class TargetComparison {
    TargetNewer, // nothing to do
    SameFile,    // nothing to do
    TargetOlder, // the target is updated
    SizeClash,   // same stamp, other size: reported, both left alone
};

TargetComparison CompareWithTarget(qint32 sourceStamp, qint64 sourceSize, qint32 targetStamp,
                                   qint64 targetSize);

// The three Messages lines of a size clash.
QStringList SizeClashLines(const QString &name, qint64 sourceSize, const QString &sourceFolder,
                           const QString &sourceDateTime, qint64 targetSize,
                           const QString &targetFolder, const QString &targetDateTime);

// The log's heading of a folder pair: "From: " and "  To: " with the folders in capitals,
// without a trailing backslash.
QStringList FolderHeadingLines(const QString &sourceFolder, const QString &targetFolder);

// Finds the target entries a source name meets, each looked up once. A source name meets the
// target entries of exactly its name; failing those, where the target's medium ignores case,
// the first entry still unmet whose name matches without regard to ASCII case, provided no
// source name is exactly that entry's name (so a.txt and A.TXT in the source stay two files).
// Where the medium keeps case apart, a name meets only its exact name. Met entries are taken
// with every other entry of their exact name, so a file that two masks listed twice is met
// once.
class TargetNameIndex
{
public:
    // targetNames in pane order; sourceNames every exact name of the source pane.
    TargetNameIndex(const QStringList &targetNames, const QSet<QString> &sourceNames,
                    bool targetIgnoresCase = true);

    // The positions of the entries met, first the one that decides; empty when none.
    QList<qsizetype> take(const QString &sourceName);

    bool isTaken(qsizetype position) const { return m_taken.at(size_t(position)); }
    // Takes an entry that a source item which was not compared accounts for.
    void setTaken(qsizetype position) { m_taken[size_t(position)] = true; }

private:
    struct FoldedEntries
    {
        QList<qsizetype> positions; // ascending
        qsizetype next = 0;         // before it every position is taken
    };

    QList<qsizetype> takeExact(const QString &name);

    const QStringList m_names;
    QHash<QString, QList<qsizetype>> m_exact;
    QHash<QString, FoldedEntries> m_folded;
    std::vector<bool> m_taken;
};
