#pragma once

#include <QGroupBox>

class QRadioButton;

// A group box of exclusive radio buttons addressed by item index, -1 when none is chosen.
// Its items are the QRadioButton children in the order of their object names' numeric suffix;
// they are collected on first use and again whenever children come or go.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QRadioButton *item(int index) const;

signals:
    // Emitted whenever the chosen item changes, by the user or by code.
    void itemIndexChanged(int index);

protected:
    void childEvent(QChildEvent *event) override;

private:
    void collectItems();
    void onItemToggled(bool checked);

    QList<QRadioButton *> m_items;
    int m_lastIndex = -1;
};
