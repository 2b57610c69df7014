#pragma once

#include "support/app/AppWindows.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

class TFileListBox;
class TMainSyncForm;
class ZipKit;

// What the stand-in for the file listing's filter was handed for one entry.
struct HandedEntry
{
    QString name;
    QString folder;
    int side = 0;
    qint64 size = 0;
    qint32 time = 0;
    int attr = 0;
    qint64 packedSize = 0;
};

// The main window offscreen on temporary drives C: and D:, with a stand-in for the file
// listing's filter: it adds entries up to sizeLimit bytes to the side's list and records
// what it was handed.
class ArchiveWindow : public ::testing::Test
{
protected:
    ArchiveWindow();
    ~ArchiveWindow() override;

    // Points a side's folder list at a DOS folder.
    void showFolder(int side, const QString &dosFolder);
    // Makes the named files (size 100 × their position, from 1) in folder and stores them in
    // the folder's archive, by a kit of its own; returns the archive's DOS name.
    QString makeArchive(const QString &dosFolder, const QStringList &names,
                        const QString &password = {});
    QStringList listed(const TFileListBox *list) const;
    QStringList messages() const;

    AppWindows app;
    TMainSyncForm *form;
    ZipKit *kit;
    qint64 sizeLimit = -1; // -1: every entry passes
    QList<HandedEntry> handed;
};

// Writes an archive whose entries carry the given names as they stand, as another program
// might; each entry holds a few bytes.
void writeForeignArchive(const QString &hostPath, const QStringList &entryNames);
