/*
 * Moves option values between the main window's widgets and QVariants. An entry's place in
 * kOptionTable picks the widget getter from kOptionControls, and the entry's kind decides which
 * class the pointer is cast to and which property is read or written. ReadSyncOptions repeats that
 * read over the whole table and lets each entry's store function put its value into the snapshot.
 */
#include "mainwindow/OptionControls.h"

#include "platform/ui/widgets/RadioGroup.h"
#include "platform/ui/widgets/Tag.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace {

// The file may turn a mode off; an exclusive radio button unchecks only with exclusivity off.
void setButtonChecked(QAbstractButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    if (checked || !button->autoExclusive()) {
        button->setChecked(checked);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    // Exclusivity returns only after the uncheck, so the group may be left with no button checked
    // until another one is set.
    button->setAutoExclusive(true);
}

} // namespace

QObject *OptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form)
{
    // The distance from the table's start is the index: the third entry gives 2. The reference
    // must therefore point into kOptionTable itself; a copy of an entry would give a meaningless
    // index.
    return kOptionControls[std::size_t(&entry - kOptionTable.data())](form);
}

QVariant ReadOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form)
{
    QObject *control = OptionControl(entry, form);
    // The casts are unchecked, so an entry's kind must match the real class of its control.
    switch (entry.kind) {
    case TOptionKind::Check:
        return static_cast<QAbstractButton *>(control)->isChecked();
    case TOptionKind::Mark:
        return static_cast<QAction *>(control)->isChecked();
    case TOptionKind::Text:
    case TOptionKind::DaysText:
    case TOptionKind::SizeText:
    case TOptionKind::Date:
        return static_cast<QLineEdit *>(control)->text();
    case TOptionKind::ComboText:
        return static_cast<QComboBox *>(control)->currentText();
    case TOptionKind::Index:
        return static_cast<TRadioGroup *>(control)->itemIndex();
    case TOptionKind::TabIndex:
        return static_cast<QTabBar *>(control)->currentIndex();
    case TOptionKind::TagValue:
        return Tag(control);
    case TOptionKind::Enabled: {
        // The button's own state, whatever its group's.
        const auto *widget = static_cast<QWidget *>(control);
        // With the group box disabled and the button itself enabled, isEnabled would give false,
        // while this gives true.
        return widget->parentWidget() ? widget->isEnabledTo(widget->parentWidget())
                                      : widget->isEnabled();
    }
    }
    return {};
}

void SetOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form,
                      const QVariant &value)
{
    QObject *control = OptionControl(entry, form);
    switch (entry.kind) {
    case TOptionKind::Check:
        setButtonChecked(static_cast<QAbstractButton *>(control), value.toBool());
        return;
    case TOptionKind::Mark:
        static_cast<QAction *>(control)->setChecked(value.toBool());
        return;
    case TOptionKind::Text:
    case TOptionKind::DaysText:
    case TOptionKind::SizeText:
    case TOptionKind::Date:
        static_cast<QLineEdit *>(control)->setText(value.toString());
        return;
    case TOptionKind::ComboText:
        static_cast<QComboBox *>(control)->setCurrentText(value.toString());
        return;
    case TOptionKind::Index: {
        auto *group = static_cast<TRadioGroup *>(control);
        // In a group of 3 items a stored 7 becomes 2 and a stored -5 becomes -1; an empty group
        // gives the range -1 to -1.
        group->setItemIndex(std::clamp(value.toInt(), -1, group->count() - 1));
        return;
    }
    case TOptionKind::TabIndex:
        static_cast<QTabBar *>(control)->setCurrentIndex(value.toInt());
        return;
    case TOptionKind::TagValue:
        SetTag(control, value.toInt());
        return;
    case TOptionKind::Enabled:
        static_cast<QWidget *>(control)->setEnabled(value.toBool());
        return;
    }
}

TSyncOptions ReadSyncOptions(const Ui::MainSyncFormLayout &form)
{
    TSyncOptions options;
    // Taken by reference because OptionControl works from the entry's address.
    for (const TOptionEntry &entry : kOptionTable)
        entry.store(options, ReadOptionControl(entry, form));
    return options;
}
