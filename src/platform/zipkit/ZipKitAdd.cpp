// Adding files to an archive: gathering the files the list names, deciding by mode, staging
// them as entries and writing the archive in one zip_close.

#include "platform/zipkit/ZipKit.h"

#include "platform/zipkit/ZipEntrySource.h"
#include "platform/zipkit/ZipKitDosTime.h"
#include "platform/zipkit/ZipKitNames.h"
#include "platform/zipkit/ZipKitPrivate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using ZipKitPrivate::EntryInfo;
using ZipKitPrivate::FileToAdd;
using ZipKitPrivate::ZipArchive;
using ZipKitPrivate::ZipSource;

namespace {

// Tested with a bitwise and, so either bit alone is enough: a file with only the system bit (0x04)
// is left out like a hidden one unless IncludeHiddenFiles is set.
constexpr int kHiddenOrSystem = 0x02 | 0x04;
// Masks out the other bits an attribute reader may return: 0x30 & 0x27 leaves 0x20, for example.
constexpr int kStoredAttributes = 0x27; // read-only, hidden, system, archive

// The index is the one libzip uses in the archive open at the moment, so it means nothing once
// that archive is closed.
struct ExistingEntry
{
    zip_uint64_t index = 0;
    qint32 dosDateTime = 0;
};

// Keeps the caller's path style: "C:\docs" gives a backslash, "/home/docs" a slash, and a name
// with neither separator, such as "docs", a slash.
QChar separatorOf(const QString &path)
{
    return path.contains(u'\\') ? u'\\' : u'/';
}

// An empty folder stays empty, because a lone separator would turn a relative path into one from
// the root.
QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder;
    return folder + separatorOf(folder);
}

// Links are resolved so that two routes to one file compare equal. canonicalFilePath is empty for
// a file that does not exist, which is normal for an archive about to be created, hence the
// absolute path instead.
QString canonicalOrAbsolute(const QString &hostPath)
{
    const QFileInfo info(hostPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Entries whose information cannot be read are left out of the index. If a name occurs twice, the
// later entry replaces the earlier one in the hash.
QHash<QString, ExistingEntry> indexEntries(zip_t *archive)
{
    QHash<QString, ExistingEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        EntryInfo entry;
        // By the exact name: a.txt and A.TXT may be two files, and one must never replace
        // the other's entry.
        if (ZipKitPrivate::readEntryInfo(archive, zip_uint64_t(i), &entry))
            entries.insert(entry.name, {zip_uint64_t(i), entry.dosDateTime});
    }
    return entries;
}

// existing is null when the archive has no entry of that name; both modes test for this before
// they read its time. A mode other than freshen or update takes the file unconditionally.
bool isWanted(int mode, const FileToAdd &file, const ExistingEntry *existing)
{
    switch (mode) {
    case ZipKit::xpmFreshen:
        return existing != nullptr
               && ZipKitDosTime::isLater(file.dosDateTime, existing->dosDateTime);
    case ZipKit::xpmUpdate:
        return existing == nullptr
               || ZipKitDosTime::isLater(file.dosDateTime, existing->dosDateTime);
    default:
        return true;
    }
}

// Builds a fresh QFileInfo to compare the disk as it is now with the size and whole-second time
// that addCandidate recorded.
bool isAsGathered(const FileToAdd &file)
{
    const QFileInfo now(file.hostPath);
    return now.size() == file.size && time_t(now.lastModified().toSecsSinceEpoch()) == file.mtime;
}

} // namespace

// One instance serves all items of a call, so a name clash is found between two items as well as
// within one folder.
struct ZipKitPrivate::Gathering
{
    QList<FileToAdd> files;
    QHash<QString, QString> hostByName; // entry name -> canonical host path
    QString archiveCanonical;
};

int ZipKit::AddFiles(int mode)
{
    // Must precede beginOperation: event handlers can call back into the kit, and a nested call
    // must not disturb the items and result of the running one.
    if (m_busy)
        return zkBusy;
    const Running running(this);
    beginOperation(true);
    if (m_zipFileName.isEmpty()) {
        failAllItems();
        return zkCannotStart;
    }
    const QString archiveHost = archiveHostPath(Access::Write);
    if (const int replaceable = checkReplaceable(archiveHost); replaceable != zkOk) {
        failAllItems();
        return replaceable;
    }
    ZipKitPrivate::Gathering gathering;
    gathering.archiveCanonical = canonicalOrAbsolute(archiveHost);
    for (qsizetype item = 0; item < m_items.size(); ++item)
        gatherItem(item, &gathering);
    if (checkAbort()) { // set by a Skipping handler
        failAllItems();
        return m_result;
    }
    // zkNothingToDo is answered only when no failure was noted. A list holding just one hidden
    // file therefore ends with zkSkipped, not with 100.
    if (gathering.files.isEmpty())
        return m_result == zkOk ? int(zkNothingToDo) : m_result;

    ZipArchive archive;
    const int code = openArchive(Access::Write, ZIP_CREATE, &archive);
    if (code != zkOk) {
        noteFailure(code);
        failAllItems();
        return m_result;
    }
    // The index can be built once before staging, since replacing an entry keeps its index and a
    // new entry goes to the end.
    const QHash<QString, ExistingEntry> existing = indexEntries(archive.get());
    QList<FileToAdd> staged;
    for (const FileToAdd &file : std::as_const(gathering.files)) {
        const auto found = existing.constFind(file.entryName);
        const ExistingEntry *entry = found == existing.constEnd() ? nullptr : &found.value();
        // An entry that is already up to date is no failure, so its item is not marked.
        if (!isWanted(mode, file, entry))
            continue;
        const int staging = stageFile(archive.get(), file, entry ? qint64(entry->index) : -1);
        if (staging != zkOk) {
            noteFailure(staging);
            failItem(file.item);
            emit Skipping(ZipKitNames::eventName(file.entryName), staging);
            continue;
        }
        staged.append(file);
    }
    // Files were found but none was staged: the result is zkOk if all were up to date, or else the
    // failure noted on the way. The archive is not written.
    if (staged.isEmpty())
        return m_result;
    // libzip reads the staged files only while it closes the archive, so read errors and aborts
    // can still surface here. Ownership moves along, and archive must not be used afterwards.
    const int closing = closeArchive(std::move(archive));
    if (closing != zkOk) {
        // Nothing of this call reached the archive.
        noteFailure(closing);
        for (const FileToAdd &file : std::as_const(staged))
            failItem(file.item);
        return m_result;
    }
    // Runs only after the archive was written, and only over staged files: one passed over as up
    // to date stays on disk. A failed removal changes the result but does not mark the item, whose
    // contents did reach the archive.
    if (m_moveFiles) {
        for (const FileToAdd &file : std::as_const(staged)) {
            // A file written to since it was gathered holds more than its entry: it stays.
            if (!isAsGathered(file) || !QFile::remove(file.hostPath))
                noteFailure(zkNoAccess);
        }
    }
    return m_result;
}

void ZipKit::gatherItem(qsizetype item, ZipKitPrivate::Gathering *gathering)
{
    // Every item names one file or folder literally: a name holding '*' or '?' is that name,
    // never a mask that could pull in files the program did not mean.
    const QString &path = m_items.at(item);
    if (path.isEmpty())
        return;
    const QString hostPath = resolve(path, false);
    const QFileInfo info(hostPath);
    // isDir follows links, so a link to a folder that is itself an item is walked, unlike links
    // met during recursion.
    if (info.isDir()) {
        gatherFolder(item, withSeparator(path), hostPath, gathering);
        return;
    }
    if (!info.isFile()) {
        // Missing, or a FIFO or device that would block or never end.
        noteFailure(zkNoAccess);
        failItem(item);
        emit Skipping(ZipKitNames::eventName(ZipKitNames::storedName(path, m_usePaths)),
                      zkNoAccess);
        return;
    }
    addCandidate(item, path, hostPath, gathering);
}

// Walks two parallel paths: hostFolder is read from disk, while dosPrefix, which ends in a
// separator, builds the names. For the item "C:\docs", a file a.txt is passed on as
// "C:\docs\a.txt". The item number goes down unchanged, so a failure deep in the tree marks the
// item that led there.
void ZipKit::gatherFolder(qsizetype item, const QString &dosPrefix, const QString &hostFolder,
                          ZipKitPrivate::Gathering *gathering)
{
    const QFileInfo folderInfo(hostFolder);
    if (!folderInfo.isDir() || !folderInfo.isReadable() || !folderInfo.isExecutable()) {
        // A folder that cannot be looked into is a failure, never an empty folder.
        noteFailure(zkNoAccess);
        failItem(item);
        emit Skipping(ZipKitNames::eventName(dosPrefix.isEmpty() ? hostFolder : dosPrefix),
                      zkNoAccess);
        return;
    }
    const QDir folder(hostFolder);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    // Without QDir::System neither FIFOs, sockets nor devices are listed.
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, order);
    // Hidden files are in this list whatever IncludeHiddenFiles says, because addCandidate is what
    // reports them as skipped.
    for (const QFileInfo &file : files) {
        // A host name with a backslash has no DOS form.
        if (file.fileName().contains(u'\\'))
            continue;
        addCandidate(item, dosPrefix + file.fileName(), file.filePath(), gathering);
    }
    if (!m_recurse)
        return;
    // Links to folders are never followed: they could loop or lead outside the tree.
    const QFileInfoList folders = folder.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, order);
    for (const QFileInfo &child : folders) {
        if (child.fileName().contains(u'\\'))
            continue;
        // Leaving out a folder here leaves out everything beneath it.
        if (!m_includeHiddenFiles && (attributesOf(child.filePath()) & kHiddenOrSystem))
            continue;
        // The separator follows the prefix: "C:\docs\" and "sub" give "C:\docs\sub\".
        const QString childPrefix = dosPrefix + child.fileName() + separatorOf(dosPrefix);
        gatherFolder(item, childPrefix, child.filePath(), gathering);
    }
}

// The first file to claim an entry name keeps it. With paths dropped, "a\x.txt" and "b\x.txt" both
// become x.txt, and the second is reported with zkNamesRepeated.
void ZipKit::addCandidate(qsizetype item, const QString &dosPath, const QString &hostPath,
                          ZipKitPrivate::Gathering *gathering)
{
    const QString canonical = canonicalOrAbsolute(hostPath);
    if (canonical == gathering->archiveCanonical)
        return; // never the archive into itself
    const QString entryName = ZipKitNames::storedName(dosPath, m_usePaths);
    const int attributes = attributesOf(hostPath);
    if (!m_includeHiddenFiles && (attributes & kHiddenOrSystem)) {
        // Passed over, but never in silence: the caller may have counted on the file.
        noteFailure(zkSkipped);
        failItem(item);
        emit Skipping(ZipKitNames::eventName(entryName), zkSkipped);
        return;
    }
    if (ZipKitNames::isRefusedBareName(ZipKitNames::bareName(entryName))) {
        noteFailure(zkNoAccess);
        failItem(item);
        emit Skipping(ZipKitNames::eventName(dosPath), zkNoAccess);
        return;
    }
    const auto taken = gathering->hostByName.constFind(entryName);
    if (taken != gathering->hostByName.constEnd()) {
        if (taken.value() == canonical)
            return; // the same file named twice
        noteFailure(zkNamesRepeated);
        failItem(item);
        emit Skipping(ZipKitNames::eventName(entryName), zkNamesRepeated);
        return;
    }
    // The name is claimed only after the checks above, so a refused file cannot block a later one
    // of the same name.
    gathering->hostByName.insert(entryName, canonical);

    const QFileInfo info(hostPath);
    FileToAdd file;
    file.item = item;
    file.hostPath = hostPath;
    file.entryName = entryName;
    file.size = info.size();
    // Size and time are a snapshot: they go to the entry source and later decide whether MoveFiles
    // may remove the file.
    file.mtime = time_t(info.lastModified().toSecsSinceEpoch());
    file.dosDateTime = ZipKitDosTime::fromTime(file.mtime);
    file.attributes = attributes & kStoredAttributes;
    gathering->files.append(file);
}

// Registers the file with the open archive without reading its contents. An existingIndex of -1
// adds a new entry; zero or more replaces that entry.
int ZipKit::stageFile(zip_t *archive, const FileToAdd &file, qint64 existingIndex)
{
    // Opening the file now lets an unreadable one fail alone. Found only during the closing, it
    // would cost the whole call.
    QFile probe(file.hostPath);
    if (!probe.open(QIODevice::ReadOnly))
        return zkNoAccess;
    probe.close();

    EntryInfo shown;
    shown.name = file.entryName;
    shown.size = file.size;
    shown.attributes = file.attributes;
    shown.dosDateTime = file.dosDateTime;
    const bool replacing = existingIndex >= 0;

    ZipEntryInput input;
    input.hostPath = file.hostPath;
    input.size = file.size;
    input.mtime = file.mtime;
    input.attributes = file.attributes;
    input.hostSystem = ZipKitPrivate::hostSystemFor(file.entryName);
    // The callbacks capture copies of shown and replacing, since they outlive this method. The
    // compressed size is passed as 0 because compression has not happened yet.
    input.started = [this, shown, replacing]() {
        const QString name = ZipKitNames::eventName(shown.name);
        if (replacing)
            emit Updating(name, shown.size, 0, shown.attributes, shown.dosDateTime);
        else
            emit Adding(name, shown.size, 0, shown.attributes, shown.dosDateTime);
        // Read after the event, so a handler that requests an abort is heeded at once.
        return !m_abortRequested;
    };
    // lastPercent lives in the closure and so persists between calls, separately for each file. It
    // starts at -1, outside the range of percentages.
    input.progressed = [this, shown, lastPercent = -1](qint64 done) mutable {
        return reportProgress(shown, done, &lastPercent);
    };
    ZipSource source(createZipEntrySource(archive, std::move(input)));
    if (!source)
        return ZipKitPrivate::resultForZipError(zip_get_error(archive));

    zip_uint64_t index = 0;
    if (replacing) {
        index = zip_uint64_t(existingIndex);
        if (zip_file_replace(archive, index, source.get(), 0) != 0)
            return ZipKitPrivate::resultForZipError(zip_get_error(archive));
    } else {
        const QByteArray name = file.entryName.toUtf8();
        // Without the overwrite flag, libzip refuses a name already in the archive instead of
        // replacing its entry.
        const zip_int64_t added =
            zip_file_add(archive, name.constData(), source.get(), ZIP_FL_ENC_UTF_8);
        if (added < 0)
            return ZipKitPrivate::resultForZipError(zip_get_error(archive));
        index = zip_uint64_t(added);
    }
    // libzip takes over the source only when the add or replace succeeds. Until then the wrapper
    // must free it on the error returns; from here on, freeing it as well would be a double
    // release.
    source.release(); // the archive's now
    ZipKitPrivate::setEntryCompression(archive, index, file.entryName, m_compression,
                                       m_storedExtensions);
    zip_file_set_external_attributes(archive, index, 0,
                                     ZipKitPrivate::hostSystemFor(file.entryName),
                                     zip_uint32_t(file.attributes));
    // The time comes from the source's stat (see ZipEntrySource), never from a setter.
    if (m_password.isEmpty()) {
        zip_file_set_encryption(archive, index, ZIP_EM_NONE, nullptr);
    } else {
        const QByteArray password = m_password.toUtf8();
        zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, password.constData());
    }
    return zkOk;
}
