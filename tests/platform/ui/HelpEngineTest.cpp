/*
 * Checks the help engine and its viewer window against the help file that lies beside the test
 * program. The engine resolves the file name, opens the contents in a viewer it keeps for later
 * calls, and reports a failure through the dialog service. A recorder can stand in for the viewer,
 * and a scripted service answers the error message. One test parses the help file itself to make
 * sure its internal links have targets.
 */
#include "platform/ui/HelpEngine.h"

#include "platform/ui/HelpViewer.h"
#include "support/HookRecorders.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogService.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QString shippedHelpFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/KVHELP16.HLP");
}

// Returns the first block with a heading level above 0, or an empty string when there is none.
QString firstHeading(const QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            return block.text();
    }
    return {};
}

// Compares the full label, so the ampersand that marks the shortcut key is part of the text to
// pass. Returns null when no button matches.
QPushButton *button(HelpViewer *viewer, const QString &text)
{
    for (QPushButton *candidate : viewer->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

TEST(HelpEngine, RecorderSeesWhichFileAndPageWereAskedFor)
{
    // While the recorder lives, the request is noted and reported as successful, so the path need
    // not exist.
    HelpEngine::Recorder recorder;
    EXPECT_TRUE(HelpEngine::showContents("/opt/koravine/KVHelp16.HLP"));
    EXPECT_EQ(recorder.requests(),
              QList<HelpEngine::Request>({{"/opt/koravine/KVHelp16.HLP", "contents"}}));
}

TEST(HelpEngine, MissingHelpFileIsReported)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("KVHELP16.HLP");
    ScriptedDialogService dialogs;
    // The expected message has to be registered before the call that raises it.
    dialogs.expectMessage(DialogService::idOk, "Unable to open help file " + missing);
    EXPECT_FALSE(HelpEngine::showContents(missing));
    EXPECT_EQ(dialogs.shown().at(0).messageKind, DialogService::MessageKind::Error);
}

TEST(HelpEngine, FindsTheFileWithoutRegardToLetterCase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(shippedHelpFile(), folder.filePath("KVHELP16.HLP")));
    EXPECT_EQ(HelpEngine::resolveHelpFile(folder.filePath("KVHelp16.HLP")),
              folder.filePath("KVHELP16.HLP"));
    // With no match in any letter case, the path comes back unchanged, so an error message can
    // still name the file that was asked for.
    EXPECT_EQ(HelpEngine::resolveHelpFile(folder.filePath("OTHER.HLP")),
              folder.filePath("OTHER.HLP"));
}

TEST(HelpEngine, ShowsTheShippedHelpFileAtItsContents)
{
    ASSERT_TRUE(HelpEngine::showContents(shippedHelpFile()));
    HelpViewer *viewer = HelpEngine::viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->documentTitle(), "Koravine Help");
    EXPECT_EQ(viewer->windowTitle(), "Koravine Help");
    EXPECT_EQ(firstHeading(viewer->browser()->document()), "Koravine Help");

    // A second request must reuse the open window rather than create another.
    ASSERT_TRUE(HelpEngine::showContents(shippedHelpFile()));
    EXPECT_EQ(HelpEngine::viewer(), viewer);
    viewer->close();
}

TEST(HelpEngine, EveryLinkOfTheHelpFileLeadsToATopic)
{
    QFile file(shippedHelpFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));

    QSet<QString> anchors;
    QStringList links;
    // Anchors and links are character formats, so each text fragment of each block is visited.
    // Targets are collected in full before the comparison, because a link may point to a topic
    // further down.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames())
                anchors.insert(name);
            if (!format.anchorHref().isEmpty())
                links.append(format.anchorHref());
        }
    }
    // Without this lower bound, a file from which no links were read would pass the loop below
    // without checking anything.
    EXPECT_GT(links.size(), 10);
    for (const QString &link : links) {
        ASSERT_TRUE(link.startsWith('#')) << link.toStdString();
        // The leading # is cut off, because anchor names are stored without it: #commandline looks
        // for commandline.
        EXPECT_TRUE(anchors.contains(link.mid(1))) << link.toStdString();
    }
}

TEST(HelpViewer, GoesToATopicAndBack)
{
    HelpViewer viewer;
    ASSERT_TRUE(viewer.openContents(shippedHelpFile()));
    QPushButton *back = button(&viewer, "&Back");
    QPushButton *contents = button(&viewer, "&Contents");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(contents, nullptr);
    // The contents page is the start of the history, so there is nothing to go back to yet.
    EXPECT_FALSE(back->isEnabled());

    QUrl topic = QUrl::fromLocalFile(shippedHelpFile());
    topic.setFragment("commandline");
    viewer.browser()->setSource(topic);
    EXPECT_TRUE(back->isEnabled());

    back->click();
    EXPECT_FALSE(viewer.browser()->source().hasFragment());
    // Goes to the topic again, so that the Contents button has a page to leave.
    viewer.browser()->setSource(topic);
    contents->click();
    EXPECT_EQ(viewer.browser()->source(), QUrl::fromLocalFile(shippedHelpFile()));
}

TEST(HelpViewer, RefusesAFileThatCannotBeRead)
{
    HelpViewer viewer;
    EXPECT_FALSE(viewer.openContents("/nonexistent/KVHELP16.HLP"));
}

} // namespace
