/*
 * Lists the drive table's letters and works on the letter stored with each entry, not on the shown
 * text. A choice by the user or by setDrive takes the same path through onIndexChanged, which
 * moves the bound folder list and then emits driveChanged. While refreshDrives refills the box,
 * m_filling blocks that path.
 */
#include "platform/ui/widgets/DriveComboBox.h"

#include "platform/dosfs/DriveTable.h"
#include "platform/ui/widgets/DirectoryListBox.h"

TDriveComboBox::TDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    refreshDrives();
    connect(this, &QComboBox::currentIndexChanged, this, &TDriveComboBox::onIndexChanged);
}

QChar TDriveComboBox::drive() const
{
    const QVariant letter = currentData();
    return letter.isValid() ? letter.toChar() : QChar();
}

bool TDriveComboBox::setDrive(QChar letter)
{
    // A run moves the folder lists once a pair, nearly always on the same drive.
    if (!letter.isNull() && drive() == letter.toUpper())
        return true;
    // The search uses the upper-case letter, so the entries must carry theirs in upper case.
    const int index = findData(letter.toUpper());
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void TDriveComboBox::refreshDrives()
{
    const QChar selected = drive();
    m_filling = true;
    clear();
    const DriveTable &table = DriveTable::current();
    for (QChar letter : table.letters()) {
        const std::optional<DriveInfo> info = table.drive(letter);
        const QString folder = info ? info->hostFolder : QString();
        addItem(QString(letter.toLower()) + QStringLiteral(": [") + folder + QLatin1Char(']'),
                letter);
    }
    const int index = findData(selected);
    // A drive that is gone falls back to the first entry, or to -1 in an empty box.
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
    m_filling = false;
}

void TDriveComboBox::setDirList(TDirectoryListBox *list)
{
    m_dirList = list;
}

void TDriveComboBox::onIndexChanged(int)
{
    if (m_filling)
        return;
    const QChar letter = drive();
    // A list already somewhere on the drive, such as "C:\WORK" for C, stays there.
    if (m_dirList && !letter.isNull() && m_dirList->directory().left(1).toUpper() != letter)
        m_dirList->setDirectory(QString(letter) + QStringLiteral(":\\"));
    emit driveChanged(letter);
}
