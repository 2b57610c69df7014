/*
 * Carries the histories and recent folder pairs between the main window and their sections of the
 * settings file. A load turns a section's values into entries, fills the control and then picks an
 * entry. A save first moves the selected entry of each box to the top, so that the next load finds
 * the latest choice there, and then replaces the section. The menu captions are themselves the
 * store for the recent pairs, so saving also renames those items on screen.
 */
#include "mainwindow/SettingsFileLists.h"

#include "batch/BatchListFile.h"
#include "batch/BatchSelection.h"
#include "core/mainwindow/SettingsFileHistory.h"
#include "core/mainwindow/SettingsFileKeys.h"
#include "mainwindow/MainSyncForm.h"
#include "mainwindow/SettingsFile.h"
#include "platform/dosfs/ProfileFile.h"
#include "platform/ui/widgets/DirectoryListBox.h"

#include <QSignalBlocker>

namespace {

// An item's place here is its number less one, which ties together its key, its caption and the
// result of FindRecentFolder, so the order must stay.
std::array<QAction *, 4> recentItems(TMainSyncForm *form)
{
    return {form->RecentFolder1, form->RecentFolder2, form->RecentFolder3, form->RecentFolder4};
}

RecentCaptions recentCaptions(TMainSyncForm *form)
{
    RecentCaptions captions;
    const auto items = recentItems(form);
    for (size_t i = 0; i < items.size(); ++i)
        captions[i] = items[i]->text();
    return captions;
}

QString folderOfList(const TDirectoryListBox *list)
{
    return list->directory();
}

QStringList entriesOf(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

// An edited text no longer selects the entry it started from, as in a Windows combo box.
int selectedEntry(const QComboBox *box)
{
    const int index = box->currentIndex();
    if (index < 0 || (box->isEditable() && box->currentText() != box->itemText(index)))
        return -1;
    return index;
}

// Moves the selected entry to the top of the list and returns the entries.
QStringList selectedEntryFirst(QComboBox *box)
{
    const int selected = selectedEntry(box);
    const QStringList entries = MovedToTop(entriesOf(box), selected);
    // Neither 0, already on top, nor -1, nothing selected, needs a change to the box. With a, b, c
    // and c selected, it ends as c, a, b.
    if (selected > 0) {
        // The text stays; only the order of the list changes.
        const QSignalBlocker blocker(box);
        box->removeItem(selected);
        box->insertItem(0, entries.first());
        box->setCurrentIndex(0);
    }
    return entries;
}

void fillList(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
}

// Erasing first keeps a shorter list from leaving old keys behind: four entries replaced with two
// would otherwise still end in the old third and fourth.
void writeList(ProfileFile &profile, const QString &section, const ProfileEntries &entries)
{
    profile.eraseSection(section);
    for (const auto &[key, value] : entries)
        profile.writeString(section, key, value);
}

bool runGridHoldsBatch(const TMainSyncForm *form)
{
    const QTableWidgetItem *source = form->BatchSyncGrid->item(0, 1);
    return source && !source->text().isEmpty();
}

} // namespace

void LoadBatchHistory(const ProfileFile &profile, TMainSyncForm *form)
{
    const QStringList entries =
        BatchHistoryRead(profile.readSectionValues(SettingsSection::BatchFileList));
    fillList(form->BatchFileLoadList, entries);
    // Calling first() requires a non-empty list, so BatchHistoryRead has to return at least one
    // entry even when the section is missing.
    if (runGridHoldsBatch(form) && !entries.first().isEmpty()) {
        // The last batch loaded for running is loaded again.
        RunBatchFile(form->OpenBatchForSync, entries.first());
        InitiateBatchItem(1);
        form->BatchFileLoadList->setCurrentIndex(0);
        return;
    }
    // A null QString equals an empty one, so this selects the blank entry; where there is none,
    // indexOf gives -1 and nothing is selected.
    form->BatchFileLoadList->setCurrentIndex(entries.indexOf(QString()));
}

void LoadExclusionHistory(const ProfileFile &profile, TMainSyncForm *form)
{
    fillList(form->ExcludeString,
             ExclusionHistoryRead(profile.readSectionValues(SettingsSection::ExcludeFileList)));
    form->ExcludeString->setCurrentIndex(0);
}

void LoadIncludeHistory(const ProfileFile &profile, TMainSyncForm *form)
{
    fillList(form->IncludeString,
             IncludeHistoryRead(profile.readSectionValues(SettingsSection::IncludeFilterList)));
    form->IncludeString->setCurrentIndex(0);
}

void LoadRecentFolders(const ProfileFile &profile, TMainSyncForm *form)
{
    const auto items = recentItems(form);
    for (size_t i = 0; i < items.size(); ++i) {
        const QString caption =
            profile.readString(SettingsSection::RecentFolderList, RecentFolderKey(int(i) + 1));
        if (!caption.isEmpty())
            items[i]->setText(caption);
        items[i]->setVisible(!caption.isEmpty());
    }
    form->N14->setVisible(form->RecentFolder1->isVisible());
}

void SaveHistories(ProfileFile &profile, TMainSyncForm *form)
{
    writeList(profile, SettingsSection::ExcludeFileList,
              ExclusionHistoryToWrite(selectedEntryFirst(form->ExcludeString)));
    writeList(profile, SettingsSection::IncludeFilterList,
              IncludeHistoryToWrite(selectedEntryFirst(form->IncludeString)));
    writeList(profile, SettingsSection::BatchFileList,
              BatchHistoryToWrite(selectedEntryFirst(form->BatchFileLoadList)));

    RecentCaptions captions = recentCaptions(form);
    const QString source = folderOfList(form->DirectoryListBox1);
    const QString target = folderOfList(form->DirectoryListBox2);
    // A pair without both folders, or one its caption cannot give back, could never be
    // chosen again.
    if (IsStorableRecentPair(source, target)) {
        captions = RecentCaptionsWithPair(captions, RecentFolderPair(source, target));
        const auto items = recentItems(form);
        for (size_t i = 0; i < items.size(); ++i)
            items[i]->setText(captions[i]);
    }
    // This runs even without a storable pair; the captions then go back as the menu items hold
    // them.
    writeList(profile, SettingsSection::RecentFolderList, RecentFoldersToWrite(captions));
}

qint16 FindRecentFolder(const QString &text)
{
    // Without a main window there are no captions to search, so the answer is the one for no
    // match.
    if (!MainSyncForm)
        return 0;
    return qint16(FindRecentCaption(recentCaptions(MainSyncForm), text));
}
