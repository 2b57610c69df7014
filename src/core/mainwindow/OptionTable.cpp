/*
 * Looks up entries of kOptionTable by settings key or field name and turns their default texts
 * into typed values. The searches run through findEntry, and a name the table lacks ends in
 * std::logic_error, not in a null result.
 */
#include "core/mainwindow/OptionTable.h"

#include <stdexcept>
#include <string>

namespace {

const TOptionEntry *findEntry(std::string_view name, bool byKey)
{
    for (const TOptionEntry &entry : kOptionTable) {
        const char *text = byKey ? entry.key : entry.field;
        // Options without a key hold nullptr there, which must not reach the comparison with a
        // string_view.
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

bool holdsBool(TOptionKind kind)
{
    return kind == TOptionKind::Check || kind == TOptionKind::Mark || kind == TOptionKind::Enabled;
}

bool holdsInt(TOptionKind kind)
{
    return kind == TOptionKind::Index || kind == TOptionKind::TabIndex
           || kind == TOptionKind::TagValue;
}

} // namespace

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
        // Shares the return below, which a group without a case would also reach. SettingsSection
        // spells the same texts, so a change belongs in both.
        break;
    }
    return QStringLiteral("Application Options");
}

QVariant OptionDefault(const TOptionEntry &entry)
{
    const QString text = QString::fromLatin1(entry.loaderDefault);
    if (holdsBool(entry.kind))
        return text.toInt() != 0;
    if (holdsInt(entry.kind))
        return text.toInt();
    // Dates, day counts and sizes stay text too: a Check default "1" becomes true and a TagValue
    // "10" the int 10, but PastDaysCount keeps "3".
    return text;
}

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
