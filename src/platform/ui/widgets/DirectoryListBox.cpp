/*
 * Keeps a list widget in step with one DOS folder: setDirectory checks and stores the folder,
 * rebuild fills the rows, and directoryChanged tells others. Each row carries its full path as
 * item data, so activating a row feeds that path back into setDirectory. While the window is
 * minimized a move just sets m_stale, and refreshIfStale does the reading later.
 */
#include "platform/ui/widgets/DirectoryListBox.h"

#include "platform/dosfs/DosAttributes.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/dosfs/DosFind.h"

#include <QLabel>

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : QListWidget(parent)
{
    // The path is copied out of the item before the call, because the rebuild that follows deletes
    // the item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setDirectory(item->data(PathRole).toString()); });
}

// Gives a path the one form the rest of the class relies on: "C:" becomes "C:\" and "C:\WORK\"
// becomes "C:\WORK". Stopping at three characters saves the backslash of a root.
QString TDirectoryListBox::normalizedFolder(const QString &dosPath)
{
    QString folder = dosPath;
    if (folder.size() == 2 && folder[1] == QLatin1Char(':'))
        return folder + QLatin1Char('\\');
    while (folder.size() > 3 && folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

bool TDirectoryListBox::setDirectory(const QString &dosPath)
{
    const QString folder = normalizedFolder(dosPath);
    if (folder.isEmpty() || !DosFs::directoryExists(folder))
        return false;
    // The comparison minds letter case, so going from "C:\WORK" to "C:\Work" counts as a change.
    const bool changed = folder != m_directory;
    m_directory = folder;
    rebuildWhenSeen();
    if (m_dirLabel)
        m_dirLabel->setText(m_directory);
    // Emitted last, when the stored folder and the label already show the new place.
    if (changed)
        emit directoryChanged(m_directory);
    return true;
}

void TDirectoryListBox::refresh()
{
    if (!m_directory.isEmpty())
        rebuild();
}

void TDirectoryListBox::rebuildWhenSeen()
{
    // A minimized window's list is read again when the window comes back, not at every move
    // of a run.
    if (window()->isMinimized()) {
        m_stale = true;
        return;
    }
    rebuild();
}

void TDirectoryListBox::refreshIfStale()
{
    if (m_stale)
        rebuild();
}

void TDirectoryListBox::setDirLabel(QLabel *label)
{
    m_dirLabel = label;
    if (m_dirLabel)
        m_dirLabel->setText(m_directory);
}

void TDirectoryListBox::addEntry(const QString &name, const QString &path, int depth)
{
    // Passing this as parent appends the row and gives the list ownership of it. The indent is two
    // spaces a level; NameRole keeps the name without it.
    auto *item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(PathRole, path);
    item->setData(NameRole, name);
}

void TDirectoryListBox::rebuild()
{
    m_stale = false;
    setUpdatesEnabled(false);
    clear();
    const bool unc = m_directory.startsWith(QLatin1String("\\\\"));
    const QStringList parts = m_directory.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // The open folders, from the root down.
    QString path;
    int depth = 0;
    int first = 0;
    // A share's server and name form one root row: "\\srv\data\in" gives "\\srv\data" at depth 0,
    // and the loop goes on with "in" at depth 1.
    if (unc && parts.size() >= 2) {
        path = QStringLiteral("\\\\") + parts[0] + QLatin1Char('\\') + parts[1];
        addEntry(path, path, depth++);
        first = 2;
    } else if (!parts.isEmpty()) {
        path = parts[0] + QLatin1Char('\\');
        addEntry(path, path, depth++);
        first = 1;
    }
    for (int i = first; i < parts.size(); ++i) {
        // The drive root already ends in a backslash; a second one must not be added.
        path = path.endsWith(QLatin1Char('\\')) ? path + parts[i]
                                                : path + QLatin1Char('\\') + parts[i];
        addEntry(parts[i], path, depth++);
    }
    // The last row is the current folder at this moment, so it has to be selected before the
    // sub-folders are appended.
    setCurrentRow(count() - 1);
    // Then the current folder's sub-folders.
    const QString base =
        m_directory.endsWith(QLatin1Char('\\')) ? m_directory : m_directory + QLatin1Char('\\');
    DosFinder finder;
    TSearchRec rec;
    for (int result = finder.findFirst(base + QStringLiteral("*.*"), DosFs::faDirectory, rec,
                                       DosFinder::Reading::FoldersOnly);
         result == 0; result = finder.findNext(rec)) {
        if ((rec.Attr & DosFs::faDirectory) && rec.Name != QLatin1String(".")
            && rec.Name != QLatin1String(".."))
            addEntry(rec.Name, base + rec.Name, depth);
    }
    finder.close();
    setUpdatesEnabled(true);
}
