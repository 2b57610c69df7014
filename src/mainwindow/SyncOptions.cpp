/*
 * Builds an option snapshot by letting each table entry store its control's current value.
 */
#include "mainwindow/SyncOptions.h"

#include "mainwindow/OptionTable.h"

TSyncOptions ReadSyncOptions(const Ui::MainSyncFormLayout &form)
{
    TSyncOptions options;
    for (const TOptionEntry &entry : kOptionTable)
        entry.store(options, ReadOptionControl(entry, form));
    return options;
}
