#include "batch/BatchItems.h"

#include "batch/BatchGrid.h"
#include "core/compression/PasswordScramble.h"
#include "engine/MessagePrompt.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/OptionControls.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/ui/widgets/Tag.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

const QString kTrue = QStringLiteral("-1");

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

bool isDigits(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void forEachEntryOfColumn(int column, const std::function<void(const TOptionEntry &)> &action)
{
    for (const TOptionEntry &entry : kOptionTable) {
        if (entry.batchColumn == column)
            action(entry);
    }
}

const TOptionEntry &entryOfColumn(int column)
{
    for (const TOptionEntry &entry : kOptionTable) {
        if (entry.batchColumn == column)
            return entry;
    }
    throw std::logic_error("no option in batch column");
}

bool holdsFlag(TOptionKind kind)
{
    return kind == TOptionKind::Check;
}

bool holdsNumber(TOptionKind kind)
{
    return kind == TOptionKind::Index || kind == TOptionKind::TagValue;
}

// The cell of a plain column, written from its control.
QString cellOfControl(const TOptionEntry &entry, const TMainSyncForm &form)
{
    const QVariant value = ReadOptionControl(entry, form);
    if (holdsFlag(entry.kind))
        return value.toBool() ? kTrue : QString();
    if (holdsNumber(entry.kind))
        return QString::number(value.toInt());
    return value.toString();
}

// A plain column applied to its control; an empty number cell takes the loader's default.
void applyCell(const TOptionEntry &entry, TMainSyncForm &form, const QString &cell)
{
    if (holdsFlag(entry.kind)) {
        SetOptionControl(entry, form, cell == kTrue);
        return;
    }
    if (holdsNumber(entry.kind)) {
        SetOptionControl(entry, form, cell.isEmpty() ? OptionDefault(entry) : QVariant(cell.toInt()));
        return;
    }
    // An empty count is no limit the filters could read: it takes the loader's default.
    const bool count = entry.kind == TOptionKind::DaysText || entry.kind == TOptionKind::SizeText;
    SetOptionControl(entry, form, count && cell.isEmpty() ? OptionDefault(entry) : QVariant(cell));
}

void applyColumn(int column, TMainSyncForm &form, const TBatchRow &row)
{
    applyCell(entryOfColumn(column), form, row[column]);
}

QString passwordCell(const TMainSyncForm &form, QString *marker)
{
    const TStoredPassword stored = StoredPasswordOf(ScramblePasswordText(form.PassWordName->text()));
    *marker = stored.Escaped ? QString::fromLatin1(kEscapedPasswordMarker) : QString();
    return QString::fromLatin1(stored.Text);
}

bool passwordOfRow(const TBatchRow &row, QByteArray *scrambled)
{
    return ScrambledPasswordOf(
        {row[kPasswordColumn].toLatin1(),
         row[kPasswordMarkerColumn] == QString::fromLatin1(kEscapedPasswordMarker)},
        scrambled);
}

void applyAttributes(TMainSyncForm &form, const TBatchRow &row)
{
    const int mask = row[4].isEmpty() ? 0 : row[4].toInt();
    forEachEntryOfColumn(4, [&](const TOptionEntry &entry) {
        SetOptionControl(entry, form, (mask & entry.batchValue) != 0);
    });
}

void applyDateMode(TMainSyncForm &form, const TBatchRow &row)
{
    if (row[5].isEmpty())
        return;
    const int mode = row[5].toInt();
    forEachEntryOfColumn(5, [&](const TOptionEntry &entry) {
        if (entry.batchValue == mode)
            SetOptionControl(entry, form, true);
    });
    if (mode == 1) {
        applyColumn(6, form, row);
        applyColumn(7, form, row);
    } else if (mode == 2) {
        applyColumn(8, form, row);
    }
}

// Delete Unmatched under the -2 marker, so that no Replicate Notice waits for an answer;
// Replicate Folders holds only together with it, as in the settings file.
void applyDeletion(TMainSyncForm &form, const TBatchRow &row)
{
    const int delay = Tag(form.DeleteUnmatched);
    SetTag(form.DeleteUnmatched, -2);
    applyColumn(27, form, row);
    SetOptionControl(entryOfColumn(25), form, row[27] == kTrue && row[25] == kTrue);
    SetTag(form.DeleteUnmatched, delay);
}

} // namespace

QString WithExtension(const QString &text, const QString &extension)
{
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && text.indexOf(QLatin1Char(':'), dot) < 0
        && text.indexOf(QLatin1Char('\\'), dot) < 0)
        return text.left(dot) + extension;
    return text + extension;
}

std::optional<int> UnappliableBatchColumn(const TBatchRow &row)
{
    for (int column : {4, 5, 26, 28, 29}) {
        if (!row[column].isEmpty() && !isWholeNumber(row[column]))
            return column;
    }
    if (row[5] == QLatin1String("2") && !isDigits(row[8]))
        return 8;
    for (int column : {15, 16}) {
        if (!isDigits(row[column]))
            return column;
    }
    QByteArray scrambled;
    if (!passwordOfRow(row, &scrambled))
        return kPasswordColumn;
    return std::nullopt;
}

void UpdateBatchItemClick()
{
    TMainSyncForm &form = *MainSyncForm;
    form.UpdateBatchItem->setEnabled(false);
    QTableWidget *grid = form.BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    if (selected < 1)
        return;
    TBatchRow row = GridRow(grid, selected);
    row[1] = form.BatchSDirectoryList->directory();
    row[3] = form.BatchTDirectoryList->directory();
    int mask = 0;
    QString mode;
    for (const TOptionEntry &entry : kOptionTable) {
        const int column = entry.batchColumn;
        if (column == 4) {
            if (ReadOptionControl(entry, form).toBool())
                mask += entry.batchValue;
        } else if (column == 5) {
            if (ReadOptionControl(entry, form).toBool())
                mode = QString::number(entry.batchValue);
        } else if (column == kPasswordColumn) {
            row[column] = passwordCell(form, &row[kPasswordMarkerColumn]);
        } else if (column >= 0 && column != 6 && column != 7 && column != 8) {
            row[column] = cellOfControl(entry, form);
        }
    }
    row[4] = QString::number(mask);
    row[5] = mode;
    // The dates and the days back are kept only in the mode that uses them.
    if (mode == QLatin1String("1")) {
        row[6] = cellOfControl(entryOfColumn(6), form);
        row[7] = cellOfControl(entryOfColumn(7), form);
    } else if (mode == QLatin1String("2")) {
        row[8] = cellOfControl(entryOfColumn(8), form);
    }
    row[22] = WithExtension(row[22], QStringLiteral(".Log"));
    row[23] = row[20];
    SetGridRow(grid, selected, row);
    grid->viewport()->update();
}

bool LoadBatchRowSettings(QTableWidget *grid, int rowNumber)
{
    TMainSyncForm &form = *MainSyncForm;
    const TBatchRow row = GridRow(grid, rowNumber);
    if (const std::optional<int> column = UnappliableBatchColumn(row)) {
        ShowErrorMessage(QStringLiteral("%1item %2, column %3: \"%4\"")
                             .arg(QStringLiteral("Batch Item Not Applied:"), -26)
                             .arg(rowNumber)
                             .arg(*column)
                             .arg(*column == kPasswordColumn ? QStringLiteral("...") : row[*column]),
                         ecMessage);
        return false;
    }
    applyAttributes(form, row);
    applyDateMode(form, row);
    applyColumn(13, form, row);
    applyColumn(14, form, row);
    form.UpdateExcludeList(form.ExcludeString);
    applyColumn(15, form, row);
    applyColumn(16, form, row);
    const TOptionEntry &logName = entryOfColumn(22);
    SetOptionControl(logName, form, row[22].isEmpty() ? OptionDefault(logName) : row[22]);
    // Column 23 is a second copy of column 20, which decides.
    applyCell(entryOfColumn(20), form, row[23]);
    for (int column : {9, 11, 12, 17, 19, 20})
        applyColumn(column, form, row);
    applyDeletion(form, row);
    applyColumn(26, form, row);
    // A stored delay below 0 is applied as 0: the no-notice marker must never stay behind to
    // skip the Replicate Notice of a later switch-on.
    SetTag(form.DeleteUnmatched, std::max(0, Tag(form.DeleteUnmatched)));
    applyColumn(10, form, row);
    // An empty index cell leaves its radio group as it is.
    for (int column : {28, 29}) {
        if (!row[column].isEmpty())
            applyColumn(column, form, row);
    }
    QByteArray scrambled;
    if (!row[kPasswordColumn].isEmpty() && passwordOfRow(row, &scrambled))
        form.PassWordName->setText(UnscramblePasswordText(scrambled));
    return true;
}
