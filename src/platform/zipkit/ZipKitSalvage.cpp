// Checking and repairing an archive. The check is libzip's consistency check and, for a full
// check, a read of every entry against its CRC. A repair reads the local headers in order with
// libarchive's streaming reader (which needs no central directory). When libzip can still read
// the central directory, the repair works on a copy of the archive: sound entries, and those
// the kit cannot judge (a method it cannot decode, no password), stay byte for byte as they
// are; damaged ones are replaced by what the streaming read saved, or left out. Otherwise the
// saved entries are written into a new archive, each keeping its encryption. The result
// replaces the old archive once it checks clean; a repair that left anything out keeps the
// old archive beside it and says so.

#include "platform/zipkit/ZipKit.h"

#include "platform/zipkit/ZipEntrySource.h"
#include "platform/zipkit/ZipKitNames.h"
#include "platform/zipkit/ZipKitPrivate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <memory>

using ZipKitPrivate::EntryInfo;
using ZipKitPrivate::SalvagedEntry;
using ZipKitPrivate::ZipArchive;
using ZipKitPrivate::ZipEntryFile;
using ZipKitPrivate::ZipSource;

namespace {

constexpr int kArchiveBit = 0x20;

struct ArchiveReaderDeleter
{
    void operator()(struct archive *reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<struct archive, ArchiveReaderDeleter>;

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
    const ZipArchive archive = ZipArchive::open(hostPath, ZIP_RDONLY, &error);
    if (!archive)
        return attributes;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        EntryInfo entry;
        if (ZipKitPrivate::readEntryInfo(archive.get(), zip_uint64_t(i), &entry))
            attributes.insert(entry.name, entry.attributes);
    }
    return attributes;
}

// The encryption of the entry whose local header starts at offset: ZipCrypto, or WinZip AES of
// the strength its extra field gives.
int localHeaderEncryption(const QString &hostPath, qint64 offset)
{
    QFile file(hostPath);
    if (offset < 0 || !file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return ZIP_EM_TRAD_PKWARE;
    const QByteArray header = file.read(30);
    auto word = [&header](int at) {
        return quint16(quint8(header[at]) | (quint8(header[at + 1]) << 8));
    };
    if (header.size() < 30 || !header.startsWith("PK\x03\x04") || word(8) != 99)
        return ZIP_EM_TRAD_PKWARE;
    file.seek(offset + 30 + word(26));
    const QByteArray extra = file.read(word(28));
    for (int at = 0; at + 4 <= extra.size();) {
        const quint16 id = quint16(quint8(extra[at]) | (quint8(extra[at + 1]) << 8));
        const quint16 length = quint16(quint8(extra[at + 2]) | (quint8(extra[at + 3]) << 8));
        if (id == 0x9901 && length >= 5 && at + 4 + 5 <= extra.size()) {
            switch (quint8(extra[at + 4 + 4])) {
            case 1:
                return ZIP_EM_AES_128;
            case 2:
                return ZIP_EM_AES_192;
            default:
                return ZIP_EM_AES_256;
            }
        }
        at += 4 + length;
    }
    return ZIP_EM_AES_256;
}

// "PROJ.ZIP" kept as "PROJ.DAMAGED.ZIP", or "PROJ.DAMAGED2.ZIP" when that is taken.
QString keptName(const QString &bare, int attempt)
{
    const qsizetype dot = bare.lastIndexOf(u'.');
    const QString stem = dot > 0 ? bare.left(dot) : bare;
    const QString extension = dot > 0 ? bare.mid(dot) : QString();
    const QString mark = attempt == 1 ? QStringLiteral(".DAMAGED")
                                      : QStringLiteral(".DAMAGED") + QString::number(attempt);
    return stem + mark + extension;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int ZipKit::FixArchive(bool full)
{
    if (m_busy)
        return zkBusy;
    const Running running(this);
    beginOperation(true);
    if (m_zipFileName.isEmpty())
        return zkCannotStart;
    const QString archiveHost = archiveHostPath(Access::Read);
    if (!QFileInfo(archiveHost).isFile())
        return zkNoAccess;
    bool damaged = false;
    const int checked = checkArchive(archiveHost, full, &damaged);
    if (checked != zkOk || !damaged)
        return checked;
    if (const int replaceable = checkReplaceable(archiveHost); replaceable != zkOk)
        return replaceable;
    return repairArchive(archiveHost);
}

int ZipKit::checkArchive(const QString &hostPath, bool full, bool *damaged)
{
    int error = 0;
    const ZipArchive archive = ZipArchive::open(hostPath, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        const int code = ZipKitPrivate::resultForZipErrorCode(error, 0);
        *damaged = code == zkTestFailed;
        return *damaged ? int(zkOk) : code;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count && !*damaged; ++i) {
        EntryInfo entry;
        if (!ZipKitPrivate::readEntryInfo(archive.get(), zip_uint64_t(i), &entry)) {
            *damaged = true;
            break;
        }
        emit Fixing(ZipKitNames::eventName(entry.name));
        if (checkAbort())
            break;
        if (!full || entry.folder)
            continue;
        emit Testing(ZipKitNames::eventName(entry.name), entry.size, entry.compressedSize,
                     entry.attributes, entry.dosDateTime);
        if (checkAbort())
            break;
        const int tested = testEntry(archive.get(), zip_uint64_t(i), entry);
        if (tested == zkAborted) {
            noteFailure(tested);
            break;
        }
        // An entry that cannot be decoded or decrypted cannot be judged; it is not damage.
        *damaged = tested == zkTestFailed;
    }
    return m_result;
}

int ZipKit::testEntry(zip_t *archive, quint64 index, const EntryInfo &entry)
{
    ZipEntryFile file;
    const int opened = openEntry(archive, index, entry, &file);
    if (opened != zkOk) {
        const int zipError = zip_error_code_zip(zip_get_error(archive));
        if (opened == zkAborted)
            return opened;
        // For an encrypted entry these say the password is missing or wrong.
        const bool noPassword = opened == zkSkipped || opened == zkNoAccess;
        if ((entry.encrypted && noPassword) || zipError == ZIP_ER_COMPNOTSUPP
            || zipError == ZIP_ER_ENCRNOTSUPP)
            return zkSkipped;
        return zkTestFailed;
    }
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int code = zkOk;
    zip_int64_t got = 0;
    while ((got = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
    }
    if (got < 0)
        code = ZipKitPrivate::resultForZipError(zip_file_get_error(file.get()));
    // Whatever the library calls it, data that does not read back is damage.
    return code == zkOk || code == zkAborted ? code : int(zkTestFailed);
}

QString ZipKit::scratchParent(const QString &archiveHost) const
{
    if (m_useTempFile && !m_tempPath.isEmpty()) {
        const QString temp = resolve(m_tempPath, true);
        if (QFileInfo(temp).isDir() && QFileInfo(temp).isWritable())
            return temp;
    }
    return QFileInfo(archiveHost).absolutePath();
}

int ZipKit::repairArchive(const QString &archiveHost)
{
    QTemporaryDir scratch(scratchParent(archiveHost) + QStringLiteral("/.kvfix-XXXXXX"));
    if (!scratch.isValid())
        return zkTempFile;
    ZipKitPrivate::Salvage salvage;
    const int salvaged = salvageEntries(archiveHost, scratch.path(), &salvage);
    if (salvaged != zkOk)
        return salvaged;

    const QString rebuilt = ZipKitPrivate::siblingTempName(archiveHost);
    int expected = 0;
    int code = rebuildFromDirectory(archiveHost, rebuilt, &salvage, &expected);
    if (code == zkTestFailed && !salvage.locked.isEmpty())
        return salvage.lockedCode;
    if (code == zkTestFailed) {
        // No central directory to work from: what the streaming read saved is all there is.
        m_lostEntries.clear();
        for (const QString &name : std::as_const(salvage.unreadable))
            m_lostEntries.append(ZipKitNames::eventName(name));
        if (salvage.endedEarly)
            m_lostEntries.append(QStringLiteral("?"));
        if (salvage.entries.isEmpty()) {
            QFile::remove(rebuilt);
            return zkTooCorrupt;
        }
        expected = int(salvage.entries.size());
        code = writeSalvaged(rebuilt, salvage.entries);
    }
    if (code == zkOk)
        code = verifyArchive(rebuilt, expected);
    if (code == zkOk)
        QFile::setPermissions(rebuilt, QFile::permissions(archiveHost));
    if (code == zkOk && !m_lostEntries.isEmpty())
        code = keepOriginal(archiveHost, rebuilt);
    else if (code == zkOk
             && ::rename(QFile::encodeName(rebuilt).constData(),
                         QFile::encodeName(archiveHost).constData())
                    != 0) {
        code = ZipKitPrivate::resultForErrno(errno);
    }
    if (code != zkOk && code != zkRepairedWithLosses) {
        QFile::remove(rebuilt);
        m_lostEntries.clear();
    }
    return code;
}

int ZipKit::rebuildFromDirectory(const QString &archiveHost, const QString &rebuilt,
                                 ZipKitPrivate::Salvage *salvage, int *expected)
{
    // Works on a copy, so that the archive stays as it was until the result checks clean.
    if (!copyFile(archiveHost, rebuilt))
        return zkTempFile;
    int error = 0;
    ZipArchive archive = ZipArchive::open(rebuilt, 0, &error);
    if (!archive) {
        QFile::remove(rebuilt);
        return zkTestFailed;
    }
    QHash<QString, qsizetype> saved;
    for (qsizetype i = 0; i < salvage->entries.size(); ++i)
        saved.insert(salvage->entries.at(i).name, i);
    QSet<QString> kept;
    int code = zkOk;
    const QList<EntryInfo> entries = ZipKitPrivate::readEntries(archive.get());
    if (entries.size() != zip_get_num_entries(archive.get(), 0))
        m_lostEntries.append(QStringLiteral("?"));
    for (const EntryInfo &entry : entries) {
        if (entry.folder) {
            ++*expected;
            continue;
        }
        emit Fixing(ZipKitNames::eventName(entry.name));
        if (checkAbort()) {
            code = zkAborted;
            break;
        }
        const int tested = testEntry(archive.get(), entry.index, entry);
        if (tested == zkAborted) {
            code = zkAborted;
            break;
        }
        // Sound by the central directory and by its own local header, or not ours to judge:
        // it stays byte for byte. An entry the streaming read could not find reads back
        // through the central directory alone, and libzip does not check its local header.
        const bool sound = tested == zkSkipped || (tested == zkOk && saved.contains(entry.name));
        if (sound) {
            kept.insert(entry.name);
            ++*expected;
            continue;
        }
        const auto found = saved.constFind(entry.name);
        if (found != saved.constEnd() && !kept.contains(entry.name)) {
            code =
                addSalvaged(archive.get(), salvage->entries.at(found.value()), qint64(entry.index));
            if (code != zkOk)
                break;
            kept.insert(entry.name);
            ++*expected;
            continue;
        }
        zip_delete(archive.get(), entry.index);
        m_lostEntries.append(ZipKitNames::eventName(entry.name));
    }
    // Entries whose local headers the central directory no longer names.
    for (qsizetype i = 0; code == zkOk && i < salvage->entries.size(); ++i) {
        const ZipKitPrivate::SalvagedEntry &entry = salvage->entries.at(i);
        if (kept.contains(entry.name))
            continue;
        code = addSalvaged(archive.get(), entry, -1);
        kept.insert(entry.name);
        ++*expected;
    }
    for (const QString &name : std::as_const(salvage->unreadable)) {
        const QString shown = ZipKitNames::eventName(name);
        if (!kept.contains(name) && !m_lostEntries.contains(shown))
            m_lostEntries.append(shown);
    }
    if (code == zkOk)
        code = closeArchive(std::move(archive));
    else
        archive.reset(); // let go of the copy before it is removed
    if (code != zkOk) {
        QFile::remove(rebuilt);
        m_lostEntries.clear();
    }
    return code;
}

int ZipKit::keepOriginal(const QString &archiveHost, const QString &rebuilt)
{
    const QFileInfo archiveInfo(archiveHost);
    QString kept;
    for (int attempt = 1;; ++attempt) {
        kept = archiveInfo.absolutePath() + u'/' + keptName(archiveInfo.fileName(), attempt);
        if (!QFileInfo::exists(kept) && !QFileInfo(kept).isSymLink())
            break;
    }
    const QByteArray archivePath = QFile::encodeName(archiveHost);
    const QByteArray keptPath = QFile::encodeName(kept);
    // A second name for the old archive first, so that it is never without one.
    if (::link(archivePath.constData(), keptPath.constData()) != 0 && !copyFile(archiveHost, kept))
        return zkTempFile;
    if (::rename(QFile::encodeName(rebuilt).constData(), archivePath.constData()) != 0) {
        const int code = ZipKitPrivate::resultForErrno(errno);
        QFile::remove(kept);
        return code;
    }
    // The kept file named in the form the archive was given.
    const qsizetype cut = qMax(m_zipFileName.lastIndexOf(u'\\'), m_zipFileName.lastIndexOf(u'/'));
    m_keptArchive = m_zipFileName.left(cut + 1) + QFileInfo(kept).fileName();
    return zkRepairedWithLosses;
}

// The passphrase question while libarchive decrypts one entry.
struct ZipKitPrivate::PassphraseQuery
{
    ZipKit *kit = nullptr;
    QString name;
    QByteArray given;
    int asked = 0;
    int code = ZipKit::zkOk;
};

const char *ZipKit::passphraseCallback(struct archive *, void *data)
{
    constexpr int kQueries = 3;
    auto *query = static_cast<ZipKitPrivate::PassphraseQuery *>(data);
    // A set password was handed over before reading; only a query can give another.
    if (!query->kit->m_password.isEmpty() || query->asked >= kQueries)
        return nullptr;
    ++query->asked;
    query->code = query->kit->passwordFor(query->name, 1, &query->given);
    return query->code == zkOk ? query->given.constData() : nullptr;
}

int ZipKit::salvageEntries(const QString &archiveHost, const QString &scratchFolder,
                           ZipKitPrivate::Salvage *salvage)
{
    QList<SalvagedEntry> *entries = &salvage->entries;
    const QHash<QString, int> attributes = centralAttributes(archiveHost);
    ArchiveReader reader(archive_read_new());
    archive_read_support_format_zip_streamable(reader.get());
    const QByteArray password = m_password.isEmpty() ? m_queriedPassword : m_password.toUtf8();
    if (!password.isEmpty())
        archive_read_add_passphrase(reader.get(), password.constData());
    ZipKitPrivate::PassphraseQuery query;
    query.kit = this;
    archive_read_set_passphrase_callback(reader.get(), &query, &ZipKit::passphraseCallback);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archiveHost).constData(),
                                   1 << 16)
        != ARCHIVE_OK) {
        salvage->endedEarly = true;
        return zkOk; // nothing recognisable
    }

    QHash<QString, qsizetype> position; // a later header of the same name wins
    int serial = 0;
    struct archive_entry *header = nullptr;
    int status = ARCHIVE_OK;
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
        if (entry.encrypted)
            entry.encryptionMethod =
                localHeaderEncryption(archiveHost, archive_read_header_position(reader.get()));
        entry.dataPath = scratchFolder + u'/' + QString::number(serial++);
        entry.mtime = archive_entry_mtime(header);
        entry.attributes = attributes.value(entry.name, kArchiveBit);
        query.name = entry.name;
        query.asked = 0;
        const int copied = copyEntryData(reader.get(), header, &entry);
        if (copied == zkTestFailed) {
            // Damaged, or of a method the streaming read cannot decode.
            if (!salvage->unreadable.contains(entry.name))
                salvage->unreadable.append(entry.name);
            continue;
        }
        if (copied != zkOk && query.code == zkAborted)
            return zkAborted;
        if (copied == zkNoAccess) {
            // Never dropped for want of a password: the central directory may keep it as it
            // is; without one the repair does not go on.
            salvage->locked.append(entry.name);
            salvage->lockedCode = copied;
            continue;
        }
        if (copied != zkOk)
            return copied;
        salvage->unreadable.removeAll(entry.name);
        const auto known = position.constFind(entry.name);
        if (known != position.constEnd()) {
            (*entries)[known.value()] = entry;
        } else {
            position.insert(entry.name, entries->size());
            entries->append(entry);
        }
    }
    salvage->endedEarly = status != ARCHIVE_EOF;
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
        if (out.write(buffer.constData(), got) != got) {
            out.remove();
            return zkDiskFull;
        }
        total += got;
    }
    out.close();
    if (got < 0) {
        out.remove();
        // A wrong passphrase fails before any data; that entry is not known to be damaged.
        if (entry->encrypted && total == 0 && got == ARCHIVE_FAILED)
            return zkNoAccess;
        return zkTestFailed;
    }
    if (archive_entry_size_is_set(header) && archive_entry_size(header) != total) {
        out.remove();
        return zkTestFailed;
    }
    entry->size = total;
    return zkOk;
}

int ZipKit::addSalvaged(zip_t *archive, const SalvagedEntry &entry, qint64 replacing)
{
    const QByteArray password = m_password.isEmpty() ? m_queriedPassword : m_password.toUtf8();
    ZipEntryInput input;
    input.hostPath = entry.dataPath;
    input.size = entry.size;
    input.mtime = entry.mtime; // keeps the entry's time; see ZipEntrySource
    input.attributes = entry.attributes;
    input.hostSystem = ZipKitPrivate::hostSystemFor(entry.name);
    input.progressed = [this](qint64) {
        return !m_abortRequested;
    };
    ZipSource source(createZipEntrySource(archive, std::move(input)));
    const QByteArray name = entry.name.toUtf8();
    zip_int64_t index = -1;
    if (source && replacing >= 0)
        index = zip_file_replace(archive, zip_uint64_t(replacing), source.get(), 0) == 0 ? replacing
                                                                                         : -1;
    else if (source)
        index = zip_file_add(archive, name.constData(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return ZipKitPrivate::resultForZipError(zip_get_error(archive));
    source.release(); // the archive's now
    ZipKitPrivate::setEntryCompression(archive, zip_uint64_t(index), entry.name, m_compression,
                                       m_storedExtensions);
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0,
                                     ZipKitPrivate::hostSystemFor(entry.name),
                                     zip_uint32_t(entry.attributes));
    // An entry keeps its encryption: AES stays AES of the same strength.
    if (entry.encrypted)
        zip_file_set_encryption(archive, zip_uint64_t(index), zip_uint16_t(entry.encryptionMethod),
                                password.constData());
    return zkOk;
}

int ZipKit::writeSalvaged(const QString &newArchive, const QList<SalvagedEntry> &entries)
{
    int error = 0;
    ZipArchive archive = ZipArchive::open(newArchive, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return ZipKitPrivate::resultForZipErrorCode(error, 0);
    for (const SalvagedEntry &entry : entries) {
        const int code = addSalvaged(archive.get(), entry, -1);
        if (code != zkOk)
            return code;
    }
    return closeArchive(std::move(archive));
}

int ZipKit::verifyArchive(const QString &hostPath, int expectedEntries)
{
    int error = 0;
    const ZipArchive archive = ZipArchive::open(hostPath, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return zkTestFailed;
    int code =
        zip_get_num_entries(archive.get(), 0) == expectedEntries ? int(zkOk) : int(zkTestFailed);
    for (zip_int64_t i = 0; code == zkOk && i < expectedEntries; ++i) {
        EntryInfo entry;
        if (!ZipKitPrivate::readEntryInfo(archive.get(), zip_uint64_t(i), &entry))
            code = zkTestFailed;
        else if (!entry.folder && testEntry(archive.get(), zip_uint64_t(i), entry) == zkTestFailed)
            code = zkTestFailed;
    }
    return code;
}
