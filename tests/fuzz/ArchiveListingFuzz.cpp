// Listing, counting and checking an archive of any bytes: the ZIP kit must answer with a
// result code, never crash or read out of bounds.
#include "FuzzInput.h"
#include "engine/FileFilter.h"
#include "platform/ZipKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzInputFile(data, size, QStringLiteral("FUZZ.ZIP"));
    if (path.isEmpty())
        return 0;
    ZipKit kit;
    kit.setZipFileName(path);
    kit.setFilesToProcess({QStringLiteral("*.*")});
    QObject::connect(&kit, &ZipKit::PwdQuery,
                     [](const QString &, QString *, ZipKit::PwdAnswer *answer) { *answer = ZipKit::pqIgnore; });
    kit.ListArchive();
    kit.CountEntries();
    kit.setFilesToProcess({QStringLiteral("*.*")});
    kit.FixArchive(false);
    IncludeMasks(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
