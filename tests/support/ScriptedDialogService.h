#pragma once

#include "platform/ui/DialogService.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>

// A dialog service that answers from a queue of expectations. It installs itself when made
// and restores the service before it when destroyed. Each dialog shown takes the next
// expectation; a dialog nobody expected, a dialog of another kind than expected, or a message
// whose text lacks the expected part fails the test, and so does an expectation left unused.
class ScriptedDialogService : public DialogService
{
public:
    enum class Kind { Message, OpenFile, SaveFile, Directory, Print, Font, Dialog };

    // What a dialog showed.
    struct Shown
    {
        explicit Shown(Kind shownKind, const QString &shownTitle = {})
            : kind(shownKind), title(shownTitle)
        {
        }

        Kind kind;
        QString title;
        QString text;
        Buttons buttons;
        MessageKind messageKind = MessageKind::Information;
        QString folder;
        QString fileName; // proposed name of a save dialog; output file of a print
        QString filter;
        std::optional<QPoint> topLeft; // of a message box placed by messageBoxAt()
    };

    ScriptedDialogService();
    ~ScriptedDialogService() override;
    ScriptedDialogService(const ScriptedDialogService &) = delete;
    ScriptedDialogService &operator=(const ScriptedDialogService &) = delete;

    // The answer must be one of the box's buttons, or idCancel (the box closed).
    void expectMessage(int answer, const QString &textContains = {});
    // An empty result is Cancel.
    void expectOpenFile(const QString &result);
    void expectSaveFile(const QString &result);
    // Answers getExistingDirectory() and selectDirectoryWithCreate().
    void expectDirectory(const QString &result);
    // The dialog is shown (not modal), so its show handling runs; the function may work its
    // controls and returns the result; a dialog still open afterwards is closed with it.
    void expectDialog(std::function<int(QDialog *)> answer);
    // A confirmed print goes to a PDF file in a folder of this service, unless setUp
    // configures the printer otherwise.
    void expectPrint(bool accepted, std::function<void(QPrinter *)> setUp = {});
    // nullopt is Cancel.
    void expectFont(std::optional<QFont> chosen);

    const QList<Shown> &shown() const { return m_shown; }
    int pendingCount() const { return static_cast<int>(m_expected.size()); }

    int messageBox(const QString &text, const QString &title, MessageKind kind, Buttons buttons,
                   QWidget *parent = nullptr) override;
    int messageBoxAt(const QString &text, const QString &title, MessageKind kind, Buttons buttons,
                     const QPoint &topLeft, QWidget *parent = nullptr) override;
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter, const QString &defaultSuffix = {}) override;
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &fileName, const QString &filter,
                            const QString &defaultSuffix = {}) override;
    QString getExistingDirectory(QWidget *parent, const QString &title,
                                 const QString &folder) override;
    bool selectDirectoryWithCreate(QWidget *parent, const QString &title, QString *folder) override;
    bool printDialog(QPrinter *printer, QWidget *parent) override;
    bool fontDialog(QFont &font, QWidget *parent) override;
    int execDialog(QDialog *dialog) override;

    static QString kindName(Kind kind);

private:
    struct Expectation
    {
        explicit Expectation(Kind expectedKind) : kind(expectedKind) {}

        Kind kind;
        int answer = 0;
        QString text;
        QString path;
        bool accepted = false;
        std::optional<QFont> font;
        std::function<int(QDialog *)> dialogAnswer;
        std::function<void(QPrinter *)> printSetUp;
    };

    // Records the dialog and takes the next expectation when it is of the dialog's kind.
    std::optional<Expectation> take(const Shown &shown);
    QString pathAnswer(const Shown &shown);
    int messageAnswer(const Shown &shown);

    std::deque<Expectation> m_expected;
    QList<Shown> m_shown;
    QTemporaryDir m_printFolder;
    DialogService *m_previous = nullptr;
};
