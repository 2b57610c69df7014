/*
 * Lists, counts, reads and deletes the entries of one zip archive. An operation refuses to start
 * while m_busy is set, then resets the state of the last run in beginOperation, opens the archive
 * and walks its entries, sending names out as signals. Handlers run between the steps, so
 * m_abortRequested is looked at after them. Failures met on the way are ranked by noteFailure, and
 * the gravest one becomes the result. Paths and attributes go through replaceable functions shared
 * by the whole process.
 */
#include "platform/zipkit/ZipKit.h"

#include "platform/zipkit/ZipKitNames.h"
#include "platform/zipkit/ZipKitPrivate.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

using ZipKitPrivate::EntryInfo;
using ZipKitPrivate::ZipArchive;
using ZipKitPrivate::ZipEntryFile;

namespace {

constexpr int kReadOnly = 0x01;

// The static inside the function is made at first use, so a resolver can be installed at any point
// of program start. It is empty until then. The reader and the writer are held in the same way.
ZipKit::PathResolver &installedResolver()
{
    static ZipKit::PathResolver resolver;
    return resolver;
}

ZipKit::AttributeReader &installedReader()
{
    static ZipKit::AttributeReader reader;
    return reader;
}

ZipKit::AttributeWriter &installedWriter()
{
    static ZipKit::AttributeWriter writer;
    return writer;
}

constexpr int kHidden = 0x02;
constexpr int kArchive = 0x20;
constexpr QFile::Permissions kWriteBits =
    QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

// Derives DOS bits from what the host file system knows. A file ".profile" without owner write
// permission gives 0x20 + 0x02 + 0x01 = 0x23; a missing file is not called read-only.
int defaultAttributes(const QString &hostPath)
{
    const QFileInfo info(hostPath);
    int attributes = kArchive;
    if (info.fileName().startsWith(u'.'))
        attributes |= kHidden;
    if (info.exists() && !(info.permissions() & QFile::WriteOwner))
        attributes |= kReadOnly;
    return attributes;
}

// Read-only takes the write permission from everyone, but clearing it gives it back to the owner
// alone, so group and others gain nothing. The other attribute bits have no effect here.
bool defaultApplyAttributes(const QString &hostPath, int attributes)
{
    QFile::Permissions permissions = QFile::permissions(hostPath);
    if (attributes & kReadOnly)
        permissions &= ~kWriteBits;
    else
        permissions |= QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(hostPath, permissions);
}

// Which of two results an operation keeps: an abort or a full disk ended it; any error
// outweighs a warning; otherwise the first one stays.
int severity(int code)
{
    switch (code) {
    case ZipKit::zkOk:
        return 0;
    case ZipKit::zkSkipped:
        return 1;
    case ZipKit::zkDiskFull:
        return 3;
    case ZipKit::zkAborted:
        return 4;
    default:
        return 2;
    }
}

} // namespace

ZipKit::ZipKit(QObject *parent) : QObject(parent) {}

ZipKit::~ZipKit() = default;

void ZipKit::setPathResolver(PathResolver resolver)
{
    installedResolver() = std::move(resolver);
}

void ZipKit::setAttributeReader(AttributeReader reader)
{
    installedReader() = std::move(reader);
}

void ZipKit::setAttributeWriter(AttributeWriter writer)
{
    installedWriter() = std::move(writer);
}

QString ZipKit::resolve(const QString &path, bool forWrite)
{
    const PathResolver &resolver = installedResolver();
    return resolver ? resolver(path, forWrite) : path;
}

int ZipKit::attributesOf(const QString &hostPath)
{
    const AttributeReader &reader = installedReader();
    return reader ? reader(hostPath) : defaultAttributes(hostPath);
}

bool ZipKit::applyAttributes(const QString &hostPath, int attributes)
{
    const AttributeWriter &writer = installedWriter();
    return writer ? writer(hostPath, attributes) : defaultApplyAttributes(hostPath, attributes);
}

void ZipKit::setCompression(int level)
{
    // Ignored during an operation, so one run keeps one level. Values outside the range are
    // clamped: 12 becomes 9.
    if (!m_busy)
        m_compression = qBound(0, level, 9);
}

QString ZipKit::MakeRelativePath(const QString &path, const QString &base)
{
    return ZipKitNames::makeRelativePath(path, base);
}

// Must run before anything else in an operation. The file list is copied to m_items, so a signal
// handler that fills m_filesToProcess prepares the next run without disturbing this one. With
// takesItems false the list stays for a later operation. The password typed by the user is
// forgotten here and so lasts for one run.
void ZipKit::beginOperation(bool takesItems)
{
    m_abortRequested = false;
    m_result = zkOk;
    m_queriedPassword.clear();
    m_items = m_filesToProcess;
    m_itemFailed = QList<bool>(m_items.size(), false);
    m_failedItems.clear();
    m_failedEntryNames.clear();
    m_lostEntries.clear();
    m_keptArchive.clear();
    if (takesItems)
        m_filesToProcess.clear();
}

void ZipKit::failItem(qsizetype item)
{
    // An index outside the list, such as -1, is ignored.
    if (item >= 0 && item < m_itemFailed.size())
        m_itemFailed[item] = true;
}

void ZipKit::failAllItems()
{
    m_itemFailed.fill(true);
}

int ZipKit::checkReplaceable(const QString &hostPath) const
{
    // The rule of the file copy: read-only stays read-only unless the user allowed otherwise.
    if (m_replaceReadOnly || !QFileInfo::exists(hostPath))
        return zkOk;
    return (attributesOf(hostPath) & kReadOnly) ? int(zkNoAccess) : int(zkOk);
}

void ZipKit::noteFailure(int code)
{
    // The strict comparison keeps the first of equals: zkSkipped, then zkNoAccess, then
    // zkTestFailed ends as zkNoAccess.
    if (severity(code) > severity(m_result))
        m_result = code;
}

// Besides answering, it records zkAborted, which outranks the other results, so a caller can
// simply stop and return m_result.
bool ZipKit::checkAbort()
{
    if (!m_abortRequested)
        return false;
    noteFailure(zkAborted);
    return true;
}

QString ZipKit::archiveHostPath(Access access) const
{
    // Adding creates or writes the archive of exactly the name given: a user's data.zip beside
    // the folder archive DATA.ZIP is another file, never written into.
    return resolve(m_zipFileName, access == Access::Write);
}

int ZipKit::openArchive(Access access, int flags, ZipArchive *archive)
{
    int error = ZIP_ER_OK;
    *archive = ZipArchive::open(archiveHostPath(access), flags, &error);
    if (*archive)
        return zkOk;
    return ZipKitPrivate::resultForZipErrorCode(error, 0);
}

// libzip takes a plain function pointer, hence the static method with the object passed as state.
// A result other than 0 cancels the close.
int ZipKit::cancelCallback(zip_t *, void *kit)
{
    return static_cast<ZipKit *>(kit)->m_abortRequested ? 1 : 0;
}

int ZipKit::closeArchive(ZipArchive archive)
{
    // libzip writes the pending changes during the close, which can take long, so an abort must be
    // able to reach it there.
    zip_register_cancel_callback_with_state(archive.get(), &ZipKit::cancelCallback, nullptr, this);
    if (archive.close())
        return zkOk;
    // zip_close failed before its rename: the old archive is untouched, the temp file gone.
    return m_abortRequested ? int(zkAborted)
                            : ZipKitPrivate::resultForZipError(zip_get_error(archive.get()));
}

// Picks the password for one attempt. A preset m_password gets a single try, as asking again would
// give the same one. Otherwise the answer remembered from an earlier entry is tried first, and the
// user is asked when there is none or it has failed.
int ZipKit::passwordFor(const QString &name, int attempt, QByteArray *password)
{
    if (!m_password.isEmpty()) {
        *password = m_password.toUtf8();
        return attempt == 0 ? int(zkOk) : int(zkNoAccess);
    }
    if (attempt == 0 && !m_queriedPassword.isEmpty()) {
        *password = m_queriedPassword;
        return zkOk;
    }
    QString given;
    // With no handler connected the answer stays pqIgnore and the entry is skipped. A handler must
    // be connected directly, because it writes through pointers to these locals.
    PwdAnswer answer = pqIgnore;
    emit PwdQuery(ZipKitNames::eventName(name), &given, &answer);
    if (answer == pqAbort || m_abortRequested) {
        m_abortRequested = true;
        return zkAborted;
    }
    if (answer != pqUsePassword || given.isEmpty())
        return zkSkipped;
    // Remembered before it has been tried; if it is wrong, the next attempt asks again and
    // overwrites it.
    m_queriedPassword = given.toUtf8();
    *password = m_queriedPassword;
    return zkOk;
}

int ZipKit::openEntry(zip_t *archive, quint64 index, const EntryInfo &entry, ZipEntryFile *file)
{
    constexpr int kQueries = 3;
    if (!entry.encrypted) {
        *file = ZipEntryFile(zip_fopen_index(archive, index, 0));
        return *file ? int(zkOk) : ZipKitPrivate::resultForZipError(zip_get_error(archive));
    }
    // Three attempts in all. A remembered password that does not fit uses up the first, which
    // leaves the user two questions instead of three.
    for (int attempt = 0; attempt < kQueries; ++attempt) {
        QByteArray password;
        const int code = passwordFor(entry.name, attempt, &password);
        if (code != zkOk)
            return code;
        *file = ZipEntryFile(zip_fopen_index_encrypted(archive, index, 0, password.constData()));
        if (*file)
            return zkOk;
        // Just a wrong password is worth another attempt; a damaged entry would fail in the same
        // way each time.
        if (zip_error_code_zip(zip_get_error(archive)) != ZIP_ER_WRONGPASSWD)
            return ZipKitPrivate::resultForZipError(zip_get_error(archive));
        zip_error_clear(archive);
    }
    return zkNoAccess;
}

bool ZipKit::reportProgress(const EntryInfo &entry, qint64 done, int *lastPercent)
{
    // With 50 of 200 bytes done this is 25. An empty entry counts as 100, which avoids dividing by
    // zero, and data beyond the stated size stays at 100.
    const int percent = entry.size > 0 ? int(qMin<qint64>(100, done * 100 / entry.size)) : 100;
    // Sends one signal per changed percentage, not per block. The caller keeps lastPercent between
    // calls and must start it outside 0 to 100 if the first value is to be reported.
    if (percent != *lastPercent) {
        *lastPercent = percent;
        emit Status(ZipKitNames::eventName(entry.name), entry.size, entry.compressedSize,
                    entry.attributes, entry.dosDateTime, percent);
    }
    return !m_abortRequested;
}

int ZipKit::ListArchive()
{
    if (m_busy)
        return zkBusy;
    const Running running(this);
    beginOperation(true);
    if (m_zipFileName.isEmpty())
        return zkCannotStart;
    ZipArchive archive;
    const int code = openArchive(Access::Read, ZIP_RDONLY, &archive);
    if (code != zkOk)
        return code;
    bool listed = false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        EntryInfo entry;
        if (!ZipKitPrivate::readEntryInfo(archive.get(), zip_uint64_t(i), &entry)) {
            // An unreadable entry marks the result, but the remaining entries are still listed.
            noteFailure(zkTestFailed);
            continue;
        }
        // The user's masks, as the include field gives them.
        if (entry.folder || !ZipKitNames::matchesAnyMask(entry.name, m_items))
            continue;
        listed = true;
        emit Listing(ZipKitNames::eventName(entry.name), entry.size, entry.compressedSize,
                     entry.attributes, entry.dosDateTime);
        if (checkAbort())
            break;
    }
    // An error met on the way is more telling than an empty listing, so it is returned in place of
    // zkNothingToDo.
    if (!listed && m_result == zkOk)
        return zkNothingToDo;
    return m_result;
}

int ZipKit::CountEntries()
{
    // A busy object, a missing name and an archive that cannot be opened all give 0, the same as
    // an archive without files.
    if (m_busy)
        return 0;
    const Running running(this);
    beginOperation(false);
    if (m_zipFileName.isEmpty())
        return 0;
    ZipArchive archive;
    if (openArchive(Access::Read, ZIP_RDONLY, &archive) != zkOk)
        return 0;
    int files = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (name != nullptr && !ZipKitNames::isFolderEntry(QString::fromUtf8(name)))
            ++files;
    }
    return files;
}

bool ZipKit::ReadStoredEntries(QList<StoredEntry> *entries)
{
    // Cleared before the checks, so after a false the list is empty and holds nothing of an
    // earlier archive. True with an empty list means the archive has no file entries.
    entries->clear();
    if (m_busy || m_zipFileName.isEmpty())
        return false;
    const Running running(this);
    beginOperation(false);
    ZipArchive archive;
    if (openArchive(Access::Read, ZIP_RDONLY, &archive) != zkOk)
        return false;
    for (const ZipKitPrivate::EntryInfo &entry : ZipKitPrivate::readEntries(archive.get())) {
        if (!entry.folder)
            entries->append({entry.name, entry.size, entry.dosDateTime});
    }
    return true;
}

int ZipKit::DeleteFiles()
{
    if (m_busy)
        return zkBusy;
    const Running running(this);
    beginOperation(true);
    if (m_zipFileName.isEmpty())
        return zkCannotStart;
    // An empty list names every entry elsewhere; here it must never mean "delete them all".
    if (m_items.isEmpty())
        return zkNothingToDo;
    // Closing replaces the archive by a rename, which the read-only state of the old file does not
    // stop on Unix, so it has to be tested beforehand.
    const int replaceable = checkReplaceable(archiveHostPath(Access::Read));
    if (replaceable != zkOk)
        return replaceable;
    ZipArchive archive;
    // Without ZIP_RDONLY the archive can be changed, and without ZIP_CREATE a missing one is an
    // error.
    const int code = openArchive(Access::Read, 0, &archive);
    if (code != zkOk)
        return code;
    const QList<EntryInfo> entries = ZipKitPrivate::readEntries(archive.get());
    QStringList names;
    // Folders get an empty name instead of being left out, so that position i means the same entry
    // in names, selected and entries.
    for (const EntryInfo &entry : entries)
        names.append(entry.folder ? QString() : entry.name);
    const ZipKitNames::NamedSelection meant = ZipKitNames::selectNamedEntries(names, m_items);
    bool deleted = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!meant.selected.at(i))
            continue;
        emit Deleting(ZipKitNames::eventName(entries.at(i).name));
        // Returning here skips closeArchive, the step that writes out the deletions marked so far.
        if (checkAbort())
            return m_result;
        // Marks the entry without renumbering the others, so the indexes read earlier stay valid.
        zip_delete(archive.get(), entries.at(i).index);
        deleted = true;
    }
    if (!deleted)
        return zkNothingToDo;
    // A close that succeeds gives zkOk, which has the lowest rank and leaves m_result as it is.
    noteFailure(closeArchive(std::move(archive)));
    return m_result;
}
