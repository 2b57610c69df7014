#pragma once

#include "core/mainwindow/OptionTable.h"
#include "ui_MainSyncForm.h"

#include <QVariant>

#include <array>

// The main window's control of each option, in the order of kOptionTable, from the table's
// own control column.
using TOptionControl = QObject *(*)(const Ui::MainSyncFormLayout &);

#define KV_OPTION_CONTROL(group, field, key, kind, def, control, ...)                              \
    [](const Ui::MainSyncFormLayout &f) -> QObject * { return f.control; },

inline constexpr std::array<TOptionControl, kOptionTable.size()> kOptionControls{
    KV_OPTION_TABLE(KV_OPTION_CONTROL)};

#undef KV_OPTION_CONTROL

// The control that holds the option of an entry of kOptionTable.
QObject *OptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form);
// The control's value: a bool, an int or a QString by the entry's kind.
QVariant ReadOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form);
// Sets the control as a user's change would (its handlers run when the state changes); an
// exclusive radio button is also unchecked when asked.
void SetOptionControl(const TOptionEntry &entry, const Ui::MainSyncFormLayout &form,
                      const QVariant &value);

// Reads every option from the main window's controls.
TSyncOptions ReadSyncOptions(const Ui::MainSyncFormLayout &form);
