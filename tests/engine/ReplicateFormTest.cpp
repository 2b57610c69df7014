// The Replicate Notice: its text, and the deletion countdown kept from its edit field.
#include "support/app/AppWindows.h"

#include "engine/ReplicateForm.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/Tag.h"

#include <gtest/gtest.h>

namespace {

class ReplicateFormTest : public ::testing::Test
{
protected:
    // The seconds are kept in the tag of the main form's ReplicateFolders box, not in the notice.
    int countdown() const { return Tag(MainSyncForm->ReplicateFolders); }

    // Shows the notice modally, lets work act on it and returns its answer. The expectation has to
    // be registered before execDialog, which does not return until the dialog is answered.
    int showNotice(const std::function<void(TReplicateForm *)> &work)
    {
        app.dialogs().expectDialog([work](QDialog *dialog) {
            work(static_cast<TReplicateForm *>(dialog));
            // 0 means that work left the notice open, which differs from the 1 of OK and the 2 of
            // Cancel.
            return dialog->isVisible() ? 0 : dialog->result();
        });
        return DialogService::instance().execDialog(ReplicateForm);
    }

    AppWindows app;
};

} // namespace

TEST_F(ReplicateFormTest, TellsWhatReplicatingDoes)
{
    EXPECT_EQ(ReplicateForm->windowTitle(), "Replicate Notice");
    EXPECT_EQ(ReplicateForm->Label1->text(),
              "Replicate folders will match the target folder and all sub-folders with the "
              "selected source folder.");
    EXPECT_EQ(ReplicateForm->Label2->text(),
              "Any Files or folders that are found in the target folder that do not have a "
              "matching file in the source folder will be deleted.");
    EXPECT_EQ(ReplicateForm->Label3->text(),
              "All file option settings will be ignored during replication operation.");
    EXPECT_EQ(countdown(), 10);
}

TEST_F(ReplicateFormTest, OkKeepsTheSecondsTyped)
{
    // A value other than the initial 10 shows that the edit field is filled from the tag when the
    // notice opens.
    SetTag(MainSyncForm->ReplicateFolders, 7);
    const int answer = showNotice([](TReplicateForm *notice) {
        EXPECT_EQ(notice->Edit1->text(), "7");
        notice->Edit1->setText("25");
        notice->Button1->click();
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(countdown(), 25);
}

TEST_F(ReplicateFormTest, OkRefusesWhatIsNoWholeNumberAndStaysOpen)
{
    const int answer = showNotice([this](TReplicateForm *notice) {
        notice->Edit1->setText("5x");
        // Registered before the click, because the click itself brings up the message.
        app.dialogs().expectMessage(DialogService::idOk, "'5x' is not a valid integer value");
        notice->Button1->click();
        EXPECT_TRUE(notice->isVisible());
        // The refused OK left the notice open, so Cancel has to close it; the tag still holds 10
        // afterwards.
        notice->Button2->click();
    });
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(countdown(), 10);
}

TEST_F(ReplicateFormTest, CancelAndEscapeKeepTheCountdown)
{
    const struct
    {
        const char *what;
        std::function<void(TReplicateForm *)> press;
    } cases[] = {
        {"Cancel",
         [](TReplicateForm *n) {
             n->Button2->click();
         }},
        {"Escape",
         [](TReplicateForm *n) {
             // QDialog turns the Escape key into reject(), whose plain result would be 0. The 2
             // expected below shows that this form answers it like Cancel.
             n->reject();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int answer = showNotice([&c](TReplicateForm *notice) {
            notice->Edit1->setText("3");
            c.press(notice);
        });
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(countdown(), 10);
    }
}
