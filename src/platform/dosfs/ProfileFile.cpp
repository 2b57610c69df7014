/*
 * Holds an INI file in a SimpleIni store and answers reads and writes from memory until
 * updateFile() puts the whole text back on disk. The constructor loads the file; a failure there
 * is kept in m_readError, and updateFile() then refuses to write. Section and key names pass
 * through nameToStore() on the way in, so lookups, writes and deletions use the same trimmed form,
 * which ProfileNameLess matches without regard to case. Integers and booleans are stored as text
 * and parsed on each read.
 */
#include "platform/dosfs/ProfileFile.h"

#include "platform/dosfs/HostFile.h"
#include "platform/dosfs/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include <limits>
#include <optional>
#include <string>

// SimpleIni's implementation is compiled here only, for our own name ordering.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

// Orders UTF-8 names as QString's case-insensitive comparison does; plain ASCII takes the
// quick path, which gives the same order.
struct ProfileNameLess
{
    bool operator()(const char *left, const char *right) const
    {
        for (; *left && *right; ++left, ++right) {
            const auto l = static_cast<unsigned char>(*left);
            const auto r = static_cast<unsigned char>(*right);
            // Everything before this point was equal ASCII, so both pointers stand at the start of
            // a character and the rest can be decoded and compared as a whole.
            if (l >= 0x80 || r >= 0x80)
                return QString::compare(QString::fromUtf8(left), QString::fromUtf8(right),
                                        Qt::CaseInsensitive)
                       < 0;
            const int diff = asciiLower(l) - asciiLower(r);
            if (diff != 0)
                return diff < 0;
        }
        // At least one name has ended. The left is less only if the right goes on: "Key" sorts
        // before "Key1", and equal names give false both ways, which makes them one key.
        return *right != 0;
    }

    static int asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
};

using Ini = CSimpleIniTempl<char, ProfileNameLess, SI_ConvertA<char>>;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Windows trims blanks and tabs only, not every Unicode space.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// NUL is removed because the store takes C strings, which would end there. A CR LF pair becomes
// two blanks.
QString singleLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QChar(0));
    return text;
}

std::string toStore(const QString &text)
{
    return text.toUtf8().toStdString();
}

std::string nameToStore(const QString &name)
{
    // Line breaks become blanks before trimming, so a break at the end of a name disappears.
    return toStore(trimBlanks(singleLine(name)));
}

QString fromStore(const char *text)
{
    return QString::fromUtf8(text);
}

// Needed before Qt's conversions, which would also accept surrounding white space, a sign or a
// second "0x" prefix.
bool isDigits(QStringView text, int base)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool decimal = u >= '0' && u <= '9';
        const bool hex = (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!decimal && !(base == 16 && hex))
            return false;
    }
    return true;
}

std::optional<int> parseHex(QStringView digits)
{
    if (!isDigits(digits, 16))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok || value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    // Going through quint32 keeps the bit pattern: 0xFFFFFFFF becomes -1, while 0x100000000 has
    // been turned away above.
    return static_cast<int>(static_cast<quint32>(value));
}

std::optional<int> parseDecimal(QStringView text)
{
    // The sign is stripped only for the digit check; the conversion reads it from text. A second
    // sign, as in "+-5", fails the check.
    QStringView digits = text;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
        digits = digits.mid(1);
    if (!isDigits(digits, 10))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> parseProfileInteger(const QString &value)
{
    const QString text = trimBlanks(value);
    const QStringView view(text);
    // A bare "0x" falls through to the decimal parser, which rejects the x; a bare "$" fails on
    // its empty digits.
    if (view.size() > 2 && view.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return parseHex(view.mid(2));
    if (view.startsWith(QLatin1Char('$')))
        return parseHex(view.mid(1));
    return parseDecimal(view);
}

} // namespace

struct ProfileFile::Store
{
    // With multiKey, repeated keys stay separate entries instead of being merged on loading.
    // Quotes remain part of a value, and no blanks are put around the equals sign on saving.
    Store() : ini(/*isUtf8=*/true, /*multiKey=*/true, /*multiLine=*/false)
    {
        ini.SetSpaces(false);
        ini.SetQuotes(false);
    }

    // The pointer belongs to the store and may dangle once the key is changed or deleted, so copy
    // the text at once. Null means no such key; a key without a value gives an empty string.
    const char *value(const QString &section, const QString &key) const
    {
        return ini.GetValue(nameToStore(section).c_str(), nameToStore(key).c_str(), nullptr);
    }

    // The search uses ProfileNameLess, so "PATH" finds a stored "Path" and returns that spelling.
    // A new key, or one in a new section, keeps the spelling given.
    std::string storedKey(const std::string &section, const std::string &key) const
    {
        const Ini::TKeyVal *keys = ini.GetSection(section.c_str());
        if (!keys)
            return key;
        const auto found = keys->find(Ini::Entry(key.c_str()));
        return found == keys->end() ? key : std::string(found->first.pItem);
    }

    Ini ini;
};

ProfileFile::ProfileFile(const QString &hostPath)
    : m_hostPath(hostPath), m_store(std::make_unique<Store>())
{
    load();
}

// Defined here because unique_ptr can destroy a Store only where the type is complete.
ProfileFile::~ProfileFile() = default;

void ProfileFile::load()
{
    const QFileInfo info(m_hostPath);
    // No error is set for a missing file, so updateFile() may create it.
    if (!info.exists())
        return;
    if (info.isDir()) {
        m_readError = QStringLiteral("%1 is a folder").arg(m_hostPath);
        return;
    }
    // Read only when it is a regular file: a FIFO in its place would hang start-up, and a
    // link to a device such as /dev/zero would fill the memory.
    QByteArray bytes;
    int error = 0;
    if (!DosFs::Host::readRegularFile(m_hostPath, &bytes, &error)) {
        m_readError = error == EINVAL ? QStringLiteral("%1 is not a regular file").arg(m_hostPath)
                                      : QString::fromLocal8Bit(std::strerror(error));
        return;
    }
    if (m_store->ini.LoadData(encodeText(decodeText(bytes)).toStdString()) < 0)
        m_readError = QStringLiteral("%1 could not be parsed").arg(m_hostPath);
}

QString ProfileFile::hostPath() const
{
    return m_hostPath;
}

QString ProfileFile::readError() const
{
    return m_readError;
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    const char *value = m_store->value(section, key);
    // A key present with an empty value gives the empty string, not the default.
    if (!value)
        return defaultValue;
    return trimBlanks(fromStore(value));
}

int ProfileFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const char *value = m_store->value(section, key);
    if (!value)
        return defaultValue;
    return parseProfileInteger(fromStore(value)).value_or(defaultValue);
}

// Words such as "true" are not integers and give the default; "-1" is true.
bool ProfileFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const std::string sectionName = nameToStore(section);
    const std::string keyName = nameToStore(key);
    if (keyName.empty())
        return;
    // Replacing drops the old entry; keep the spelling under which the key was stored.
    const std::string storedKey = m_store->storedKey(sectionName, keyName);
    // replaceAll removes all repeated entries of the key, leaving just this one. The value goes in
    // untrimmed; readString() trims it.
    m_store->ini.SetValue(sectionName.c_str(), storedKey.c_str(),
                          toStore(singleLine(value)).c_str(), nullptr, /*replaceAll=*/true);
}

void ProfileFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList ProfileFile::sections() const
{
    Ini::TNamesDepend names;
    m_store->ini.GetAllSections(names);
    // The names come sorted by ProfileNameLess; load order restores the order of the file.
    names.sort(Ini::Entry::LoadOrder());
    QStringList result;
    for (const Ini::Entry &entry : names) {
        // Keys before the first section header are kept under an empty section name, which is not
        // listed.
        if (*entry.pItem)
            result.append(fromStore(entry.pItem));
    }
    return result;
}

QStringList ProfileFile::readSection(const QString &section) const
{
    Ini::TNamesDepend keys;
    m_store->ini.GetAllKeys(nameToStore(section).c_str(), keys);
    keys.sort(Ini::Entry::LoadOrder());
    QStringList result;
    for (const Ini::Entry &entry : keys)
        result.append(fromStore(entry.pItem));
    return result;
}

QStringList ProfileFile::readSectionValues(const QString &section) const
{
    QStringList result;
    for (const QString &key : readSection(section)) {
        const QString value = readString(section, key);
        if (!value.isEmpty())
            result.append(key + QLatin1Char('=') + value);
    }
    return result;
}

bool ProfileFile::sectionExists(const QString &section) const
{
    // SimpleIni returns -1 for a section it does not have and 0 for one without keys.
    return m_store->ini.GetSectionSize(nameToStore(section).c_str()) > 0;
}

bool ProfileFile::valueExists(const QString &section, const QString &key) const
{
    return m_store->value(section, key) != nullptr;
}

void ProfileFile::eraseSection(const QString &section)
{
    m_store->ini.Delete(nameToStore(section).c_str(), nullptr);
}

void ProfileFile::deleteKey(const QString &section, const QString &key)
{
    // The section stays when its last key goes: sections() still lists it, while sectionExists()
    // is then false.
    m_store->ini.Delete(nameToStore(section).c_str(), nameToStore(key).c_str());
}

bool ProfileFile::updateFile(QString *error)
{
    auto fail = [this, error](const QString &why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_hostPath, why);
        return false;
    };
    if (!m_readError.isEmpty())
        return fail(
            QStringLiteral("not overwritten because it could not be read (%1)").arg(m_readError));

    std::string text;
    if (m_store->ini.Save(text, /*addSignature=*/false) < 0)
        return fail(QStringLiteral("the settings could not be formatted"));
    // SimpleIni writes LF alone here and two blank lines between sections; values hold no
    // line breaks, so every LF ends a line.
    QByteArray bytes = QByteArray::fromStdString(text);
    // One pass is not enough for longer runs: five LFs become four, then three, then two. This
    // must come before the CR LF step, after which the pattern would no longer match.
    while (bytes.contains("\n\n\n"))
        bytes.replace("\n\n\n", "\n\n");
    bytes.replace("\n", "\r\n");

    // Until commit() the target is untouched; a return before it discards the temporary file when
    // the object is destroyed.
    QSaveFile file(m_hostPath);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
