// Runs started by dragging: a folder from the source folder list, or files from the source
// pane, dropped onto the target pane.
#include "engine/DropRuns.h"

#include "compression/ArchiveSides.h"
#include "core/engine/EngineState.h"
#include "engine/FileListingEntries.h"
#include "engine/FolderPairSync.h"
#include "engine/MessagePrompt.h"
#include "engine/RunControls.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/StopState.h"
#include "platform/ui/Beep.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/LogWriter.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <exception>

// Turns a mouse drag from the source pane or the source folder list into a run when it is dropped
// on the target pane. An event filter on the lists' viewports starts the drag, vets it by data
// type and source widget, and on a drop queues TargetFileListDragDrop for after the drag. That
// method refuses unsuitable states, lets chooseAction set the compression options and name the
// action, and then takes the folder or the file route, each of which asks before it runs. The
// compression box and mode are saved before all this and put back afterwards, even when a step
// throws.
const QString kListDragType = QStringLiteral("application/x-koravine-list-drag");

namespace {

const QString kDeleteUnmatchedRefusal =
    QStringLiteral("Please disable the \"Delete Unmatched\" feature prior to drag-drop operation");
const QString kCompressedToCompressed = QStringLiteral(
    "You cannot synchronize compressed data to compressed data.\n\nUncheck \"View Compressed\" "
    "for source or target files then try again.");

int showBox(TMainSyncForm &form, const QString &text, DialogService::MessageKind kind,
            DialogService::Buttons buttons)
{
    return DialogService::instance().messageBox(text, QString(), kind, buttons, &form);
}

// In chooseAction mode 0 goes with COMPRESS and mode 1 with EXPAND; TargetFileListDragDrop uses
// the same pair of values to put the earlier settings back.
void setMode(TMainSyncForm &form, bool compression, int mode)
{
    form.UseCompression->setChecked(compression);
    form.CompressExpand->setItemIndex(mode);
}

// The drop's action word; the options it needs are set on the way, each change running its
// handler.
QString chooseAction(TMainSyncForm &form)
{
    QCheckBox *sourceView = form.SourceViewCompressed;
    QCheckBox *targetView = form.TargetViewCompressed;
    // Each branch below that changes a control also returns, so all the tests still see the state
    // the drop found.
    const bool sourceArchive = ArchiveView(form.SourceFileList);
    const bool targetArchive = ArchiveView(form.TargetFileList);
    const bool compression = form.UseCompression->isChecked();
    const int mode = form.CompressExpand->itemIndex();
    const QString expand = QStringLiteral("EXPAND");
    const QString compress = QStringLiteral("COMPRESS");
    const QString synchronize = QStringLiteral("Synchronize");
    // At most one pane shows an archive here, as the caller refuses two. What a pane shows
    // outranks the view boxes, which are only asked when neither shows one.
    if (sourceArchive && !targetArchive) {
        setMode(form, true, 1);
        sourceView->setChecked(true);
        return expand;
    }
    if (!sourceArchive && targetArchive) {
        setMode(form, true, 0);
        targetView->setChecked(true);
        return compress;
    }
    // A ticked box counts only while it is enabled. With both boxes ticked and enabled the source
    // wins: the result is EXPAND and the target's box is cleared.
    if (sourceView->isChecked() && sourceView->isEnabled()) {
        setMode(form, true, 1);
        targetView->setChecked(false);
        return expand;
    }
    if (targetView->isChecked() && targetView->isEnabled()) {
        setMode(form, true, 0);
        sourceView->setChecked(false);
        return compress;
    }
    if (compression && mode == 0 && !targetView->isEnabled()) {
        targetView->setChecked(true);
        return compress;
    }
    // No box is both ticked and enabled by now, so this holds as soon as either box is enabled.
    // For example, with compression on, mode 1 and an enabled but unticked source box, the drop is
    // a plain Synchronize and not an EXPAND.
    if (compression
        && ((!targetView->isChecked() && targetView->isEnabled())
            || (!sourceView->isChecked() && sourceView->isEnabled()))) {
        form.UseCompression->setChecked(false);
        return synchronize;
    }
    if (compression && mode == 1) {
        sourceView->setChecked(true);
        return expand;
    }
    // Reached only with both view boxes disabled and a mode that is neither 0 nor 1, since those
    // two were answered above; compressing is the fallback.
    if (compression) {
        targetView->setChecked(true);
        SetArchiveView(lsTarget, true);
        return compress;
    }
    form.UseCompression->setChecked(false);
    return synchronize;
}

// Asks about the highlighted folder, moves the source list into it and then runs through the Sync
// button's own handler, unlike a file drop, which has its own run. With nothing highlighted the
// drop ends without a question.
void runFolderDrop(TMainSyncForm &form, const QString &action)
{
    const QListWidgetItem *highlighted = form.DirectoryListBox1->currentItem();
    if (!highlighted)
        return;
    const QString folder = highlighted->data(TDirectoryListBox::PathRole).toString();
    if (showBox(form,
                QStringLiteral("Are you sure you want to ") + action + QStringLiteral(" folder ")
                    + folder + QStringLiteral(" To ") + form.DirectoryListBox2->directory()
                    + QStringLiteral("?"),
                DialogService::MessageKind::Confirmation, DialogService::Yes | DialogService::No)
        != DialogService::idYes)
        return;
    // Only the folder the user confirmed is run, never the one the list falls back to.
    if (!form.DirectoryListBox1->setDirectory(folder)
        || TDirectoryListBox::normalizedFolder(form.DirectoryListBox1->directory())
               != TDirectoryListBox::normalizedFolder(folder)) {
        showBox(form,
                QStringLiteral("The folder ") + folder
                    + QStringLiteral(" cannot be reached. Nothing was synchronized."),
                DialogService::MessageKind::Information, DialogService::Ok);
        return;
    }
    // The mode is set again from what the panes show after the change of folder; the view boxes
    // that chooseAction went by are not asked here. The target is tested first.
    if (ArchiveView(form.TargetFileList))
        setMode(form, true, 0);
    else if (ArchiveView(form.SourceFileList))
        setMode(form, true, 1);
    else
        form.UseCompression->setChecked(false);
    form.SyncButtonClick(&form);
}

// The figures are read back from the form's labels, so this must run after the copying and before
// anything resets them. Each is padded to six places: "12" gets four leading spaces. The last call
// closes the log block that synchronizeDroppedFiles opened.
void writeDropSummary(TMainSyncForm &form)
{
    WriteLog(QString(55, QLatin1Char('-')), lcLine);
    WriteLog(form.TotFilesUpdated->text().rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files updated."),
             lcLine);
    WriteLog(form.TotFilesAdded->text().rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files added."),
             lcLine);
    WriteLog(form.TotalFilesCheckedValue->text().rightJustified(6, QLatin1Char(' '))
                 + QStringLiteral(" Files checked."),
             lcLine);
    WriteLog({}, lcCloseLog);
}

// Runs one step and turns anything it throws into an error message, so the code after the call
// still runs. Cleanup therefore belongs in a second call or after it, not at the end of the same
// step. It also keeps exceptions out of Qt's event loop, which does not support them.
template<typename Step>
void guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        ShowErrorMessage(QString::fromLocal8Bit(error.what()), ecException);
    } catch (...) {
        ShowErrorMessage(QStringLiteral("The drag-drop operation failed."), ecException);
    }
}

void synchronizeDroppedFiles(TMainSyncForm &form)
{
    form.SetCursor(crHourGlass);
    EnableSyncControls(false);
    RunStartTime = QDateTime::currentDateTime();
    form.ElapsedTime->setText(QStringLiteral("0:00:00"));
    form.Timer2->start(1000);
    // The drop's log block counts the drop alone.
    for (QLabel *count : {form.TotFilesAdded, form.TotFilesUpdated, form.TotalFilesCheckedValue})
        count->setText(QStringLiteral("0"));
    // Read outside the guarded step, so that the second step can restore both options even if the
    // first one throws halfway.
    const bool includeSub = form.IncludeSubFolderOption->isChecked();
    const bool createSub = form.CreateSubFolder->isChecked();
    guarded([&form] {
        WriteLog({}, lcOpenLog);
        form.CreateSubFolder->setChecked(false);
        form.IncludeSubFolderOption->setChecked(false);
        SynchronizeFolderPair(form.TargetFileList);
    });
    // A step of its own, so that a failed run still gets its options back and its log block
    // closed. The options come first, as a failure in the gauge or the log would skip whatever
    // follows it.
    guarded([&] {
        form.CreateSubFolder->setChecked(createSub);
        form.IncludeSubFolderOption->setChecked(includeSub);
        form.FolderGauge->setValue(0);
        form.ActiveFileSize->setText(QStringLiteral("0"));
        form.DirFileCount->setText(QStringLiteral("0"));
        writeDropSummary(form);
    });
    Beep::messageBeep();
    Beep::messageBeep();
    form.Timer2->stop();
    EnableSyncControls(true);
    // CopyFileToTarget gives up at once while StopLevel is above zero, so a stop asked for during
    // this drop is cleared with it.
    StopLevel = slNone;
    form.SetCursor(crDefault);
}

// The selection read here only words the question and is not handed on. One row gives "COMPRESS
// Source file: a.txt?", three give "COMPRESS the 3 selected Source files?".
void runFileDrop(TMainSyncForm &form, const QString &action)
{
    const QList<int> selected = form.SourceFileList->selectedRows();
    if (selected.isEmpty())
        return;
    const QString what = selected.size() == 1
                             ? action + QStringLiteral(" Source file: ")
                                   + form.SourceFileList->lineName(selected.first())
                                   + QStringLiteral("?")
                             : action + QStringLiteral(" the ") + QString::number(selected.size())
                                   + QStringLiteral(" selected Source files?");
    if (showBox(form, QStringLiteral("Are you sure you want to ") + what,
                DialogService::MessageKind::Confirmation, DialogService::Yes | DialogService::No)
        != DialogService::idYes)
        return;
    synchronizeDroppedFiles(form);
}

// The program's own lists: the file panes and the folder lists.
bool isOwnList(const QObject *object)
{
    // A null object fails both casts, so a drag without a known source counts as not ours.
    return qobject_cast<const TFileListBox *>(object) || qobject_cast<const QListWidget *>(object);
}

// Climbs from the drag's source widget to the list that holds it, so a viewport or another child
// also leads to its list. The result is null when there is no source widget, as with a drag from
// another program, or no list above it.
QWidget *draggedList(QObject *source)
{
    auto *widget = qobject_cast<QWidget *>(source);
    while (widget && !isOwnList(widget))
        widget = widget->parentWidget();
    return widget;
}

// Starts our own drags from the source pane and the source folder list, and takes drags over
// both panes; the list widgets' own drag and drop stay off.
class ListDragFilter : public QObject
{
public:
    explicit ListDragFilter(TMainSyncForm *form) : QObject(form), m_form(form) {}

    // Returning true keeps the event from the list. Presses pass through, moves are held back only
    // once a drag is due, and drag and drop events never reach the list's own handling.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return pressed(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return moved(watched, static_cast<QMouseEvent *>(event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            return dragOver(static_cast<QDragMoveEvent *>(event));
        case QEvent::Drop:
            return dropped(watched, static_cast<QDropEvent *>(event));
        default:
            return false;
        }
    }

private:
    // Mouse events of an item view arrive at its viewport, so that is what is compared. The target
    // pane's viewport gives null, which is why no drag starts there.
    QAbstractItemView *dragSourceOf(QObject *watched) const
    {
        if (watched == m_form->SourceFileList->viewport())
            return m_form->SourceFileList;
        if (watched == m_form->DirectoryListBox1->viewport())
            return m_form->DirectoryListBox1;
        return nullptr;
    }

    bool pressed(QObject *watched, QMouseEvent *event)
    {
        QAbstractItemView *list = dragSourceOf(watched);
        if (list == m_form->SourceFileList)
            m_form->SourceFileListMouseDown();
        // A press with another button, or on a list that starts no drags, disarms whatever an
        // earlier press had armed.
        m_pressedList = event->button() == Qt::LeftButton ? list : nullptr;
        m_pressedAt = event->position().toPoint();
        return false;
    }

    bool moved(QObject *watched, QMouseEvent *event)
    {
        QAbstractItemView *list = dragSourceOf(watched);
        if (!list || list != m_pressedList || !(event->buttons() & Qt::LeftButton))
            return false;
        // The distance is the sum of both axes and must exceed the limit. With a limit of 10, a
        // move of 6 across and 4 down does nothing, while 6 and 5 starts the drag.
        if ((event->position().toPoint() - m_pressedAt).manhattanLength()
            <= QApplication::startDragDistance())
            return false;
        // Disarmed before exec, which runs an event loop of its own, so one press starts at most
        // one drag.
        m_pressedList = nullptr;
        if (list == m_form->SourceFileList && m_form->SourceFileList->selectedRows().isEmpty())
            return true;
        // The list given here is what event->source() returns at the drop. Qt deletes the drag
        // object itself, and the drag owns its data.
        auto *drag = new QDrag(list);
        auto *data = new QMimeData;
        // Only the presence of this type is tested on arrival; the list's name inside it is not
        // read here.
        data->setData(kListDragType, list->objectName().toUtf8());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction, Qt::CopyAction);
        return true;
    }

    bool dragOver(QDragMoveEvent *event)
    {
        if (acceptable(event)) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
        return true;
    }

    bool dropped(QObject *watched, QDropEvent *event)
    {
        // A drag may pass over the source pane as acceptable, but a drop starts a run only on the
        // target pane.
        if (!acceptable(event) || watched != m_form->TargetFileList->viewport()) {
            event->ignore();
            return true;
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The run starts once the drag has ended, outside the drag's own event loop.
        QWidget *source = draggedList(event->source());
        TMainSyncForm *form = m_form;
        // The source list is worked out beforehand because the event no longer exists when the
        // timer fires.
        QTimer::singleShot(0, form, [form, source] { form->TargetFileListDragDrop(source); });
        return true;
    }

    // Drags from outside the program, or from no list of ours, are refused.
    bool acceptable(const QDropEvent *event) const
    {
        return event->mimeData() && event->mimeData()->hasFormat(kListDragType)
               && m_form->FileListDragOver(draggedList(event->source()));
    }

    TMainSyncForm *m_form;
    QAbstractItemView *m_pressedList = nullptr;
    QPoint m_pressedAt;
};

} // namespace

bool TMainSyncForm::FileListDragOver(const QObject *source) const
{
    return isOwnList(source);
}

void TMainSyncForm::SourceFileListMouseDown()
{
    SourceFileListDragMode = DragMode::Manual;
}

void TMainSyncForm::TargetFileListDragDrop(QObject *source)
{
    // Tested when the queued call runs, not when the mouse was released, so a state that changed
    // in between counts.
    if (!SyncButton->isEnabled())
        return;
    if (DeleteUnmatched->isChecked()) {
        showBox(*this, kDeleteUnmatchedRefusal, DialogService::MessageKind::Information,
                DialogService::Ok);
        return;
    }
    // Taken before chooseAction, which may change both.
    const bool savedCompression = UseCompression->isChecked();
    const int savedMode = CompressExpand->itemIndex();
    if (ArchiveView(SourceFileList) && ArchiveView(TargetFileList)) {
        showBox(*this, kCompressedToCompressed, DialogService::MessageKind::Information,
                DialogService::Ok);
        return;
    }
    // The source's type picks the route. A drag from any other list of the program starts no run.
    guarded([this, source] {
        const QString action = chooseAction(*this);
        if (UseCompression->isChecked())
            ZipControl->setFilesToProcess({});
        if (qobject_cast<TDirectoryListBox *>(source))
            runFolderDrop(*this, action);
        else if (source == SourceFileList)
            runFileDrop(*this, action);
    });
    // Reached as well after a declined question or an exception, so neither leaves the drop's mode
    // behind.
    guarded([&] { setMode(*this, savedCompression, savedMode); });
    StatusMsg(QStringLiteral("Ready"));
}

void TMainSyncForm::connectDropRuns()
{
    auto *filter = new ListDragFilter(this);
    // A press on a selected line keeps the selection, so several files can be dragged.
    SourceFileList->setDragEnabled(true);
    // Qt sends drag events only to widgets that accept drops; without this the filter would see
    // none of them.
    for (QAbstractItemView *list : {static_cast<QAbstractItemView *>(SourceFileList),
                                    static_cast<QAbstractItemView *>(TargetFileList)})
        list->viewport()->setAcceptDrops(true);
    // The folder list is watched for presses and moves only, as it is a place to drag from and not
    // to drop on.
    for (QWidget *widget :
         {SourceFileList->viewport(), DirectoryListBox1->viewport(), TargetFileList->viewport()})
        widget->installEventFilter(filter);
}
