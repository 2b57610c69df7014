/*
 * Stands in for the real dialogs: a test queues expectations, and the code under test then reaches
 * the overrides through the installed service. Each override describes its dialog in a Shown and
 * passes it to take(), which records it, removes the front expectation and checks the two against
 * each other. When the check fails, the test fails and the override answers as if the user had
 * cancelled, so the code under test can go on. Expectations must be queued in the order the
 * dialogs appear.
 */
#include "support/ScriptedDialogService.h"

#include <QDialog>
#include <QPrinter>

#include <gtest/gtest.h>

// m_previous is the last member declared, so the queue and the record already exist when the
// service is installed.
ScriptedDialogService::ScriptedDialogService() : m_previous(DialogService::setInstance(this)) {}

// The earlier service is put back first; then each expectation still queued becomes a failure of
// its own.
ScriptedDialogService::~ScriptedDialogService()
{
    DialogService::setInstance(m_previous);
    for (const Expectation &expectation : m_expected) {
        ADD_FAILURE() << "Expected " << kindName(expectation.kind).toStdString()
                      << " was never shown"
                      << (expectation.text.isEmpty()
                              ? std::string()
                              : " (text with \"" + expectation.text.toStdString() + "\")");
    }
}

// The switch has no default, so the compiler can warn when a new kind lacks a name.
QString ScriptedDialogService::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message:
        return QStringLiteral("message box");
    case Kind::OpenFile:
        return QStringLiteral("open dialog");
    case Kind::SaveFile:
        return QStringLiteral("save dialog");
    case Kind::Directory:
        return QStringLiteral("folder dialog");
    case Kind::Print:
        return QStringLiteral("print dialog");
    case Kind::Font:
        return QStringLiteral("font dialog");
    case Kind::Dialog:
        return QStringLiteral("dialog");
    }
    return {};
}

// The answer is checked against the buttons only when the box is shown, as they are not known
// before. Without a text the expectation fits any message.
void ScriptedDialogService::expectMessage(int answer, const QString &textContains)
{
    Expectation expectation(Kind::Message);
    expectation.answer = answer;
    expectation.text = textContains;
    m_expected.push_back(expectation);
}

void ScriptedDialogService::expectOpenFile(const QString &result)
{
    Expectation expectation(Kind::OpenFile);
    expectation.path = result;
    m_expected.push_back(expectation);
}

void ScriptedDialogService::expectSaveFile(const QString &result)
{
    Expectation expectation(Kind::SaveFile);
    expectation.path = result;
    m_expected.push_back(expectation);
}

void ScriptedDialogService::expectDirectory(const QString &result)
{
    Expectation expectation(Kind::Directory);
    expectation.path = result;
    m_expected.push_back(expectation);
}

// With an empty function the dialog is shown and closed again with idCancel.
void ScriptedDialogService::expectDialog(std::function<int(QDialog *)> answer)
{
    Expectation expectation(Kind::Dialog);
    expectation.dialogAnswer = std::move(answer);
    m_expected.push_back(expectation);
}

void ScriptedDialogService::expectPrint(bool accepted, std::function<void(QPrinter *)> setUp)
{
    Expectation expectation(Kind::Print);
    expectation.accepted = accepted;
    expectation.printSetUp = std::move(setUp);
    m_expected.push_back(expectation);
}

void ScriptedDialogService::expectFont(std::optional<QFont> chosen)
{
    Expectation expectation(Kind::Font);
    expectation.font = std::move(chosen);
    m_expected.push_back(expectation);
}

// Returns nullopt after adding a test failure when nothing is queued or the front expectation does
// not fit.
std::optional<ScriptedDialogService::Expectation> ScriptedDialogService::take(const Shown &shown)
{
    // Recorded before the checks, so shown() also lists dialogs nobody expected.
    m_shown.append(shown);
    const std::string what = kindName(shown.kind).toStdString() + " \"" + shown.title.toStdString()
                             + "\"" + (shown.text.isEmpty() ? "" : ": ") + shown.text.toStdString();
    if (m_expected.empty()) {
        ADD_FAILURE() << "Unexpected " << what;
        return std::nullopt;
    }
    Expectation expectation = m_expected.front();
    // Removed even when it does not fit, so one wrong dialog uses up one expectation. With a
    // message and an open dialog queued, a font dialog fails against the message, and the open
    // dialog is next in line.
    m_expected.pop_front();
    if (expectation.kind != shown.kind) {
        ADD_FAILURE() << "Expected " << kindName(expectation.kind).toStdString() << " but got "
                      << what;
        return std::nullopt;
    }
    // Only expectMessage() sets a text, so for the other kinds this check passes.
    if (!shown.text.contains(expectation.text)) {
        ADD_FAILURE() << "Expected a message with \"" << expectation.text.toStdString()
                      << "\" but got " << what;
        return std::nullopt;
    }
    return expectation;
}

// A failed take() gives the same empty path as an expected Cancel.
QString ScriptedDialogService::pathAnswer(const Shown &shown)
{
    const std::optional<Expectation> expectation = take(shown);
    return expectation ? expectation->path : QString();
}

int ScriptedDialogService::messageBox(const QString &text, const QString &title, MessageKind kind,
                                      Buttons buttons, QWidget *)
{
    Shown shown(Kind::Message, title);
    shown.text = text;
    shown.buttons = buttons;
    shown.messageKind = kind;
    return messageAnswer(shown);
}

int ScriptedDialogService::messageBoxAt(const QString &text, const QString &title, MessageKind kind,
                                        Buttons buttons, const QPoint &topLeft, QWidget *)
{
    Shown shown(Kind::Message, title);
    shown.text = text;
    shown.buttons = buttons;
    shown.messageKind = kind;
    shown.topLeft = topLeft;
    return messageAnswer(shown);
}

int ScriptedDialogService::messageAnswer(const Shown &shown)
{
    const std::optional<Expectation> expectation = take(shown);
    if (!expectation)
        return idCancel;
    // idCancel is accepted whatever the buttons are. A box with two buttons thus allows their two
    // answers and idCancel.
    QList<int> possible{idCancel};
    for (Button button : orderedButtons(shown.buttons))
        possible.append(answerOf(button));
    if (!possible.contains(expectation->answer)) {
        ADD_FAILURE() << "Answer " << expectation->answer
                      << " is no button of the message box: " << shown.text.toStdString();
        return idCancel;
    }
    return expectation->answer;
}

QString ScriptedDialogService::getOpenFileName(QWidget *, const QString &title,
                                               const QString &folder, const QString &filter,
                                               const QString &)
{
    Shown shown(Kind::OpenFile, title);
    shown.folder = folder;
    shown.filter = filter;
    return pathAnswer(shown);
}

QString ScriptedDialogService::getSaveFileName(QWidget *, const QString &title,
                                               const QString &folder, const QString &fileName,
                                               const QString &filter, const QString &)
{
    Shown shown(Kind::SaveFile, title);
    shown.folder = folder;
    shown.fileName = fileName;
    shown.filter = filter;
    return pathAnswer(shown);
}

QString ScriptedDialogService::getExistingDirectory(QWidget *, const QString &title,
                                                    const QString &folder)
{
    Shown shown(Kind::Directory, title);
    shown.folder = folder;
    return pathAnswer(shown);
}

// The folder is both input and output: its value is recorded as the starting folder, and it
// changes only when a path was chosen.
bool ScriptedDialogService::selectDirectoryWithCreate(QWidget *, const QString &title,
                                                      QString *folder)
{
    Shown shown(Kind::Directory, title);
    shown.folder = *folder;
    const QString chosen = pathAnswer(shown);
    if (chosen.isEmpty())
        return false;
    *folder = chosen;
    return true;
}

bool ScriptedDialogService::printDialog(QPrinter *printer, QWidget *)
{
    // The caller passes no title, so a fixed one goes into the record.
    Shown shown(Kind::Print, QStringLiteral("Print"));
    const std::optional<Expectation> expectation = take(shown);
    if (!expectation || !expectation->accepted)
        return false;
    // Never a real printer from a test.
    printer->setOutputFormat(QPrinter::PdfFormat);
    // take() has already counted this dialog, and the count covers all kinds: a print shown third
    // writes print-3.pdf. No two prints of one service share a default name.
    printer->setOutputFileName(
        m_printFolder.filePath(QStringLiteral("print-%1.pdf").arg(m_shown.size())));
    // Runs after the defaults, so its own settings win.
    if (expectation->printSetUp)
        expectation->printSetUp(printer);
    // Read back from the printer because the function above may have changed it. The last record
    // is this print only as long as that function shows no dialog.
    m_shown.last().fileName = printer->outputFileName();
    return true;
}

bool ScriptedDialogService::fontDialog(QFont &font, QWidget *)
{
    Shown shown(Kind::Font, QStringLiteral("Font"));
    const std::optional<Expectation> expectation = take(shown);
    // The caller's font stays untouched on Cancel or a failed expectation.
    if (!expectation || !expectation->font)
        return false;
    font = *expectation->font;
    return true;
}

int ScriptedDialogService::execDialog(QDialog *dialog)
{
    Shown shown(Kind::Dialog, dialog->windowTitle());
    const std::optional<Expectation> expectation = take(shown);
    if (!expectation)
        return idCancel;
    dialog->show();
    const int result = expectation->dialogAnswer ? expectation->dialogAnswer(dialog) : idCancel;
    // The function may have closed the dialog itself; done() is then left out, so the dialog does
    // not finish twice. The caller gets the function's result either way.
    if (dialog->isVisible())
        dialog->done(result);
    return result;
}
