#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

// The work list of the current folder pair: the source files missing in the target or newer
// than their target copy, as rows of ten text cells.

// The reason of a row; readers tell the two apart only by comparing with kNoMatch.
inline const QString kNoMatch = QStringLiteral("No Match");
inline const QString kOlderFile = QStringLiteral("Older File");

enum TDeltaColumn : int {
    dcFileName = 0,
    dcSize = 1,
    dcDateText = 2,
    dcTimeText = 3,
    dcAttr = 4,
    dcReason = 5,
    dcSourceFolder = 6,
    dcTargetFolder = 7,
    dcStamp = 8,
    dcPackedSize = 9,
};

constexpr int kDeltaColumnCount = 10;

struct TDeltaRow
{
    QString FileName;     // as listed
    QString Size;         // decimal bytes
    QString DateText;     // short date of the stamp
    QString TimeText;     // long time of the stamp
    QString Attr;         // attribute letters
    QString Reason;       // kNoMatch or kOlderFile
    QString SourceFolder; // ending in a backslash
    QString TargetFolder; // ending in a backslash
    QString Stamp;        // the DOS stamp as a signed decimal number
    QString PackedSize;   // decimal, -1 for a file on disk

    QString cell(int column) const;
    bool operator==(const TDeltaRow &) const = default;
};

enum TFileAction : qint16 {
    acSkip = 0,
    acUpdate = 1,
    acAdd = 2,
};

// Rows are numbered as in the comparison grid of the Windows version: row 0 is the header, data
// rows run from 1 to rowCount(). A cell outside the data rows reads empty, as the grid's blank row
// did.
class TDeltaWorkList
{
public:
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    const TDeltaRow &row(qsizetype row) const { return m_rows.at(size_t(row - 1)); }
    QString cell(qsizetype row, int column) const;

    // The row a pair run works on; the log writer reads its size, date and time.
    qsizetype currentRow() const { return m_currentRow; }
    void setCurrentRow(qsizetype row) { m_currentRow = row; }

    void append(TDeltaRow row) { m_rows.push_back(std::move(row)); }
    void clear();

    // The target's own name of a row where it differs from the file's name only in case (a
    // medium that ignores case); empty when the target is written under the file's name.
    QString targetName(qsizetype row) const { return m_targetNames.value(row); }
    void setTargetName(qsizetype row, const QString &name) { m_targetNames.insert(row, name); }

    bool operator==(const TDeltaWorkList &) const = default;

private:
    std::vector<TDeltaRow> m_rows;
    QHash<qsizetype, QString> m_targetNames;
    qsizetype m_currentRow = 1;
};

// The decision for a row's reason: adding missing files and updating older ones are separate
// choices.
TFileAction FileActionFor(const QString &reason, bool addFiles, bool updateFiles);
