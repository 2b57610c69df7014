/*
 * Checks the message box and the service that shows it modally. The box puts its buttons in a
 * fixed order, turns the clicked one into an answer code, and answers Cancel when it is closed in
 * any way tested here without a button. Most tests drive a box directly with show and click. The
 * service tests go through the blocking call, so they schedule the user's action with a timer
 * beforehand.
 */
#include "platform/ui/MessageDialog.h"

#include "platform/ui/WidgetDialogService.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Buttons = DialogService::Buttons;

// One set of buttons with the answers expected from them. The name becomes the test suffix, so it
// must be unique and hold only letters and digits.
struct OrderCase
{
    const char *name;
    Buttons buttons;
    QList<int> answers; // left to right
};

class MessageDialogOrder : public ::testing::TestWithParam<OrderCase>
{};

TEST_P(MessageDialogOrder, ButtonsStandLeftToRightInTheFixedOrder)
{
    MessageDialog box("text", "title", DialogService::MessageKind::Information, GetParam().buttons);
    box.show();
    const QList<QAbstractButton *> buttons = box.orderedButtons();
    ASSERT_EQ(buttons.size(), GetParam().answers.size());
    for (qsizetype i = 1; i < buttons.size(); ++i) {
        // Positions are mapped to the box because a button's own x is relative to its parent,
        // which need not be the box.
        EXPECT_LT(buttons.at(i - 1)->mapTo(&box, QPoint()).x(),
                  buttons.at(i)->mapTo(&box, QPoint()).x())
            << "button " << i;
    }
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // A click finishes a dialog, so each button gets a fresh one.
        MessageDialog clicked("text", "title", DialogService::MessageKind::Information,
                              GetParam().buttons);
        clicked.show();
        clicked.orderedButtons().at(i)->click();
        EXPECT_EQ(clicked.answer(), GetParam().answers.at(i)) << "button " << i;
    }
}

// The order in which flags are combined has no influence: No | Yes still shows Yes first. An empty
// set shows a single Ok button, so the box can be answered.
INSTANTIATE_TEST_SUITE_P(
    Sets, MessageDialogOrder,
    ::testing::Values(
        OrderCase{"Ok", DialogService::Ok, {DialogService::idOk}},
        OrderCase{"YesCancel",
                  DialogService::Yes | DialogService::Cancel,
                  {DialogService::idYes, DialogService::idCancel}},
        OrderCase{"YesNo",
                  DialogService::No | DialogService::Yes,
                  {DialogService::idYes, DialogService::idNo}},
        OrderCase{"AbortIgnore",
                  DialogService::Abort | DialogService::Ignore,
                  {DialogService::idAbort, DialogService::idIgnore}},
        OrderCase{"AbortRetryIgnore",
                  DialogService::Ignore | DialogService::Retry | DialogService::Abort,
                  {DialogService::idAbort, DialogService::idRetry, DialogService::idIgnore}},
        OrderCase{"All",
                  DialogService::Yes | DialogService::No | DialogService::Ok | DialogService::Cancel
                      | DialogService::Abort | DialogService::Retry | DialogService::Ignore,
                  {DialogService::idYes, DialogService::idNo, DialogService::idOk,
                   DialogService::idCancel, DialogService::idAbort, DialogService::idRetry,
                   DialogService::idIgnore}},
        OrderCase{"NoneGivenShowsOk", Buttons(), {DialogService::idOk}}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

TEST(MessageDialog, ClosingWithoutAButtonAnswersCancel)
{
    // None of these sets has a Cancel button, yet closing the window or pressing Escape must still
    // work and answer idCancel.
    for (Buttons buttons : {Buttons(DialogService::Ok),
                            DialogService::Abort | DialogService::Retry | DialogService::Ignore,
                            DialogService::Yes | DialogService::No}) {
        MessageDialog closed("text", "title", DialogService::MessageKind::Warning, buttons);
        closed.show();
        EXPECT_TRUE(closed.close());
        EXPECT_EQ(closed.answer(), DialogService::idCancel);

        MessageDialog escaped("text", "title", DialogService::MessageKind::Warning, buttons);
        escaped.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key event is delivered straight to the box, so the test does not depend on which
        // window has the keyboard focus.
        QApplication::sendEvent(&escaped, &escape);
        EXPECT_FALSE(escaped.isVisible());
        EXPECT_EQ(escaped.answer(), DialogService::idCancel);
    }
}

TEST(MessageDialog, ShowsCarriageReturnsAsLineBreaksAndNoMarkup)
{
    MessageDialog box("Access denied: <b>C:\\A.TXT</b>\rDo you want to continue?", "",
                      DialogService::MessageKind::Information,
                      DialogService::Yes | DialogService::Cancel);
    // The lone carriage return becomes a line feed, and the tags stay in the text as ordinary
    // characters.
    EXPECT_EQ(box.text(), "Access denied: <b>C:\\A.TXT</b>\nDo you want to continue?");
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // A carriage return followed by a line feed counts as one break, so a\r\nb gives two lines
    // with no empty one between them.
    EXPECT_EQ(MessageDialog::withLineBreaks("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

TEST(MessageDialog, KindGivesIconAndDefaultTitle)
{
    const struct
    {
        DialogService::MessageKind kind;
        QMessageBox::Icon icon;
        const char *title;
    } cases[] = {
        {DialogService::MessageKind::Information, QMessageBox::Information, "Information"},
        {DialogService::MessageKind::Warning, QMessageBox::Warning, "Warning"},
        {DialogService::MessageKind::Error, QMessageBox::Critical, "Error"},
        {DialogService::MessageKind::Confirmation, QMessageBox::Question, "Confirm"},
    };
    for (const auto &c : cases) {
        // An empty title selects the default for the kind; a given title, as in the last check,
        // takes precedence.
        MessageDialog untitled("text", "", c.kind, DialogService::Ok);
        EXPECT_EQ(untitled.icon(), c.icon);
        EXPECT_EQ(untitled.windowTitle(), c.title);
        EXPECT_EQ(MessageDialog("text", "Koravine", c.kind, DialogService::Ok).windowTitle(),
                  "Koravine");
    }
}

TEST(WidgetDialogService, MessageBoxIsModalAndAnswersTheButtonPressed)
{
    WidgetDialogService service;
    // messageBox blocks until the box is answered, so the click is queued first. A zero timer
    // fires only once an event loop runs, which here is the loop of the modal box.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<MessageDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The buttons stand as Abort, Retry, Ignore, so index 1 is Retry.
        box->orderedButtons().at(1)->click();
    });
    EXPECT_EQ(
        service.messageBox("Disk full", "", DialogService::MessageKind::Information,
                           DialogService::Abort | DialogService::Retry | DialogService::Ignore),
        DialogService::idRetry);
}

TEST(WidgetDialogService, MessageBoxAtPlacesTheBox)
{
    WidgetDialogService service;
    QPoint shownAt;
    QTimer::singleShot(0, [&shownAt] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        // The position is read while the box is still open, and closing it then lets messageBoxAt
        // return.
        shownAt = box->pos();
        box->close();
    });
    // The box offers only Ok, but it is closed without a click, so the answer is idCancel.
    EXPECT_EQ(service.messageBoxAt("Details", "", DialogService::MessageKind::Information,
                                   DialogService::Ok, QPoint(140, 90)),
              DialogService::idCancel);
    EXPECT_EQ(shownAt, QPoint(140, 90));
}

} // namespace
