/*
 * Presents the group's direct radio button children as one numbered choice. collectItems finds,
 * sorts and connects them; the index, count and item calls run it first, so they need not wait for
 * the timer that childEvent starts. Qt's exclusive buttons uncheck each other, and onItemToggled
 * turns the two toggles of a change into one signal.
 */
#include "platform/ui/widgets/RadioGroup.h"

#include <QChildEvent>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace {

// Numbers are compared by value, so "radio_10" comes after "radio_9", which text order would
// reverse. A name without a number counts as 0.
int itemNumber(const QRadioButton *button)
{
    const QString name = button->objectName();
    const int underscore = name.lastIndexOf(QLatin1Char('_'));
    bool ok = false;
    const int number = name.mid(underscore + 1).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent) {}

int TRadioGroup::itemIndex() const
{
    const_cast<TRadioGroup *>(this)->collectItems();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isChecked())
            return i;
    }
    return -1;
}

void TRadioGroup::setItemIndex(int index)
{
    collectItems();
    if (index < 0 || index >= m_items.size()) {
        for (QRadioButton *button : m_items) {
            // An exclusive button cannot be unchecked by itself, so exclusivity is lifted for the
            // moment of the change.
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
        // onItemToggled ignores unchecking, so clearing the choice has to emit its own signal.
        if (m_lastIndex != -1) {
            m_lastIndex = -1;
            emit itemIndexChanged(-1);
        }
        return;
    }
    m_items[index]->setChecked(true);
}

int TRadioGroup::count() const
{
    const_cast<TRadioGroup *>(this)->collectItems();
    return int(m_items.size());
}

QRadioButton *TRadioGroup::item(int index) const
{
    const_cast<TRadioGroup *>(this)->collectItems();
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void TRadioGroup::childEvent(QChildEvent *event)
{
    QGroupBox::childEvent(event);
    // At ChildAdded the child may still be under construction and unnamed; the zero timer puts the
    // collecting off until control returns to the event loop.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        QTimer::singleShot(0, this, [this] { collectItems(); });
}

void TRadioGroup::collectItems()
{
    QList<QRadioButton *> found = findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    // The stable sort leaves buttons with equal numbers in child order.
    std::stable_sort(found.begin(), found.end(), [](const QRadioButton *a, const QRadioButton *b) {
        return itemNumber(a) < itemNumber(b);
    });
    if (found == m_items)
        return;
    for (QRadioButton *button : m_items)
        disconnect(button, nullptr, this, nullptr);
    m_items = found;
    for (QRadioButton *button : m_items)
        connect(button, &QRadioButton::toggled, this, &TRadioGroup::onItemToggled);
    m_lastIndex = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isChecked())
            m_lastIndex = i;
    }
}

void TRadioGroup::onItemToggled(bool checked)
{
    if (!checked)
        return;
    const int index = itemIndex();
    if (index == m_lastIndex)
        return;
    m_lastIndex = index;
    emit itemIndexChanged(index);
}
