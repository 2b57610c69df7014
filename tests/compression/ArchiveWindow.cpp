/*
 * Sets up the main form for archive tests and gives them helpers to build archives and read back
 * what was listed. The constructor installs an entry handler that records what it is handed and
 * decides which names reach a side's list; the destructor takes it out again. Archives come from
 * two sources: makeArchive packs real files through a ZipKit of its own, leaving the form's kit
 * untouched, while writeForeignArchive goes straight to libzip, so an entry name needs no matching
 * file.
 */
#include "ArchiveWindow.h"

#include "compression/ArchiveListing.h"
#include "compression/ArchiveOperation.h"
#include "compression/ArchiveSides.h"
#include "core/compression/FolderArchives.h"
#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/dosfs/DosFileOps.h"
#include "platform/ui/widgets/DirectoryListBox.h"
#include "platform/zipkit/ZipKit.h"
#include "reporting/ReportForm1.h"
#include "support/FileBuilder.h"
#include "support/app/PaneLines.h"

#include <QFile>

#include <zip.h>

ArchiveWindow::ArchiveWindow() : form(MainSyncForm), kit(MainSyncForm->ZipControl)
{
    // Prompts are answered silently unless a test asks for dialogs.
    form->DisplayMessages->setChecked(false);
    ArchiveExtension = QStringLiteral(".ZIP");
    ArchiveBytesDone = 0;
    ArchiveBytesListed = 0;
    // The lambda holds this, so it must not outlive the fixture.
    SetArchiveEntryHandler([this](const QString &name, const QString &folder, int side, qint64 size,
                                  qint32 time, int attr, qint64 packedSize) {
        handed.append({name, folder, side, size, time, attr, packedSize});
        // An entry over the limit stays in handed but not in the list: with a limit of 150,
        // makeArchive's first file (100 bytes) is listed and its second (200) is refused.
        if (sizeLimit >= 0 && size > sizeLimit)
            return false;
        AddNamedLine(SideFileList(side), name);
        return true;
    });
}

ArchiveWindow::~ArchiveWindow()
{
    SetArchiveEntryHandler({});
    // The extension is a global, so a value set by one test would carry over into the next.
    ArchiveExtension = QStringLiteral(".ZIP");
}

void ArchiveWindow::showFolder(int side, const QString &dosFolder)
{
    TDirectoryListBox *folders = side == 1 ? form->DirectoryListBox1 : form->DirectoryListBox2;
    if (!DosFs::directoryExists(dosFolder))
        makeFolder(dosFolder);
    folders->setDirectory(dosFolder);
}

QString ArchiveWindow::makeArchive(const QString &dosFolder, const QStringList &names,
                                   const QString &password)
{
    QStringList files;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = dosFolder + QLatin1Char('\\') + names[i];
        makeFile(path, {.size = 100 * (i + 1)});
        files.append(path);
    }
    const QString archive = FolderArchiveNameOf(dosFolder, ArchiveExtension);
    // A second call for the same folder adds to the same archive, which is how PasswordQueryTest
    // gets an encrypted and a plain entry side by side.
    ZipKit maker;
    maker.setZipFileName(archive);
    maker.setUsePaths(false);
    maker.setPassword(password);
    maker.setFilesToProcess(files);
    EXPECT_EQ(maker.AddFiles(ZipKit::xpmUpdate), ZipKit::zkOk);
    return archive;
}

QStringList ArchiveWindow::listed(const TFileListBox *list) const
{
    return PaneNames(list);
}

QStringList ArchiveWindow::messages() const
{
    return ReportForm1->pages()->model(rpMessages)->texts();
}

void writeForeignArchive(const QString &hostPath, const QStringList &entryNames)
{
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(hostPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char kData[] = "data";
    for (const QString &name : entryNames) {
        // libzip reads the buffer only when the archive is closed and, with the last argument 0,
        // does not free it; kData is static and so outlives that. The - 1 leaves out the
        // terminating null, giving 4 bytes.
        zip_source_t *source = zip_source_buffer(archive, kData, sizeof kData - 1, 0);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0)
            << name.toStdString();
    }
    // The file is written here, so a write error shows only in this result.
    ASSERT_EQ(zip_close(archive), 0);
}
