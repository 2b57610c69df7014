#pragma once

#include <QComboBox>

class TDirectoryListBox;

// A drive box: the drives of the drive table, one entry each ("c: [/home/ann]"). Choosing a
// drive moves the bound folder list to that drive's root.
class TDriveComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget *parent = nullptr);

    QChar drive() const;
    // Selects a drive's entry; false when the drive table has no such drive.
    bool setDrive(QChar letter);
    // Reads the drive table again.
    void refreshDrives();
    void setDirList(TDirectoryListBox *list);

signals:
    void driveChanged(QChar letter);

private:
    void onIndexChanged(int index);

    TDirectoryListBox *m_dirList = nullptr;
    bool m_filling = false;
};
