// Checking and repairing an archive. The check is libzip's consistency check and, for a full
// check, a read of every entry against its CRC. A repair reads the local headers in order with
// libarchive's streaming reader (which needs no central directory), keeps every entry that
// reads whole, writes them into a new archive beside the old one and renames it over the old
// one once the new one checks clean.

#include "platform/ZipKit.h"

#include "platform/ZipEntrySource.h"
#include "platform/ZipKitNames.h"
#include "platform/ZipKitPrivate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>

using ZipKitPrivate::EntryInfo;
using ZipKitPrivate::SalvagedEntry;

namespace {

// The attributes given to a salvaged entry that the central directory says nothing about.
constexpr int kArchiveBit = 0x20;

struct ArchiveReaderDeleter
{
    void operator()(struct archive *reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<struct archive, ArchiveReaderDeleter>;

// The UTF-8 form is missing when libarchive cannot convert the stored name; the raw bytes are then
// read as UTF-8. An empty result makes salvageEntries pass the entry over.
QString entryPathOf(struct archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry))
        return QString::fromUtf8(raw);
    return QString();
}

// The DOS attributes of the entries as the central directory gives them, when libzip can still
// read one; local headers do not carry them.
QHash<QString, int> centralAttributes(const QString &hostPath)
{
    QHash<QString, int> attributes;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(hostPath).constData(), ZIP_RDONLY, &error);
    // A lost central directory is an expected case in a repair, so this is no error: the empty
    // table lets every entry fall back to kArchiveBit.
    if (archive == nullptr)
        return attributes;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        EntryInfo entry;
        if (ZipKitPrivate::readEntryInfo(archive, zip_uint64_t(i), &entry))
            attributes.insert(entry.name, entry.attributes);
    }
    zip_discard(archive);
    return attributes;
}

} // namespace

int ZipKit::FixArchive(bool full)
{
    beginOperation(true);
    if (m_zipFileName.isEmpty())
        return zkCannotStart;
    const QString archiveHost = archiveHostPath(Access::Read);
    if (!QFileInfo(archiveHost).isFile())
        return zkNoAccess;
    bool damaged = false;
    const int checked = checkArchive(archiveHost, full, &damaged);
    // A result other than zkOk means that the check was aborted or could not judge the archive, so
    // nothing is rewritten. Only a finished check that found damage goes on to the repair.
    if (checked != zkOk || !damaged)
        return checked;
    return repairArchive(archiveHost);
}

int ZipKit::checkArchive(const QString &hostPath, bool full, bool *damaged)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(hostPath).constData(),
                              ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // Failing to open has two meanings. zkTestFailed says the structure is broken, which is
        // reported through damaged with zkOk so that the repair starts; any other code, such as
        // missing access, is returned and stops the operation.
        const int code = ZipKitPrivate::resultForZipErrorCode(error, 0);
        *damaged = code == zkTestFailed;
        return *damaged ? int(zkOk) : code;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // One damaged entry is enough to call for a repair, so the loop ends at the first.
    for (zip_int64_t i = 0; i < count && !*damaged; ++i) {
        EntryInfo entry;
        if (!ZipKitPrivate::readEntryInfo(archive, zip_uint64_t(i), &entry)) {
            *damaged = true;
            break;
        }
        emit Fixing(ZipKitNames::eventName(entry.name));
        if (checkAbort())
            break;
        // A quick check stops here, with the directory data alone; a full one goes on to read the
        // contents of each entry that is not a folder.
        if (!full || entry.folder)
            continue;
        emit Testing(ZipKitNames::eventName(entry.name), entry.size, entry.compressedSize,
                     entry.attributes, entry.dosDateTime);
        if (checkAbort())
            break;
        const int tested = testEntry(archive, zip_uint64_t(i), entry);
        if (tested == zkAborted) {
            noteFailure(tested);
            break;
        }
        // An entry that cannot be decrypted cannot be judged; it is not counted as damage.
        *damaged = tested != zkOk && tested != zkSkipped && tested != zkNoAccess;
    }
    zip_discard(archive);
    return m_result;
}

int ZipKit::testEntry(zip_t *archive, quint64 index, const EntryInfo &entry)
{
    zip_file_t *file = nullptr;
    const int opened = openEntry(archive, index, entry, &file);
    // A failed open counts as damage unless the operation was aborted or the entry is encrypted
    // and its password is the problem. zkNoAccess on an unencrypted entry therefore becomes
    // zkTestFailed.
    if (opened != zkOk) {
        // For an encrypted entry these say the password is missing or wrong.
        const bool noPassword = opened == zkSkipped || opened == zkNoAccess;
        if (opened == zkAborted || (entry.encrypted && noPassword))
            return opened;
        return zkTestFailed;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int code = zkOk;
    zip_int64_t got = 0;
    // The data is thrown away; reading to the end is what makes libzip compare the CRC, and a
    // mismatch shows up as a negative count.
    while ((got = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
    }
    if (got < 0)
        code = ZipKitPrivate::resultForZipError(zip_file_get_error(file));
    zip_fclose(file);
    // Whatever the library calls it, data that does not read back is damage.
    return code == zkOk || code == zkAborted ? code : int(zkTestFailed);
}

QString ZipKit::scratchParent(const QString &archiveHost) const
{
    // The chosen folder is used only when it exists and can be written to; otherwise the scratch
    // folder goes beside the archive.
    if (m_useTempFile && !m_tempPath.isEmpty()) {
        const QString temp = resolve(m_tempPath, true);
        if (QFileInfo(temp).isDir() && QFileInfo(temp).isWritable())
            return temp;
    }
    return QFileInfo(archiveHost).absolutePath();
}

int ZipKit::repairArchive(const QString &archiveHost)
{
    // The folder and the data files in it are removed when this object goes out of scope, on every
    // return. It has to live until writeSalvaged is done, because the new archive is filled from
    // those files.
    QTemporaryDir scratch(scratchParent(archiveHost) + QStringLiteral("/.kvfix-XXXXXX"));
    if (!scratch.isValid())
        return zkTempFile;
    QList<SalvagedEntry> entries;
    const int salvaged = salvageEntries(archiveHost, scratch.path(), &entries);
    if (salvaged != zkOk)
        return salvaged;
    // salvageEntries returns zkOk even when it found nothing, so the empty list is what tells that
    // the archive is beyond repair.
    if (entries.isEmpty())
        return zkTooCorrupt;

    const QString rebuilt = ZipKitPrivate::siblingTempName(archiveHost);
    int code = writeSalvaged(rebuilt, entries);
    // The new archive has to pass verification before it may replace the old one. The rename below
    // is the only step here that changes the old archive, so a failure before it costs nothing but
    // the temporary file.
    if (code == zkOk)
        code = verifyArchive(rebuilt, int(entries.size()));
    // The rename brings in a new file with its own permissions, so those of the old archive are
    // copied over first.
    if (code == zkOk)
        QFile::setPermissions(rebuilt, QFile::permissions(archiveHost));
    if (code == zkOk
        && ::rename(QFile::encodeName(rebuilt).constData(),
                    QFile::encodeName(archiveHost).constData()) != 0) {
        code = ZipKitPrivate::resultForErrno(errno);
    }
    if (code != zkOk)
        QFile::remove(rebuilt);
    return code;
}

// The passphrase question while libarchive decrypts one entry.
struct ZipKitPrivate::PassphraseQuery
{
    ZipKit *kit = nullptr;
    QString name;
    // Owns the bytes whose address the callback hands to libarchive, so it must outlast that use.
    QByteArray given;
    // Questions put for the current entry; salvageEntries sets it back to 0 for each one.
    int asked = 0;
    // The outcome of the latest question, which lets salvageEntries tell an abort by the handler
    // from a plain read failure.
    int code = ZipKit::zkOk;
};

const char *ZipKit::passphraseCallback(struct archive *, void *data)
{
    // libarchive asks again when a passphrase does not fit. After three questions for one entry
    // the callback returns null, which ends the attempts.
    constexpr int kQueries = 3;
    auto *query = static_cast<ZipKitPrivate::PassphraseQuery *>(data);
    // A set password was handed over before reading; only a query can give another.
    if (!query->kit->m_password.isEmpty() || query->asked >= kQueries)
        return nullptr;
    ++query->asked;
    query->code = query->kit->passwordFor(query->name, 1, &query->given);
    // The pointer leads into query->given and holds until the next question overwrites it.
    return query->code == zkOk ? query->given.constData() : nullptr;
}

int ZipKit::salvageEntries(const QString &archiveHost, const QString &scratchFolder,
                           QList<SalvagedEntry> *entries)
{
    // Read up front through libzip, because the streaming reader below goes by the local headers,
    // which have no attributes.
    const QHash<QString, int> attributes = centralAttributes(archiveHost);
    ArchiveReader reader(archive_read_new());
    archive_read_support_format_zip_streamable(reader.get());
    // A password set by the caller goes before one that a handler gave earlier in this operation.
    // writeSalvaged chooses in the same way, so entries are encrypted again with the password
    // chosen there.
    const QByteArray password = m_password.isEmpty() ? m_queriedPassword : m_password.toUtf8();
    if (!password.isEmpty())
        archive_read_add_passphrase(reader.get(), password.constData());
    // libarchive keeps the address of this object for its callback, so it has to stay alive while
    // entries are read.
    ZipKitPrivate::PassphraseQuery query;
    query.kit = this;
    archive_read_set_passphrase_callback(reader.get(), &query, &ZipKit::passphraseCallback);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveHost).constData(),
                                   1 << 16)
        != ARCHIVE_OK) {
        return zkOk; // nothing recognisable: too corrupt
    }

    QHash<QString, qsizetype> position; // a later header of the same name wins
    int serial = 0;
    struct archive_entry *header = nullptr;
    int status = ARCHIVE_OK;
    // A warning still delivers a usable header. The end of the archive or a worse error ends the
    // loop, and whatever was salvaged up to then is kept.
    while ((status = archive_read_next_header(reader.get(), &header)) == ARCHIVE_OK
           || status == ARCHIVE_WARN) {
        SalvagedEntry entry;
        entry.name = entryPathOf(header);
        if (entry.name.isEmpty() || ZipKitNames::isFolderEntry(entry.name)
            || archive_entry_filetype(header) == AE_IFDIR) {
            continue;
        }
        emit Fixing(ZipKitNames::eventName(entry.name));
        if (checkAbort())
            return m_result;
        entry.encrypted = archive_entry_is_data_encrypted(header);
        // Data files are named by number, not by entry, so folders or odd characters in an entry
        // name play no part in the path and two entries of the same name get separate files.
        entry.dataPath = scratchFolder + u'/' + QString::number(serial++);
        entry.mtime = archive_entry_mtime(header);
        entry.attributes = attributes.value(entry.name, kArchiveBit);
        query.name = entry.name;
        query.asked = 0;
        const int copied = copyEntryData(reader.get(), header, &entry);
        // A damaged entry is dropped before the list is touched, so an earlier whole copy of the
        // same name stays in place.
        if (copied == zkTestFailed)
            continue; // damaged: left out
        // Other failures, such as a full disk or a missing password, end the whole repair. The old
        // archive is then left as it is, with the unread entry still in it.
        if (copied != zkOk) {
            // An entry that cannot be read back must not be dropped for want of a password.
            return query.code == zkAborted ? int(zkAborted) : copied;
        }
        // Headers a.txt, b.txt, a.txt leave two entries: the third one overwrites slot 0, so a.txt
        // keeps its place but gets the later data. The names in the list are thus unique, and
        // verifyArchive can count on its length.
        const auto known = position.constFind(entry.name);
        if (known != position.constEnd()) {
            (*entries)[known.value()] = entry;
        } else {
            position.insert(entry.name, entries->size());
            entries->append(entry);
        }
    }
    return zkOk;
}

int ZipKit::copyEntryData(struct archive *reader, struct archive_entry *header,
                          SalvagedEntry *entry)
{
    QFile out(entry->dataPath);
    if (!out.open(QIODevice::WriteOnly))
        return zkTempFile;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    la_ssize_t got = 0;
    while ((got = archive_read_data(reader, buffer.data(), size_t(buffer.size()))) > 0) {
        // A short write is taken as a full disk; the partial file is removed at once to free its
        // space.
        if (out.write(buffer.constData(), got) != got) {
            out.remove();
            return zkDiskFull;
        }
        total += got;
    }
    out.close();
    // A negative count means that the entry did not read to its end, so its partial data is
    // discarded even if many bytes had come through.
    if (got < 0) {
        out.remove();
        // A wrong passphrase fails before any data; that entry is not known to be damaged.
        if (entry->encrypted && total == 0 && got == ARCHIVE_FAILED)
            return zkNoAccess;
        return zkTestFailed;
    }
    // A header that states 5000 bytes while only 4096 came out marks the entry as damaged. The
    // size can be unset, since ZIP allows it to follow the data; then there is nothing to compare.
    if (archive_entry_size_is_set(header) && archive_entry_size(header) != total) {
        out.remove();
        return zkTestFailed;
    }
    entry->size = total;
    // The data file stays in the scratch folder and is now described by entry, for writeSalvaged
    // to read.
    return zkOk;
}

int ZipKit::writeSalvaged(const QString &newArchive, const QList<SalvagedEntry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(newArchive).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return ZipKitPrivate::resultForZipErrorCode(error, 0);
    const QByteArray password = m_password.isEmpty() ? m_queriedPassword : m_password.toUtf8();
    for (const SalvagedEntry &entry : entries) {
        ZipEntryInput input;
        input.hostPath = entry.dataPath;
        input.size = entry.size;
        input.mtime = entry.mtime; // keeps the entry's time; see ZipEntrySource
        input.attributes = entry.attributes;
        input.hostSystem = ZipKitPrivate::hostSystemFor(entry.name);
        // Returning false asks the source to stop, so an abort requested during writing takes
        // effect between pieces of data.
        input.progressed = [this](qint64) { return !m_abortRequested; };
        zip_source_t *source = createZipEntrySource(archive, std::move(input));
        const QByteArray name = entry.name.toUtf8();
        // On success the archive takes over the source. After a failure it still belongs to this
        // code, which is why it is freed below; a source that could not be created is treated as
        // the same failure.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const int code = ZipKitPrivate::resultForZipError(zip_get_error(archive));
            // Discarding drops all pending additions, so no half-built archive is written.
            zip_discard(archive);
            return code;
        }
        ZipKitPrivate::setEntryCompression(archive, zip_uint64_t(index), entry.name,
                                           m_compression, m_storedExtensions);
        zip_file_set_external_attributes(archive, zip_uint64_t(index), 0,
                                         ZipKitPrivate::hostSystemFor(entry.name),
                                         zip_uint32_t(entry.attributes));
        // An entry that was encrypted must not end up readable in the rebuilt archive, so it is
        // encrypted again.
        if (entry.encrypted) {
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE,
                                    password.constData());
        }
    }
    // libzip reads the sources only when the archive is closed, so the scratch files are needed up
    // to this point and write errors surface here.
    return closeArchive(archive);
}

int ZipKit::verifyArchive(const QString &hostPath, int expectedEntries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(hostPath).constData(),
                              ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr)
        return zkTestFailed;
    // A different number of entries means that something was lost in writing, and the contents are
    // then not read at all.
    int code = zip_get_num_entries(archive, 0) == expectedEntries ? int(zkOk)
                                                                   : int(zkTestFailed);
    // Every entry is read back in full and the first result other than zkOk ends the loop. Unlike
    // in checkArchive, an entry that cannot be decrypted also counts against the archive, so the
    // old one is not replaced.
    for (zip_int64_t i = 0; code == zkOk && i < expectedEntries; ++i) {
        EntryInfo entry;
        if (!ZipKitPrivate::readEntryInfo(archive, zip_uint64_t(i), &entry))
            code = zkTestFailed;
        else
            code = testEntry(archive, zip_uint64_t(i), entry);
    }
    zip_discard(archive);
    return code;
}
