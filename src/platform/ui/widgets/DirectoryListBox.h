#pragma once

#include <QListWidget>

class QLabel;

// A folder list: the open folders from the drive root down to the current folder, then the
// current folder's sub-folders. Its folder is a DOS path ("C:\" for a root, else without a
// trailing backslash). Activating an entry moves the list to that folder.
class TDirectoryListBox : public QListWidget
{
    Q_OBJECT

public:
    enum Role { PathRole = Qt::UserRole, NameRole };

    explicit TDirectoryListBox(QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Moves the list to a folder; false, and nothing changed, when the folder does not exist.
    bool setDirectory(const QString &dosPath);
    // Reads the current folder's sub-folders again.
    void refresh();
    // Reads them again if moves were made while the window was minimized.
    void refreshIfStale();
    // A label that always shows the list's folder.
    void setDirLabel(QLabel *label);
    QLabel *dirLabel() const { return m_dirLabel; }

    static QString normalizedFolder(const QString &dosPath);

signals:
    void directoryChanged(const QString &directory);

private:
    void rebuild();
    void rebuildWhenSeen();
    void addEntry(const QString &name, const QString &path, int depth);

    QString m_directory;
    QLabel *m_dirLabel = nullptr;
    bool m_stale = false;
};
