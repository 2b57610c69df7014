#pragma once

#include <QFont>
#include <QListView>
#include <QString>
#include <QtGlobal>

#include <array>

class QAbstractItemModel;
class QFontMetrics;

// Tab stops in pixels for a distance in dialog units: the units are quarters of the system
// font's average character width, in 16-bit arithmetic.
quint16 DlgUnitsToPixels(quint16 units);

// The program's own list box for TAB-separated lines: TAB characters go to fixed tab stops,
// and the horizontal scroll range stays as wide as the widest line the list has been given,
// so that every column can be scrolled into view. Lines come from its model; added lines are
// measured when the extent is needed (the list lays itself out, a line goes, the extent is
// asked for), so a list nobody looks at makes no text and measures nothing.
class TTabListbox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(bool SizeAfterDel READ sizeAfterDel WRITE setSizeAfterDel)

public:
    explicit TTabListbox(QWidget *parent = nullptr);
    ~TTabListbox() override;

    // Measure the lines again when the widest line is deleted.
    bool sizeAfterDel() const { return m_sizeAfterDel; }
    void setSizeAfterDel(bool on) { m_sizeAfterDel = on; }

    quint16 MaxWidth() const;
    // The horizontal scroll extent last set, in pixels.
    quint16 HorizontalExtent() const;
    int TabCount() const { return int(m_tabStops.size()); }
    quint16 TabStop() const { return m_tabStops[0]; }

    // The width of a line as the list shows it, with a margin of 40 percent.
    quint16 TabbedTextWidth(const QString &text) const;
    void GrowExtent(const QString &text);
    void RecalcExtent();

    // The selected rows in list order.
    QList<qsizetype> selectedRows() const;

    void setModel(QAbstractItemModel *model) override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    bool event(QEvent *event) override;

private:
    QString lineText(int row) const;
    void setHorizontalExtent(quint16 extent);
    void linesRemoved();
    void measureAllLines();
    // Measures the lines added since the last measuring.
    void measureAddedLines() const;
    quint16 tabbedTextWidth(const QFontMetrics &metrics, const QString &text) const;
    void growExtentTo(quint16 width);

    quint16 m_maxWidth = 0;
    quint16 m_extent = 0;
    std::array<quint16, 1> m_tabStops{};
    bool m_sizeAfterDel = true;
    QStringList m_removedTexts;
    // The rows added and not yet measured, as ranges [first, last] of the current rows.
    mutable QList<std::pair<int, int>> m_unmeasured;
    QFont m_addedInFont; // the font of the lines not yet measured
    QList<QMetaObject::Connection> m_modelConnections;
};
