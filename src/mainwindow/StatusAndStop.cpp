// Status line, busy state and the stop poll.
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "mainwindow/TerminationSignals.h"

#include "core/engine/EngineState.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/Tag.h"
#include "platform/zipkit/ZipKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusTipEvent>

namespace {

const QString kStopQuestion =
    QStringLiteral("Are you sure you want to terminate the current operation?");
const QString kStopping = QStringLiteral("Stopping..... Please Wait!");
// Callers poll once per file and per block. Calls queued by the program itself are delivered
// at every poll (no system call, no repaint); the whole queue (input, window system, timers,
// signals) is drained at most fifty times a second, which keeps the window live and answers Stop
// within this interval without paying a drain for every file.
constexpr qint64 kEventInterval = 20; // milliseconds

QElapsedTimer &sinceEvents()
{
    static QElapsedTimer timer;
    return timer;
}

void confirmStop(TStopLevel level)
{
    StopLevel = level;
    BusyCount = 0;
    // The archive operation in progress ends at its next event.
    MainSyncForm->ZipControl->setAbortRequested(true);
    MainSyncForm->StatusMsg(kStopping);
}

} // namespace

void ConfirmStopWithoutQuestion()
{
    if (MainSyncForm)
        confirmStop(slConfirmed);
    else
        StopLevel = slConfirmed;
}

void TMainSyncForm::StatusMsg(const QString &text)
{
    if (text == StatusPanel->text())
        return;
    if (RunActive && text == QLatin1String("Ready"))
        return;
    StatusPanel->setText(text);
    // The message loop does not run during a long operation.
    StatusPanel->repaint();
}

void TMainSyncForm::SetCursor(TCursor cursor)
{
    CheckForStop();
    if (cursor == crDefault) {
        --BusyCount;
        m_operationDepth = std::max(0, m_operationDepth - 1);
    } else if (cursor == crHourGlass) {
        ++BusyCount;
        ++m_operationDepth;
    }
    if (BusyCount < 1) {
        BusyCount = 0;
        StopButton->setEnabled(false);
        ScreenCursor::set(crDefault);
    } else {
        StopButton->setEnabled(true);
        if (ScreenCursor::current() != crArrow)
            ScreenCursor::set(crHourGlass);
    }
    if (m_closePending && m_operationDepth == 0) {
        // Close only once the stopped operation has returned to the message loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_operationDepth == 0)
                    close();
            },
            Qt::QueuedConnection);
    }
}

bool StopPollDrainsNext()
{
    return !sinceEvents().isValid() || sinceEvents().elapsed() >= kEventInterval;
}

qint16 CheckForStop()
{
    const qint16 before = StopLevel;
    if (StopPollDrainsNext()) {
        QCoreApplication::processEvents();
        sinceEvents().start();
    } else {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    if (StopLevel == slSilent) {
        ScreenCursor::set(crDefault);
        confirmStop(slNone);
        return 1;
    }
    if (StopLevel == slRequested) {
        ScreenCursor::set(crDefault);
        const int answer = DialogService::instance().messageBox(
            kStopQuestion, QStringLiteral("Information"), DialogService::MessageKind::Information,
            DialogService::Yes | DialogService::No, MainSyncForm);
        // A termination signal that came while the question was up has answered it.
        if (answer == DialogService::idYes || TerminationRequested()) {
            confirmStop(slConfirmed);
            ScreenCursor::set(crHourGlass);
            return 1;
        }
        StopLevel = slNone;
        ScreenCursor::set(crHourGlass);
        return 0;
    }
    return before;
}

void TMainSyncForm::StopButtonClick()
{
    StopLevel = slRequested;
    SetStopPressCount(StopPressCount() + 1);
}

void TMainSyncForm::connectStatusAndStop()
{
    connect(StopButton, &QAbstractButton::clicked, this, &TMainSyncForm::StopButtonClick);
    connect(ShowHints1, &QAction::toggled, this, &TMainSyncForm::applyShowHints);
}

int TMainSyncForm::StopPressCount() const
{
    return Tag(StopButton);
}

void TMainSyncForm::SetStopPressCount(int count)
{
    SetTag(StopButton, count);
}

void TMainSyncForm::ShowHints1Click()
{
    ShowHints1->setChecked(!ShowHints1->isChecked());
}

void TMainSyncForm::applyShowHints(bool checked)
{
    m_toolTipsEnabled = checked;
    m_hintHooked = checked;
    if (!checked)
        StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::ShowApplicationHint(const QString &hint)
{
    StatusPanel->setText(hint);
}

void TMainSyncForm::UseArrowCursor()
{
    if (BusyCount > 0)
        ScreenCursor::set(crArrow);
}

void TMainSyncForm::CheckCursor()
{
    ScreenCursor::set(BusyCount > 0 ? crHourGlass : crDefault);
}

bool TMainSyncForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // The hint of the control under the mouse; empty over one without a hint.
        if (m_hintHooked)
            ShowApplicationHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainSyncForm::pressStopByKey(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !StopButton->isEnabled())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    StopButton->click();
    return true;
}
