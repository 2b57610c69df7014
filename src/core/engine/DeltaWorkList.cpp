/*
 * Reads work list cells by grid position, empties the list for reuse, and turns a row's reason
 * into the action for its file.
 */
#include "core/engine/DeltaWorkList.h"

QString TDeltaRow::cell(int column) const
{
    switch (column) {
    case dcFileName:
        return FileName;
    case dcSize:
        return Size;
    case dcDateText:
        return DateText;
    case dcTimeText:
        return TimeText;
    case dcAttr:
        return Attr;
    case dcReason:
        return Reason;
    case dcSourceFolder:
        return SourceFolder;
    case dcTargetFolder:
        return TargetFolder;
    case dcStamp:
        return Stamp;
    case dcPackedSize:
        return PackedSize;
    default:
        return {};
    }
}

QString TDeltaWorkList::cell(qsizetype row, int column) const
{
    // Row 0 must stop here: row() subtracts one, and at() would throw on the result.
    if (row < 1 || row > rowCount())
        return {};
    return this->row(row).cell(column);
}

void TDeltaWorkList::clear()
{
    m_rows.clear();
    // These names are keyed by row number, so leftovers would attach to the next list's rows.
    m_targetNames.clear();
    m_currentRow = 1;
}

TFileAction FileActionFor(const QString &reason, bool addFiles, bool updateFiles)
{
    // Any text but kNoMatch, even an empty one, counts as an older file.
    const bool missing = reason == kNoMatch;
    if (addFiles && missing)
        return acAdd;
    if (updateFiles && !missing)
        return acUpdate;
    return acSkip;
}
