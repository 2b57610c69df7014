#pragma once

#include <QStringList>

#include <optional>

// The printers the system offers, as its printer list names them.
QStringList InstalledPrinterNames();

// Tests give the list they need; nullopt goes back to the system's list.
void SetInstalledPrintersOverride(std::optional<QStringList> names);
