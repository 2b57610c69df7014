/*
 * Receives the items of a run and keeps each page's lines, item count and size total together.
 * addItem sends messages to addMessage, drops what takesItems declines, lets a removal reason
 * strike a line from the UnMatched page, and inserts the rest at the place insertPosition gives.
 * Views follow the lines through the page models, while totalsChanged tells listeners that a count
 * or total was set anew.
 */
#include "core/reporting/ReportPages.h"

#include "core/reporting/ReportLineFields.h"
#include "core/reporting/SizeTotals.h"

#include <cmath>

namespace {

bool isValidPage(int page)
{
    return page >= 0 && page < kReportPageCount;
}

qint64 sizeValue(const QString &size)
{
    bool ok = false;
    // Blanks around the figure are accepted, but text that is no plain integer counts as 0: " 1204
    // " gives 1204 and "1,204" gives 0.
    const qint64 value = size.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

bool isRemovalReason(const QString &reason)
{
    return reason.startsWith(QLatin1Char('D'));
}

} // namespace

ReportPages::ReportPages(QObject *parent) : QObject(parent)
{
    for (int page = 0; page < kReportPageCount; ++page)
        m_models[page] = new ReportPageModel(page, this);
}

ReportPageModel *ReportPages::model(int page) const
{
    // An unknown page number gives the Added page, so callers always get a model; the counts and
    // totals answer 0 for such a number instead.
    return isValidPage(page) ? m_models[page] : m_models[rpAdded];
}

qint64 ReportPages::itemCount(int page) const
{
    return isValidPage(page) ? m_itemCounts[page] : 0;
}

qint64 ReportPages::sizeTotal(int page) const
{
    return isValidPage(page) ? m_sizeTotals[page] : 0;
}

void ReportPages::setItemCount(int page, qint64 count)
{
    if (!isValidPage(page))
        return;
    m_itemCounts[page] = count;
    emit totalsChanged(page);
}

void ReportPages::setSizeTotal(int page, qint64 total)
{
    if (!isValidPage(page))
        return;
    m_sizeTotals[page] = total;
    emit totalsChanged(page);
}

bool ReportPages::archiveState(int page) const
{
    return isValidPage(page) && m_archiveStates[page];
}

void ReportPages::setArchiveState(int page, bool archived)
{
    if (!isValidPage(page) || m_archiveStates[page] == archived)
        return;
    m_archiveStates[page] = archived;
    emit archiveStateChanged(page);
}

QString ReportPages::buildLineText(const QString &name, const QString &folder, const QString &size,
                                   const QString &date, const QString &reason, int page)
{
    return BuildReportLineText(name, folder, size, date, reason, page);
}

void ReportPages::addItem(const QString &name, const QString &folder, const QString &size,
                          const QString &date, const QString &reason, int page,
                          const ReportConditions &conditions)
{
    if (!isValidPage(page))
        page = rpAdded;
    // Messages skip the run conditions, and only the reason is used of all the values passed in.
    if (page == rpMessages) {
        addMessage(reason);
        return;
    }
    if (!takesItems(page, conditions))
        return;

    // With compression on, UnMatched lines are listed with folded letters; the text used to strike
    // one is folded in the same way.
    const bool folded = page == rpUnMatched && conditions.useCompression;
    TReportLine line;
    line.Name = name;
    line.Folder = folder;
    line.Size = sizeValue(size);
    line.Date = date;
    line.Reason = reason;
    line.IsFolder = date.contains(QStringLiteral("---"));

    // On the UnMatched page a reason starting with "D" takes a line away instead of adding one.
    if (page == rpUnMatched && isRemovalReason(reason)) {
        // Found by its text when no line has these values.
        line.Text = buildLineText(name, folder, size, date, reason, page);
        if (folded)
            line.Text = ReportPageModel::foldAsciiCase(line.Text);
        strikeUnMatched(line);
        refreshItemCount(page);
        return;
    }
    // Call this once per inserted line: for a file on the UnMatched page it also moves the insert
    // index on.
    const qsizetype position = insertPosition(page, line);
    const qint64 lineSize = line.Size;
    // The text is made again from the values whenever it is shown or saved.
    m_models[page]->insertLineFromValues(position, line, size, folded);
    m_sizeTotals[page] = SizeTotalPlus(m_sizeTotals[page], lineSize);
    refreshItemCount(page);
}

bool ReportPages::takesItems(int page, const ReportConditions &conditions)
{
    if (!isValidPage(page))
        page = rpAdded;
    if (page == rpMessages)
        return true;
    if (!conditions.runActive || !conditions.useReportForm)
        return false;
    return page != rpUnMatched || conditions.listUnMatchedFiles;
}

void ReportPages::addMessage(const QString &text)
{
    ReportPageModel *messages = m_models[rpMessages];
    TReportLine line;
    line.Text = buildLineText({}, {}, {}, {}, text, rpMessages);
    line.Reason = text;
    // A message already listed is dropped, with ASCII case ignored, so "Disk full" followed by
    // "DISK FULL" leaves one line and a count of one.
    if (messages->containsTextIgnoringCase(line.Text))
        return;
    // A text starting with "-" is listed but not counted, so the item count of this page can be
    // lower than its number of lines. That is why refreshItemCount is not used here.
    const bool counted = !text.startsWith(QLatin1Char('-'));
    messages->insertLine(-1, line);
    if (counted) {
        ++m_itemCounts[rpMessages];
        emit totalsChanged(rpMessages);
    }
}

void ReportPages::strikeUnMatched(const TReportLine &line)
{
    ReportPageModel *unmatched = m_models[rpUnMatched];
    const qsizetype row = unmatched->findLine(line);
    if (row >= 0)
        unmatched->removeLine(row);
    // The total is lowered whether or not the line was there.
    m_sizeTotals[rpUnMatched] = SizeTotalMinus(m_sizeTotals[rpUnMatched], line.Size);
}

qsizetype ReportPages::insertPosition(int page, const TReportLine &line)
{
    const qsizetype count = m_models[page]->lineCount();
    if (line.IsFolder) {
        // Folder lines go to the middle, halves rounded to even, so they land where users saw them.
        return qsizetype(std::nearbyint(double(count) / 2.0));
    }
    // On the other pages a new file line goes to the top, so the latest comes first.
    if (page != rpUnMatched)
        return 0;
    // The index moves on even when the position is then held back. With 3 lines and an index of 5,
    // the line goes to position 2, just before the last one, and the index becomes 6.
    qsizetype position = m_unMatchedInsertIndex++;
    if (position > count - 1)
        position = count - 1;
    return position; // -1 appends to an empty page
}

void ReportPages::refreshItemCount(int page)
{
    m_itemCounts[page] = m_models[page]->lineCount();
    emit totalsChanged(page);
}

void ReportPages::clear()
{
    static const int kOrder[] = {rpExcluded, rpMessages, rpUnMatched,
                                 rpUpdated,  rpAdded,    rpDeletions};
    for (int page : kOrder)
        m_models[page]->clear();
    // All pages are emptied before the first totalsChanged goes out, so a listener finds no old
    // lines on any page. Archive states and the UnMatched insert index keep their values.
    for (int page : kOrder) {
        m_itemCounts[page] = 0;
        m_sizeTotals[page] = 0;
        emit totalsChanged(page);
    }
}
