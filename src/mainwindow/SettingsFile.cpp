// The File menu's commands for the settings file.
#include "mainwindow/SettingsFile.h"

#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StartupState.h"
#include "platform/ui/ApplicationObject.h"
#include "platform/ui/DialogService.h"

#include <exception>

void TMainSyncForm::LoadDefaultSettings1Click()
{
    SetSettingsLoading(2);
    try {
        LoadSettings(LoadDefaultSettings1);
    } catch (const std::exception &error) {
        DialogService::instance().messageBox(
            QString::fromLocal8Bit(error.what()), ApplicationObject::title(),
            DialogService::MessageKind::Error, DialogService::Ok, this);
    }
    SetSettingsLoading(0);
    // The listings held back during the load follow the options it set.
    RefreshFileListings();
}

void TMainSyncForm::SaveDefaultData1Click()
{
    SaveSettings();
}

void TMainSyncForm::connectSettingsCommands()
{
    connect(LoadDefaultSettings1, &QAction::triggered, this,
            &TMainSyncForm::LoadDefaultSettings1Click);
    connect(SaveDefaultData1, &QAction::triggered, this, &TMainSyncForm::SaveDefaultData1Click);
}
