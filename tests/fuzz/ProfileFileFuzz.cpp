// The settings file reader on any bytes: it must never crash, hang or read out of bounds,
// and what it reads must write back.
#include "FuzzInput.h"
#include "platform/dosfs/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzInputFile(data, size, QStringLiteral("KV30.INI"));
    if (path.isEmpty())
        return 0;
    ProfileFile profile(path);
    for (const QString &section : profile.sections()) {
        for (const QString &key : profile.readSection(section)) {
            profile.readString(section, key);
            profile.readInteger(section, key, 0);
            profile.readBool(section, key, false);
        }
        profile.readSectionValues(section);
    }
    profile.writeString(QStringLiteral("File Options"), QStringLiteral("Key"),
                        QStringLiteral("a\r\nb"));
    QString error;
    profile.updateFile(&error);
    return 0;
}
