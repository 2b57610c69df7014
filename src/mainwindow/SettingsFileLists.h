#pragma once

class ProfileFile;
class TMainSyncForm;

// The four histories and the recent folder items of the main window, read from and written
// to their list sections.
void LoadBatchHistory(const ProfileFile &profile, TMainSyncForm *form);
void LoadExclusionHistory(const ProfileFile &profile, TMainSyncForm *form);
void LoadIncludeHistory(const ProfileFile &profile, TMainSyncForm *form);
void LoadRecentFolders(const ProfileFile &profile, TMainSyncForm *form);

// Each list section is erased and written anew, in the order exclusion, include, batch,
// recent folder pairs; the current folder pair becomes the first recent pair.
void SaveHistories(ProfileFile &profile, TMainSyncForm *form);
