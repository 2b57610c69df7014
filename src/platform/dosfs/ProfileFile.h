#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// A Windows profile (INI) file held in memory, read and written as the Windows profile
// functions and Delphi's TIniFile do:
// - section and key names are matched without regard to letter case (Unicode case folding)
//   and keep the spelling under which they first appeared;
// - values are raw: no escapes, no quote stripping, backslashes and inner blanks kept;
//   blanks and tabs around names and values are trimmed when read;
// - a key that occurs twice in a section reads as its first occurrence;
// - lines end in CR LF or LF; the text is UTF-8, or Windows-1252 when it is not valid UTF-8;
// - lines that begin with ";" or "#" are comments and are written back unchanged;
// - changes stay in memory until updateFile() writes the whole file (UTF-8, CR LF).
class ProfileFile
{
public:
    // Loads the file; a missing file is an empty profile.
    explicit ProfileFile(const QString &hostPath);
    ~ProfileFile();
    ProfileFile(const ProfileFile &) = delete;
    ProfileFile &operator=(const ProfileFile &) = delete;

    QString hostPath() const;
    // Why an existing file could not be read; empty when it was read or does not exist.
    QString readError() const;

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    // Decimal with an optional sign, or hexadecimal after "0x"/"0X" or "$" (up to 32 bits,
    // so 0xFFFFFFFF reads -1). Anything else, or a decimal outside 32 bits, reads the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer other than 0 is true; a value that is not an integer reads the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Line breaks in a name or value would start new lines in the file; they become blanks.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Section names in file order.
    QStringList sections() const;
    // The section's key names in file order, each once.
    QStringList readSection(const QString &section) const;
    // "key=value" for each key of readSection(), in file order; as with TIniFile, keys whose
    // value is empty are left out.
    QStringList readSectionValues(const QString &section) const;
    // True when the section holds at least one key.
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    void eraseSection(const QString &section);
    // Removes every occurrence of the key.
    void deleteKey(const QString &section, const QString &key);

    // Writes the whole profile to a temporary file beside the target and renames it over the
    // target. On failure the old file stays as it was, false is returned and *error says why.
    // A file that existed but could not be read is never overwritten.
    bool updateFile(QString *error = nullptr);

private:
    struct Store;

    void load();

    QString m_hostPath;
    QString m_readError;
    std::unique_ptr<Store> m_store;
};
