/*
 * Carries settings between the main form's controls and the cells of a batch row, with
 * kOptionTable telling which control belongs to which column. Several options share column 4,
 * which holds the sum of the ticked ones' values, and column 5, which holds the value of the
 * chosen date mode. Plain columns are converted by BatchCellOfValue and BatchValueOfCell.
 * UpdateBatchItemClick gathers the controls into the selected row; LoadBatchRowSettings checks a
 * whole row before it applies it, in an order where some cells decide whether others count.
 */
#include "batch/BatchItems.h"

#include "batch/BatchGrid.h"
#include "core/batch/BatchItemCells.h"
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

// Needed for columns that several options share; entryOfColumn would give just the first of them.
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
    // Depends only on the table and the column asked for, not on the contents of a row.
    throw std::logic_error("no option in batch column");
}

// The cell of a plain column, written from its control.
QString cellOfControl(const TOptionEntry &entry, const TMainSyncForm &form)
{
    return BatchCellOfValue(entry, ReadOptionControl(entry, form));
}

// A plain column applied to its control.
void applyCell(const TOptionEntry &entry, TMainSyncForm &form, const QString &cell)
{
    SetOptionControl(entry, form, BatchValueOfCell(entry, cell));
}

void applyColumn(int column, TMainSyncForm &form, const TBatchRow &row)
{
    applyCell(entryOfColumn(column), form, row[column]);
}

QString passwordCell(const TMainSyncForm &form, QString *marker)
{
    // The marker cell is written for unescaped text too, as an empty string. A marker left from an
    // earlier password would otherwise be read together with the new text.
    const TStoredPassword stored =
        StoredPasswordOf(ScramblePasswordText(form.PassWordName->text()));
    *marker = stored.Escaped ? QString::fromLatin1(kEscapedPasswordMarker) : QString();
    return QString::fromLatin1(stored.Text);
}

void applyAttributes(TMainSyncForm &form, const TBatchRow &row)
{
    // Each option's value is tested as a bit of the sum: 5 ticks the options with values 1 and 4
    // and unticks the rest of the column. An empty cell counts as 0 and unticks them all.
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
    // Only the cells of the row's own mode are read: columns 6 and 7 for mode 1, column 8 for mode
    // 2. Text left in the others has no effect.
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
    // The control's tag holds the delay, so it is saved before the marker takes its place and put
    // back once both controls are set.
    const int delay = Tag(form.DeleteUnmatched);
    SetTag(form.DeleteUnmatched, -2);
    applyColumn(27, form, row);
    SetOptionControl(entryOfColumn(25), form, row[27] == kBatchTrue && row[25] == kBatchTrue);
    SetTag(form.DeleteUnmatched, delay);
}

} // namespace

void UpdateBatchItemClick()
{
    TMainSyncForm &form = *MainSyncForm;
    form.UpdateBatchItem->setEnabled(false);
    QTableWidget *grid = form.BuildBatchGrid;
    const int selected = GridSelectedRow(grid);
    if (selected < 1)
        return;
    // Starting from the stored cells keeps what is not written below: the number in column 0, and
    // columns 6 to 8 when the chosen date mode does not use them.
    TBatchRow row = GridRow(grid, selected);
    row[1] = form.BatchSDirectoryList->directory();
    row[3] = form.BatchTDirectoryList->directory();
    // Adds up the ticked options' values: 1 and 4 ticked are stored as "5", which applyAttributes
    // takes apart again.
    int mask = 0;
    // Stays empty when no date option is on; applyDateMode then leaves the date options unchanged.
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
    // Must follow the loop, which gives column 20 its new value.
    row[23] = row[20];
    SetGridRow(grid, selected, row);
    grid->viewport()->update();
}

bool LoadBatchRowSettings(QTableWidget *grid, int rowNumber)
{
    TMainSyncForm &form = *MainSyncForm;
    const TBatchRow row = GridRow(grid, rowNumber);
    // Checked before the first control is touched, so a row with an unusable cell changes no
    // setting and gives false.
    if (const std::optional<int> column = UnappliableBatchColumn(row)) {
        // The negative width pads the title on the right to 26 characters. It has 23, so three
        // spaces separate it from the item number. For the password column only dots are shown,
        // never the cell's text.
        ShowErrorMessage(
            QStringLiteral("%1item %2, column %3: \"%4\"")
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
    // An empty name cell selects the option's default instead of clearing the name.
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
    // With an empty password cell, or one that cannot be read back, the password box keeps its
    // present text. Otherwise this reverses passwordCell, using the marker cell stored beside the
    // text.
    if (!row[kPasswordColumn].isEmpty() && ScrambledPasswordOfRow(row, &scrambled))
        form.PassWordName->setText(UnscramblePasswordText(scrambled));
    return true;
}
