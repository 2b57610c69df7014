#pragma once

#include <QFlags>
#include <QList>
#include <QPoint>
#include <QString>

class QDialog;
class QFont;
class QPrinter;
class QWidget;

// Every modal dialog of the program is shown through the one process-wide instance, so that
// tests can install a service that answers from a script.
class DialogService
{
public:
    enum Button {
        Yes = 0x01,
        No = 0x02,
        Ok = 0x04,
        Cancel = 0x08,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    // Answers of messageBox(): the number of the button pressed.
    static constexpr int idOk = 1;
    static constexpr int idCancel = 2;
    static constexpr int idAbort = 3;
    static constexpr int idRetry = 4;
    static constexpr int idIgnore = 5;
    static constexpr int idYes = 6;
    static constexpr int idNo = 7;

    enum class MessageKind { Information, Warning, Error, Confirmation };

    virtual ~DialogService();

    // The installed service, or the real one when none is installed.
    static DialogService &instance();
    // Installs a service (nullptr restores the real one) and returns the one installed
    // before (nullptr when that was the real one). The caller keeps ownership.
    static DialogService *setInstance(DialogService *service);

    // The answer a button gives (idYes for Yes, ...).
    static int answerOf(Button button);
    // The buttons that are set, in the order a message box shows them.
    static QList<Button> orderedButtons(Buttons buttons);
    // The kind's standard caption, used when a message box is given no title.
    static QString defaultTitle(MessageKind kind);

    // A modal message box; its buttons stand in the order Yes, No, OK, Cancel, Abort, Retry,
    // Ignore as far as present. Returns the pressed button's answer; closing the box without
    // a button answers idCancel. A carriage return in the text starts a new line.
    virtual int messageBox(const QString &text, const QString &title, MessageKind kind,
                           Buttons buttons, QWidget *parent = nullptr) = 0;
    // The same, with the box's top-left corner at a screen position.
    virtual int messageBoxAt(const QString &text, const QString &title, MessageKind kind,
                             Buttons buttons, const QPoint &topLeft, QWidget *parent = nullptr);

    // File dialogs take a Qt filter ("Batch Files (*.SNC);;All files (*)"; see toQtFilter())
    // and add defaultSuffix to a name typed without one. They return the chosen host path,
    // or an empty text on Cancel.
    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &filter, const QString &defaultSuffix = {}) = 0;
    // Asks before overwriting an existing file.
    virtual QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                                    const QString &fileName, const QString &filter,
                                    const QString &defaultSuffix = {}) = 0;
    virtual QString getExistingDirectory(QWidget *parent, const QString &title,
                                         const QString &folder) = 0;
    // A folder picker that also lets the user create a new folder. On OK *folder is the
    // chosen folder and true is returned; Cancel leaves *folder unchanged.
    virtual bool selectDirectoryWithCreate(QWidget *parent, const QString &title,
                                           QString *folder) = 0;
    // True when the user confirmed; the printer then holds the chosen settings.
    virtual bool printDialog(QPrinter *printer, QWidget *parent) = 0;
    // True when the user confirmed; font then holds the choice.
    virtual bool fontDialog(QFont &font, QWidget *parent) = 0;
    // The program's own modal windows; returns the dialog's result.
    virtual int execDialog(QDialog *dialog) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DialogService::Buttons)
