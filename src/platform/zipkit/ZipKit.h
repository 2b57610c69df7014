#pragma once

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

struct archive;
struct archive_entry;
struct zip;
struct zip_file;

namespace ZipKitPrivate {
struct EntryInfo;
struct FileToAdd;
struct Gathering;
struct PassphraseQuery;
struct Salvage;
struct SalvagedEntry;
class ZipArchive;
class ZipEntryFile;
} // namespace ZipKitPrivate

// The program's ZIP component over libzip, with libarchive's streaming reader for salvage.
// Properties are set before a call and kept until changed; every operation returns a result
// code (0 success) and emits its events synchronously, on the calling thread, while it runs.
// Every path it touches goes through the path resolver first, so callers may speak DOS paths.
class ZipKit : public QObject
{
    Q_OBJECT

public:
    enum OverwriteMode { xowAsk, xowNever, xowAlways };

    // Mode of AddFiles and ExtractFiles.
    enum ProcessMode {
        xpmPlain = 0,   // every file or entry named
        xpmFreshen = 1, // only those already there and older there
        xpmUpdate = 2   // those missing there or older there
    };

    // How a PwdQuery handler answers; the default it is given is pqIgnore.
    enum PwdAnswer { pqIgnore, pqUsePassword, pqAbort };

    enum Result : int {
        zkCannotStart = -1, // no archive name
        zkOk = 0,
        zkSkipped = 30,      // warning: entries left out after a password query was ignored
        zkNothingToDo = 100, // no file or entry matched
        zkTooCorrupt = 110,  // nothing could be salvaged
        zkDiskFull = 150,
        zkBusy = 180, // another operation of this kit is running
        zkAborted = 190,
        zkTestFailed = 200, // the archive, or an entry in it, is damaged or has a refused name
        zkTempFile = 280,
        zkNamesRepeated = 370, // two files or entries share a name once paths are dropped
        zkNoAccess = 400,      // the archive or a file cannot be read or written, or wrong password
        // A repair that could not keep every entry: the damaged original is kept beside the
        // repaired archive (KeptArchive) and LostEntries names what the repair left out.
        zkRepairedWithLosses = 900
    };

    // Turns a path as the program speaks it into a host path. forWrite: the exact last name
    // is meant (creating, writing, replacing); otherwise a look-up that only reads.
    using PathResolver = std::function<QString(const QString &path, bool forWrite)>;
    // DOS attribute bits of a host file.
    using AttributeReader = std::function<int(const QString &hostPath)>;
    // Gives an extracted host file its DOS attribute bits.
    using AttributeWriter = std::function<bool(const QString &hostPath, int attributes)>;

    explicit ZipKit(QObject *parent = nullptr);
    ~ZipKit() override;

    // An empty function puts the default back. Resolver: the path as given. Reader: archive,
    // plus hidden for a name that begins with "." and read-only without the owner's write
    // permission. Writer: read-only as the missing write permission.
    static void setPathResolver(PathResolver resolver);
    static void setAttributeReader(AttributeReader reader);
    static void setAttributeWriter(AttributeWriter writer);

    QString ZipFileName() const { return m_zipFileName; }
    void setZipFileName(const QString &name)
    {
        if (!m_busy)
            m_zipFileName = name;
    }
    // Names, paths or masks; emptied by every operation but CountEntries.
    QStringList FilesToProcess() const { return m_filesToProcess; }
    void setFilesToProcess(const QStringList &files)
    {
        if (!m_busy)
            m_filesToProcess = files;
    }
    QString ExtractDirectory() const { return m_extractDirectory; }
    void setExtractDirectory(const QString &folder)
    {
        if (!m_busy)
            m_extractDirectory = folder;
    }
    QString Password() const { return m_password; }
    void setPassword(const QString &password)
    {
        if (!m_busy)
            m_password = password;
    }
    int Compression() const { return m_compression; }
    void setCompression(int level);
    bool IncludeHiddenFiles() const { return m_includeHiddenFiles; }
    void setIncludeHiddenFiles(bool on)
    {
        if (!m_busy)
            m_includeHiddenFiles = on;
    }
    // xowAsk puts no question: an existing file is kept, as with xowNever.
    OverwriteMode Overwrite() const { return m_overwrite; }
    void setOverwrite(OverwriteMode mode)
    {
        if (!m_busy)
            m_overwrite = mode;
    }
    bool UsePaths() const { return m_usePaths; }
    void setUsePaths(bool on)
    {
        if (!m_busy)
            m_usePaths = on;
    }
    bool Recurse() const { return m_recurse; }
    void setRecurse(bool on)
    {
        if (!m_busy)
            m_recurse = on;
    }
    // AddFiles removes each file once the archive that holds it is written; a file that
    // changed since it was read stays, and the call answers zkNoAccess.
    bool MoveFiles() const { return m_moveFiles; }
    void setMoveFiles(bool on)
    {
        if (!m_busy)
            m_moveFiles = on;
    }
    // Kept for the callers; archives are never split over disks and hold no volume label.
    bool MultidiskMode() const { return m_multidiskMode; }
    void setMultidiskMode(bool on)
    {
        if (!m_busy)
            m_multidiskMode = on;
    }
    bool ClearDisks() const { return m_clearDisks; }
    void setClearDisks(bool on)
    {
        if (!m_busy)
            m_clearDisks = on;
    }
    bool IncludeVolumeLabel() const { return m_includeVolumeLabel; }
    void setIncludeVolumeLabel(bool on)
    {
        if (!m_busy)
            m_includeVolumeLabel = on;
    }
    QString StoredExtensions() const { return m_storedExtensions; }
    void setStoredExtensions(const QString &extensions)
    {
        if (!m_busy)
            m_storedExtensions = extensions;
    }
    // Scratch space of a repair. A rewritten archive is always built beside the old one, so
    // that it replaces the old one by a rename on the same file system.
    QString TempPath() const { return m_tempPath; }
    void setTempPath(const QString &path)
    {
        if (!m_busy)
            m_tempPath = path;
    }
    bool UseTempFile() const { return m_useTempFile; }
    void setUseTempFile(bool on)
    {
        if (!m_busy)
            m_useTempFile = on;
    }
    int Tag() const { return m_tag; }
    void setTag(int tag)
    {
        if (!m_busy)
            m_tag = tag;
    }

    // While set, the running operation ends at its next event with zkAborted and leaves the
    // archive as it was. Cleared when an operation starts.
    bool AbortRequested() const { return m_abortRequested; }
    void setAbortRequested(bool on) { m_abortRequested = on; }

    // A read-only archive is rewritten (added to, deleted from, repaired) and a read-only file
    // replaced by extraction only while this is set; otherwise the call answers zkNoAccess.
    bool ReplaceReadOnly() const { return m_replaceReadOnly; }
    void setReplaceReadOnly(bool on)
    {
        if (!m_busy)
            m_replaceReadOnly = on;
    }

    // One operation at a time: while one runs (its events may let the window start another),
    // every other operation answers zkBusy (CountEntries 0) and the setters above leave the
    // properties as the running operation took them.
    bool Busy() const { return m_busy; }

    // The items of the last AddFiles or ExtractFiles, as they were given, that did not reach
    // the archive or the folder: refused, passed over, failed, naming nothing, or left when
    // the operation ended early. An item that was up to date already is not among them. With
    // an empty list, the names (as the events give them) of the entries that failed.
    QStringList FailedItems() const { return m_failedItems; }

    // After zkRepairedWithLosses: the entries left out (as the events give names; an entry
    // whose name could not be read shows as "?") and the path the damaged archive was kept under,
    // in the form ZipFileName was given.
    QStringList LostEntries() const { return m_lostEntries; }
    QString KeptArchive() const { return m_keptArchive; }

    int AddFiles(int mode);
    int ExtractFiles(int mode);
    int DeleteFiles();
    int FixArchive(bool full);
    int ListArchive();
    // Entries that are files (folder entries left out); 0 when the archive cannot be read.
    int CountEntries();

    // An entry as the archive stores it: its name exactly (folders '/'-separated), not as
    // the events give it.
    struct StoredEntry
    {
        QString name;
        qint64 size = 0;
        qint32 dosDateTime = 0;
    };
    // The file entries of ZipFileName; false when the archive cannot be read (or the kit
    // is busy), and entries is then empty.
    bool ReadStoredEntries(QList<StoredEntry> *entries);

    // Entries are named in FilesToProcess as ZipKitNames::selectNamedEntries says (literally);
    // only ListArchive takes the items as DOS masks. AddFiles takes paths of files (or
    // folders, for all their files) literally.

    // Both made absolute ("." and ".." resolved, a trailing backslash dropped except after a
    // drive); the rest of path after base and a backslash, "" when both are equal, else path
    // made absolute. Compared without case; a relative path stays relative.
    static QString MakeRelativePath(const QString &path, const QString &base);

signals:
    // Entry names come lower case with backslashes between folders; dosDateTime is the DOS
    // date in the high and the DOS time in the low 16 bits.
    void Listing(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                 qint32 dosDateTime);
    void Adding(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                qint32 dosDateTime);
    void Updating(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                  qint32 dosDateTime);
    void Extracting(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                    qint32 dosDateTime);
    void Testing(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                 qint32 dosDateTime);
    void Status(const QString &name, qint64 size, qint64 compressedSize, int attributes,
                qint32 dosDateTime, int percent);
    void Deleting(const QString &name);
    void Fixing(const QString &name);
    // An encrypted entry met while Password is empty. The handler may supply a password
    // with pqUsePassword; pqIgnore passes the entry over, pqAbort ends the operation.
    void PwdQuery(const QString &name, QString *password, ZipKit::PwdAnswer *answer);
    // A file or entry left out while the operation goes on; code says why.
    void Skipping(const QString &name, int code);

private:
    enum class Access { Read, Write };

    // Path and attribute hooks.
    static QString resolve(const QString &path, bool forWrite);
    static int attributesOf(const QString &hostPath);
    static bool applyAttributes(const QString &hostPath, int attributes);

    // One operation's bookkeeping: the result keeps the weightiest failure noted.
    class Running;
    void beginOperation(bool takesItems);
    void failItem(qsizetype item);
    void failAllItems();
    // zkNoAccess for an existing read-only archive that may not be replaced, else zkOk.
    int checkReplaceable(const QString &hostPath) const;
    void noteFailure(int code);
    bool checkAbort();

    QString archiveHostPath(Access access) const;
    int openArchive(Access access, int flags, ZipKitPrivate::ZipArchive *archive);
    static int cancelCallback(zip *archive, void *kit);
    // Writes the archive; on failure it is discarded and the old one stays as it was.
    int closeArchive(ZipKitPrivate::ZipArchive archive);
    int passwordFor(const QString &name, int attempt, QByteArray *password);
    int openEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry,
                  ZipKitPrivate::ZipEntryFile *file);
    bool reportProgress(const ZipKitPrivate::EntryInfo &entry, qint64 done, int *lastPercent);

    void gatherItem(qsizetype item, ZipKitPrivate::Gathering *gathering);
    void gatherFolder(qsizetype item, const QString &dosPrefix, const QString &hostFolder,
                      ZipKitPrivate::Gathering *gathering);
    void addCandidate(qsizetype item, const QString &dosPath, const QString &hostPath,
                      ZipKitPrivate::Gathering *gathering);
    int stageFile(zip *archive, const ZipKitPrivate::FileToAdd &file, qint64 existingIndex);

    QString extractFolder();
    int extractEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry, int mode,
                     const QString &hostFolder, const QString &archiveHost,
                     QSet<QPair<quint64, quint64>> *written);
    int writeEntry(zip_file *file, const ZipKitPrivate::EntryInfo &entry, const QString &target);

    int checkArchive(const QString &hostPath, bool full, bool *damaged);
    // zkOk, zkSkipped for an entry that cannot be judged (a method or encryption the kit
    // cannot decode, no password), zkAborted, or zkTestFailed for damage.
    int testEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry);
    QString scratchParent(const QString &archiveHost) const;
    int repairArchive(const QString &archiveHost);
    int rebuildFromDirectory(const QString &archiveHost, const QString &rebuilt,
                             ZipKitPrivate::Salvage *salvage, int *expected);
    static const char *passphraseCallback(struct archive *reader, void *query);
    int salvageEntries(const QString &archiveHost, const QString &scratchFolder,
                       ZipKitPrivate::Salvage *salvage);
    int copyEntryData(struct archive *reader, struct archive_entry *header,
                      ZipKitPrivate::SalvagedEntry *entry);
    int addSalvaged(zip *archive, const ZipKitPrivate::SalvagedEntry &entry, qint64 replacing);
    int writeSalvaged(const QString &newArchive,
                      const QList<ZipKitPrivate::SalvagedEntry> &entries);
    int verifyArchive(const QString &hostPath, int expectedEntries);
    int keepOriginal(const QString &archiveHost, const QString &rebuilt);

    QString m_zipFileName;
    QStringList m_filesToProcess;
    QString m_extractDirectory;
    QString m_password;
    int m_compression = 6;
    bool m_includeHiddenFiles = false;
    OverwriteMode m_overwrite = xowAsk;
    bool m_usePaths = true;
    bool m_recurse = false;
    bool m_moveFiles = false;
    bool m_multidiskMode = false;
    bool m_clearDisks = false;
    bool m_includeVolumeLabel = false;
    QString m_storedExtensions = QStringLiteral(".ZIP;.LZH;.ARC;.ARJ;.ZOO");
    QString m_tempPath;
    bool m_useTempFile = false;
    int m_tag = 0;
    bool m_abortRequested = false;

    bool m_replaceReadOnly = false;
    bool m_busy = false;

    int m_result = zkOk;
    QStringList m_items;      // FilesToProcess as the running operation took it
    QList<bool> m_itemFailed; // per item of m_items
    QStringList m_failedItems;
    QStringList m_failedEntryNames; // failed entries of an extraction of every entry
    QStringList m_lostEntries;
    QString m_keptArchive;
    QByteArray m_queriedPassword; // a password a PwdQuery handler gave during this operation
};
