#pragma once

#include <QByteArray>
#include <QObject>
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
struct SalvagedEntry;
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
        zkCannotStart = -1,   // no archive name
        zkOk = 0,
        zkSkipped = 30,       // warning: entries left out after a password query was ignored
        zkNothingToDo = 100,  // no file or entry matched
        zkTooCorrupt = 110,   // nothing could be salvaged
        zkDiskFull = 150,
        zkAborted = 190,
        zkTestFailed = 200,   // the archive, or an entry in it, is damaged or has a refused name
        zkTempFile = 280,
        zkNamesRepeated = 370, // two files or entries share a name once paths are dropped
        zkNoAccess = 400      // the archive or a file cannot be read or written, or wrong password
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
    void setZipFileName(const QString &name) { m_zipFileName = name; }
    // Names, paths or masks; emptied by every operation but CountEntries.
    QStringList FilesToProcess() const { return m_filesToProcess; }
    void setFilesToProcess(const QStringList &files) { m_filesToProcess = files; }
    QString ExtractDirectory() const { return m_extractDirectory; }
    void setExtractDirectory(const QString &folder) { m_extractDirectory = folder; }
    QString Password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    int Compression() const { return m_compression; }
    void setCompression(int level);
    bool IncludeHiddenFiles() const { return m_includeHiddenFiles; }
    void setIncludeHiddenFiles(bool on) { m_includeHiddenFiles = on; }
    // xowAsk puts no question: an existing file is kept, as with xowNever.
    OverwriteMode Overwrite() const { return m_overwrite; }
    void setOverwrite(OverwriteMode mode) { m_overwrite = mode; }
    bool UsePaths() const { return m_usePaths; }
    void setUsePaths(bool on) { m_usePaths = on; }
    bool Recurse() const { return m_recurse; }
    void setRecurse(bool on) { m_recurse = on; }
    bool MoveFiles() const { return m_moveFiles; }
    void setMoveFiles(bool on) { m_moveFiles = on; }
    // Kept for the callers; archives are never split over disks and hold no volume label.
    bool MultidiskMode() const { return m_multidiskMode; }
    void setMultidiskMode(bool on) { m_multidiskMode = on; }
    bool ClearDisks() const { return m_clearDisks; }
    void setClearDisks(bool on) { m_clearDisks = on; }
    bool IncludeVolumeLabel() const { return m_includeVolumeLabel; }
    void setIncludeVolumeLabel(bool on) { m_includeVolumeLabel = on; }
    QString StoredExtensions() const { return m_storedExtensions; }
    void setStoredExtensions(const QString &extensions) { m_storedExtensions = extensions; }
    // Scratch space of a repair. A rewritten archive is always built beside the old one, so
    // that it replaces the old one by a rename on the same file system.
    QString TempPath() const { return m_tempPath; }
    void setTempPath(const QString &path) { m_tempPath = path; }
    bool UseTempFile() const { return m_useTempFile; }
    void setUseTempFile(bool on) { m_useTempFile = on; }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // While set, the running operation ends at its next event with zkAborted and leaves the
    // archive as it was. Cleared when an operation starts.
    bool AbortRequested() const { return m_abortRequested; }
    void setAbortRequested(bool on) { m_abortRequested = on; }

    int AddFiles(int mode);
    int ExtractFiles(int mode);
    int DeleteFiles();
    int FixArchive(bool full);
    int ListArchive();
    // Entries that are files (folder entries left out); 0 when the archive cannot be read.
    int CountEntries();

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
    void beginOperation(bool takesItems);
    void noteFailure(int code);
    bool checkAbort();
    // Reads entry `index` when it is a file that the items name; an unreadable entry is noted
    // as damage.
    bool readMatchingEntry(zip *archive, qint64 index, ZipKitPrivate::EntryInfo *entry);

    QString archiveHostPath(Access access) const;
    int openArchive(Access access, int flags, zip **archive);
    static int cancelCallback(zip *archive, void *kit);
    int closeArchive(zip *archive);
    int passwordFor(const QString &name, int attempt, QByteArray *password);
    int openEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry,
                  zip_file **file);
    bool reportProgress(const ZipKitPrivate::EntryInfo &entry, qint64 done, int *lastPercent);

    void gatherItem(const QString &item, ZipKitPrivate::Gathering *gathering);
    void gatherFolder(const QString &dosPrefix, const QString &hostFolder, const QString &mask,
                      ZipKitPrivate::Gathering *gathering);
    void addCandidate(const QString &dosPath, const QString &hostPath,
                      ZipKitPrivate::Gathering *gathering);
    int stageFile(zip *archive, const ZipKitPrivate::FileToAdd &file, qint64 existingIndex);

    QString extractFolder();
    int extractEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry,
                     int mode, const QString &hostFolder);
    int writeEntry(zip_file *file, const ZipKitPrivate::EntryInfo &entry, const QString &target);

    int checkArchive(const QString &hostPath, bool full, bool *damaged);
    int testEntry(zip *archive, quint64 index, const ZipKitPrivate::EntryInfo &entry);
    QString scratchParent(const QString &archiveHost) const;
    int repairArchive(const QString &archiveHost);
    static const char *passphraseCallback(struct archive *reader, void *query);
    int salvageEntries(const QString &archiveHost, const QString &scratchFolder,
                       QList<ZipKitPrivate::SalvagedEntry> *entries);
    int copyEntryData(struct archive *reader, struct archive_entry *header,
                      ZipKitPrivate::SalvagedEntry *entry);
    int writeSalvaged(const QString &newArchive,
                      const QList<ZipKitPrivate::SalvagedEntry> &entries);
    int verifyArchive(const QString &hostPath, int expectedEntries);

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

    int m_result = zkOk;
    QStringList m_items;          // FilesToProcess as the running operation took it
    QByteArray m_queriedPassword; // a password a PwdQuery handler gave during this operation
};
