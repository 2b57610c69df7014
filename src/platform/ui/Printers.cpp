/*
 * Lists the printers Qt reports, unless an override is set.
 */
#include "platform/ui/Printers.h"

#include <QPrinterInfo>

namespace {

std::optional<QStringList> &printersOverride()
{
    static std::optional<QStringList> names;
    return names;
}

} // namespace

QStringList InstalledPrinterNames()
{
    // An override with an empty list counts as set and means no printers; std::nullopt brings the
    // real ones back.
    if (printersOverride())
        return *printersOverride();
    return QPrinterInfo::availablePrinterNames();
}

void SetInstalledPrintersOverride(std::optional<QStringList> names)
{
    printersOverride() = std::move(names);
}
