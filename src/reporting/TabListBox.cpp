#include "reporting/TabListBox.h"

#include "platform/ui/widgets/SelectedRows.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint16 kTabStopUnits = 32;
constexpr int kItemHeight = 16;
// Lines are measured again on their first 254 characters, as the list box always did.
constexpr qsizetype kRemeasuredLength = 254;

// Draws a line with its TABs at the list's tab stops; every line is as wide as the list's
// extent, which gives the view its horizontal scroll range.
class TabbedLineDelegate : public QStyledItemDelegate
{
public:
    explicit TabbedLineDelegate(TTabListbox *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget *widget = item.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextOption layout;
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(m_list->TabStop());
        layout.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool selected = item.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(item.rect.adjusted(2, 0, 0, 0)), text, layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const int height = std::max(kItemHeight, QFontMetrics(option.font).height());
        return QSize(std::max<int>(1, m_list->HorizontalExtent()), height);
    }

private:
    TTabListbox *m_list;
};

} // namespace

quint16 DlgUnitsToPixels(quint16 units)
{
    const auto baseWidth = quint16(QFontMetrics(QApplication::font()).averageCharWidth());
    return quint16(quint16(units * baseWidth) >> 2);
}

TTabListbox::TTabListbox(QWidget *parent) : QListView(parent)
{
    m_tabStops[0] = DlgUnitsToPixels(kTabStopUnits);
    m_addedInFont = font();
    setItemDelegate(new TabbedLineDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
}

TTabListbox::~TTabListbox() = default;

void TTabListbox::setModel(QAbstractItemModel *newModel)
{
    // The lines given so far count; without a new model the list has nothing more to show.
    if (newModel)
        measureAddedLines();
    m_unmeasured.clear();
    for (const QMetaObject::Connection &connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    QListView::setModel(newModel);
    if (!newModel)
        return;
    // After the view's own handling, so the lines are gone when they are measured again.
    m_modelConnections.append(
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, &TTabListbox::linesRemoved));
    m_modelConnections.append(
        connect(newModel, &QAbstractItemModel::modelReset, this, &TTabListbox::measureAllLines));
    // Lines that go or move all at once count with their widths first.
    const auto measure = [this] {
        measureAddedLines();
    };
    m_modelConnections.append(
        connect(newModel, &QAbstractItemModel::modelAboutToBeReset, this, measure));
    m_modelConnections.append(
        connect(newModel, &QAbstractItemModel::layoutAboutToBeChanged, this, measure));
    m_modelConnections.append(
        connect(newModel, &QAbstractItemModel::rowsAboutToBeMoved, this, measure));
    measureAllLines();
}

QList<qsizetype> TTabListbox::selectedRows() const
{
    const QList<int> rows = SelectedRows(selectionModel());
    return QList<qsizetype>(rows.cbegin(), rows.cend());
}

QString TTabListbox::lineText(int row) const
{
    return model()
        ->data(model()->index(row, modelColumn(), rootIndex()), Qt::DisplayRole)
        .toString();
}

quint16 TTabListbox::TabbedTextWidth(const QString &text) const
{
    return tabbedTextWidth(fontMetrics(), text);
}

quint16 TTabListbox::tabbedTextWidth(const QFontMetrics &metrics, const QString &text) const
{
    const int width =
        metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, m_tabStops[0]).width();
    return quint16(std::min<long>(65535, std::lround(width * 1.4)));
}

quint16 TTabListbox::MaxWidth() const
{
    measureAddedLines();
    return m_maxWidth;
}

quint16 TTabListbox::HorizontalExtent() const
{
    measureAddedLines();
    return m_extent;
}

void TTabListbox::measureAddedLines() const
{
    if (m_unmeasured.isEmpty())
        return;
    const QList<std::pair<int, int>> ranges = std::exchange(m_unmeasured, {});
    // In the font they were added in, as if they had been measured then.
    const QFontMetrics metrics(m_addedInFont);
    auto *self = const_cast<TTabListbox *>(this);
    for (const auto &[first, last] : ranges) {
        for (int row = first; row <= last; ++row)
            self->growExtentTo(tabbedTextWidth(metrics, lineText(row)));
    }
}

void TTabListbox::GrowExtent(const QString &text)
{
    growExtentTo(TabbedTextWidth(text));
}

void TTabListbox::growExtentTo(quint16 width)
{
    if (width <= m_maxWidth)
        return;
    m_maxWidth = width;
    setHorizontalExtent(width);
}

void TTabListbox::RecalcExtent()
{
    m_unmeasured.clear();
    m_maxWidth = 0;
    if (!model())
        return;
    const int count = model()->rowCount(rootIndex());
    for (int row = 0; row < count; ++row) {
        const QString text = lineText(row);
        if (!text.isEmpty())
            GrowExtent(text.left(kRemeasuredLength));
    }
}

void TTabListbox::setHorizontalExtent(quint16 extent)
{
    m_extent = extent;
    // The rows take their width from the extent; laying them out again widens the range.
    scheduleDelayedItemsLayout();
}

void TTabListbox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    // The rows waiting to be measured move down past the new ones, which join them.
    const int added = end - start + 1;
    QList<std::pair<int, int>> ranges;
    ranges.reserve(m_unmeasured.size() + 2);
    for (const auto &[first, last] : std::as_const(m_unmeasured)) {
        if (last < start) {
            ranges.append({first, last});
        } else if (first >= start) {
            ranges.append({first + added, last + added});
        } else {
            ranges.append({first, start - 1});
            ranges.append({start + added, last + added});
        }
    }
    ranges.append({start, end});
    std::sort(ranges.begin(), ranges.end());
    m_unmeasured.clear();
    for (const auto &range : std::as_const(ranges)) {
        if (!m_unmeasured.isEmpty() && m_unmeasured.last().second + 1 >= range.first)
            m_unmeasured.last().second = std::max(m_unmeasured.last().second, range.second);
        else
            m_unmeasured.append(range);
    }
}

void TTabListbox::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // A line that goes has widened the range all the same.
    measureAddedLines();
    if (m_sizeAfterDel && parent == rootIndex()) {
        for (int row = start; row <= end; ++row)
            m_removedTexts.append(lineText(row));
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void TTabListbox::linesRemoved()
{
    const QStringList removed = std::exchange(m_removedTexts, {});
    for (const QString &text : removed) {
        if (TabbedTextWidth(text) == m_maxWidth) {
            RecalcExtent();
            return;
        }
    }
}

void TTabListbox::measureAllLines()
{
    // Lines that arrive all at once (a loaded report) or a new font can only widen the range.
    measureAddedLines();
    if (!model())
        return;
    const int count = model()->rowCount(rootIndex());
    for (int row = 0; row < count; ++row)
        GrowExtent(lineText(row));
}

bool TTabListbox::event(QEvent *event)
{
    const bool handled = QListView::event(event);
    if (event->type() == QEvent::FontChange) {
        measureAddedLines();
        m_addedInFont = font();
        measureAllLines();
    }
    return handled;
}
