/*
 * Fills, reads and lists the file panes for tests, going through the list boxes and the global
 * main form, whose windows must exist before ShowPanes runs.
 */
#include "support/app/PaneLines.h"

#include "engine/FileListingEntries.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <gtest/gtest.h>

void AddNamedLine(TFileListBox *pane, const QString &name)
{
    AppendFileEntry(pane,
                    std::make_unique<TFileData>(name, 0, 0, -1, QString(), QString(), QString()));
}

QStringList PaneNames(const TFileListBox *pane)
{
    QStringList names;
    for (int row = 0; row < pane->count(); ++row)
        names.append(pane->lineName(row));
    return names;
}

int PaneLine(const TFileListBox *pane, const QString &name)
{
    // A wrong count is recorded without stopping, so the lookup below still runs.
    EXPECT_EQ(PaneNames(pane).count(name), 1) << name.toStdString();
    return pane->findName(name);
}

void ShowPanes(const QString &source, const QString &target)
{
    TMainSyncForm *form = MainSyncForm;
    // A failed assertion leaves only this function; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_TRUE(form->DirectoryListBox1->setDirectory(source));
    ASSERT_TRUE(form->DirectoryListBox2->setDirectory(target));
    ASSERT_TRUE(form->BuildFileListing(form->DirectoryListBox1));
    ASSERT_TRUE(form->BuildFileListing(form->DirectoryListBox2));
}
