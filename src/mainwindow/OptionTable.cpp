/*
 * Looks up entries of kOptionTable by settings key or field name, turns their textual defaults
 * into typed values, and moves values between the entries' widgets and QVariants. The entry's kind
 * steers both the conversion and the widget access, so the type read from a control matches the
 * type of its default. Lookups that must succeed throw std::logic_error for an unknown name
 * instead of returning a null entry.
 */
#include "mainwindow/OptionTable.h"

#include "platform/ui/widgets/RadioGroup.h"
#include "platform/ui/widgets/Tag.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include <stdexcept>

namespace {

// Scans the table in order and returns the first match, or nullptr. Entries with a null key are
// passed over in a search by key, so they can be found only by field.
const TOptionEntry *findEntry(std::string_view name, bool byKey)
{
    for (const TOptionEntry &entry : kOptionTable) {
        const char *text = byKey ? entry.key : entry.field;
        if (text && name == text)
            return &entry;
    }
    return nullptr;
}

const TOptionEntry &entryOfField(std::string_view field)
{
    if (const TOptionEntry *entry = findEntry(field, false))
        return *entry;
    throw std::logic_error("no option " + std::string(field));
}

// Together with holdsInt this sorts the kinds by value type; a kind that neither accepts is
// handled as text, dates and digit-only edits included.
bool holdsBool(TOptionKind kind)
{
    return kind == TOptionKind::Check || kind == TOptionKind::Mark
           || kind == TOptionKind::Enabled;
}

bool holdsInt(TOptionKind kind)
{
    return kind == TOptionKind::Index || kind == TOptionKind::TabIndex
           || kind == TOptionKind::TagValue;
}

// The file may turn a mode off; an exclusive radio button unchecks only with exclusivity off.
void setButtonChecked(QAbstractButton *button, bool checked)
{
    if (button->isChecked() == checked)
        return;
    if (checked || !button->autoExclusive()) {
        button->setChecked(checked);
        return;
    }
    // Exclusivity is lifted just for the uncheck and put back at once, so the button's later
    // clicks behave as before.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

// Keys are tried before field names. "Use Compression" matches as a key, while "ExcludeString",
// which has no key, is found by its field. A name that is neither throws.
const TOptionEntry &OptionEntry(std::string_view keyOrField)
{
    if (const TOptionEntry *entry = findEntry(keyOrField, true))
        return *entry;
    return entryOfField(keyOrField);
}

QString OptionSection(TOptionGroup group)
{
    switch (group) {
    case TOptionGroup::File:
        return QStringLiteral("File Options");
    case TOptionGroup::Compression:
        return QStringLiteral("Compression Options");
    case TOptionGroup::Report:
        return QStringLiteral("Report Options");
    case TOptionGroup::Application:
        // Application shares the final return, which also answers for a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("Application Options");
}

// A Check default of "1" becomes true and a TagValue default of "10" becomes the int 10. A Date
// default stays text: "2162688" comes back as that string, not as a date, and UseDateTo gives an
// empty one.
QVariant OptionDefault(const TOptionEntry &entry)
{
    const QString text = QString::fromLatin1(entry.loaderDefault);
    if (holdsBool(entry.kind))
        return text.toInt() != 0;
    if (holdsInt(entry.kind))
        return text.toInt();
    return text;
}

// This and its int and text siblings accept field names only: "UseCompression" gives false, but
// the key "Use Compression" throws.
bool OptionDefaultBool(std::string_view field)
{
    return OptionDefault(entryOfField(field)).toBool();
}

int OptionDefaultInt(std::string_view field)
{
    return OptionDefault(entryOfField(field)).toInt();
}

QString OptionDefaultText(std::string_view field)
{
    return OptionDefault(entryOfField(field)).toString();
}

QVariant ReadOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form)
{
    // The entry carries its own getter, so here a copy of an entry works as well as the one in the
    // table.
    QObject *control = entry.control(form);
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
        // Asking relative to the parent leaves a disabled parent out of the answer, so a button
        // does not read as off just because its group is.
        return widget->parentWidget() ? widget->isEnabledTo(widget->parentWidget())
                                      : widget->isEnabled();
    }
    }
    return {};
}

void SetOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form,
                      const QVariant &value)
{
    QObject *control = entry.control(form);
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
        // A stored index beyond the group is pulled to its last item: 5 in a group of 2 becomes 1.
        // Anything below -1 becomes -1.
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
