/*
 * Runs EnableFilterControls on the real main form and checks which filter, date and compression
 * widgets end up enabled. Each case first sets the form's modes and the global RunActive, then
 * makes one call and reads the widgets back. The overall switch is combined with the date mode for
 * the date fields and with the compression box for the compression fields.
 */
#include "support/app/AppWindows.h"

#include "core/engine/EngineState.h"
#include "engine/FilterControls.h"
#include "mainwindow/MainSyncForm.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase
{
    bool enabled;
    bool fromTo;
    bool compression;
    bool runActive;
};

class FilterControls : public ::testing::TestWithParam<FilterCase>
{
protected:
    // Members are built in declaration order, so AppWindows is constructed before MainSyncForm is
    // read below.
    AppWindows app;
    TMainSyncForm *form = MainSyncForm;
};

TEST_P(FilterControls, FollowModesAndCompression)
{
    const FilterCase c = GetParam();
    (c.fromTo ? form->UseDatesFromTo : form->UseDatesNoDays)->setChecked(true);
    form->UseCompression->setChecked(c.compression);
    // Starts the panel at the opposite of the requested state, so that a panel left alone can be
    // told from one that was set.
    form->TargetCompPanel->setEnabled(!c.enabled);
    RunActive = c.runActive;
    EnableFilterControls(c.enabled);
    RunActive = false;

    for (QWidget *widget : std::initializer_list<QWidget *>{
             form->Label12, form->UseDatesFromTo, form->UseDatesAll, form->CheckHidden,
             form->ExcludeString, form->SyncOptAdd, form->IncludeSubFolderOption, form->MinFileSize,
             form->UseCompression, form->SyncOptUseCompression})
        EXPECT_EQ(widget->isEnabled(), c.enabled) << widget->objectName().toStdString();
    EXPECT_EQ(form->UseDateFrom->isEnabled(), c.enabled && c.fromTo);
    EXPECT_EQ(form->TodayFrom->isEnabled(), c.enabled && c.fromTo);
    EXPECT_EQ(form->PastDaysCount->isEnabled(), c.enabled && !c.fromTo);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{form->CompressExpand, form->CompressionSpeed,
                                          form->CompressedFileExt, form->ChgPassWordButton})
        EXPECT_EQ(widget->isEnabled(), c.enabled && c.compression)
            << widget->objectName().toStdString();
    // The archive view panels change only while a run walks its pairs.
    EXPECT_EQ(form->TargetCompPanel->isEnabled(), c.runActive ? c.enabled : !c.enabled);
    // The password's Save button is not in the group.
    EXPECT_FALSE(form->SavePassword->isEnabled());
}

// For example {true, false, false, true} expects PastDaysCount on, UseDateFrom and CompressExpand
// off, and the panel switched from off to on because a run is active.
INSTANTIATE_TEST_SUITE_P(Cases, FilterControls,
                         ::testing::Values(FilterCase{false, true, true, false},
                                           FilterCase{true, true, true, false},
                                           FilterCase{true, false, false, true},
                                           FilterCase{false, false, true, true},
                                           FilterCase{true, true, false, false}));

} // namespace
