/*
 * Shows modal dialogs and turns their outcome into a plain answer: a number, a path, or true and
 * false. A missing parent is replaced by the active window, and file and folder choices pass
 * through chooseFile, which reports a cancelled dialog as an empty string. The dialogs built here
 * live on the stack of their call, so nothing is kept from one call to the next.
 */
#include "platform/ui/WidgetDialogService.h"

#include "platform/ui/MessageDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>

#include <optional>

namespace {

// The active window is null as well when no window of the program is active; the dialog then has
// no owner.
QWidget *ownerOf(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

int showMessage(const QString &text, const QString &title, DialogService::MessageKind kind,
                DialogService::Buttons buttons, std::optional<QPoint> topLeft, QWidget *parent)
{
    MessageDialog box(text, title, kind, buttons, ownerOf(parent));
    if (topLeft)
        box.move(*topLeft);
    box.exec();
    return box.answer();
}

// Runs a dialog its caller has already set up. The two settings made here therefore reach file and
// folder dialogs alike and must come before exec.
QString chooseFile(QFileDialog &dialog, const QString &defaultSuffix)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt adds the suffix to a name typed without one; an empty suffix adds nothing.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string on an empty list, where an index would be out of range.
    return dialog.selectedFiles().value(0);
}

} // namespace

int WidgetDialogService::messageBox(const QString &text, const QString &title, MessageKind kind,
                                    Buttons buttons, QWidget *parent)
{
    return showMessage(text, title, kind, buttons, std::nullopt, parent);
}

int WidgetDialogService::messageBoxAt(const QString &text, const QString &title, MessageKind kind,
                                      Buttons buttons, const QPoint &topLeft, QWidget *parent)
{
    return showMessage(text, title, kind, buttons, topLeft, parent);
}

QString WidgetDialogService::getOpenFileName(QWidget *parent, const QString &title,
                                             const QString &folder, const QString &filter,
                                             const QString &defaultSuffix)
{
    QFileDialog dialog(ownerOf(parent), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chooseFile(dialog, defaultSuffix);
}

QString WidgetDialogService::getSaveFileName(QWidget *parent, const QString &title,
                                             const QString &folder, const QString &fileName,
                                             const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(ownerOf(parent), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    return chooseFile(dialog, defaultSuffix);
}

QString WidgetDialogService::getExistingDirectory(QWidget *parent, const QString &title,
                                                  const QString &folder)
{
    QFileDialog dialog(ownerOf(parent), title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // ReadOnly takes away creating, renaming and deleting folders, which selectDirectoryWithCreate
    // leaves available.
    dialog.setOption(QFileDialog::ReadOnly);
    return chooseFile(dialog, {});
}

// The folder parameter is both the starting place and the result, so it must not be null. It is
// written after an accepted choice and keeps its old value on cancel.
bool WidgetDialogService::selectDirectoryWithCreate(QWidget *parent, const QString &title,
                                                    QString *folder)
{
    // Qt's folder dialog offers "Create New Folder"; it refuses a name that does not exist.
    QFileDialog dialog(ownerOf(parent), title, *folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString chosen = chooseFile(dialog, {});
    if (chosen.isEmpty())
        return false;
    *folder = chosen;
    return true;
}

// An accepted dialog leaves its settings in the caller's printer; nothing is printed here.
bool WidgetDialogService::printDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, ownerOf(parent));
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetDialogService::fontDialog(QFont &font, QWidget *parent)
{
    bool accepted = false;
    // On cancel getFont returns a font as well, so the accepted flag decides whether the caller's
    // font is replaced.
    const QFont chosen = QFontDialog::getFont(&accepted, font, ownerOf(parent));
    if (accepted)
        font = chosen;
    return accepted;
}

int WidgetDialogService::execDialog(QDialog *dialog)
{
    return dialog->exec();
}
