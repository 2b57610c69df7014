// Listing, counting and checking an archive of any bytes: the ZIP kit must answer with a
// result code, never crash or read out of bounds.
#include "FuzzInput.h"
#include "core/engine/FileFilter.h"
#include "platform/zipkit/ZipKit.h"
#include "platform/zipkit/ZipKitNames.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteFuzzInputFile(data, size, QStringLiteral("FUZZ.ZIP"));
    if (path.isEmpty())
        return 0;
    ZipKit kit;
    kit.setZipFileName(path);
    kit.setFilesToProcess({QStringLiteral("*.*")});
    QObject::connect(
        &kit, &ZipKit::PwdQuery,
        [](const QString &, QString *, ZipKit::PwdAnswer *answer) { *answer = ZipKit::pqIgnore; });
    kit.ListArchive();
    kit.CountEntries();
    kit.setFilesToProcess({QStringLiteral("*.*")});
    kit.FixArchive(false);
    // A repair that lost entries keeps the damaged archive beside it; the next input starts clean.
    if (!kit.KeptArchive().isEmpty())
        QFile::remove(kit.KeptArchive());
    IncludeMasks(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Names the program gives, against entry names of any text.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(qMin<size_t>(size, 300)));
    const QStringList names = text.split(QLatin1Char(';'));
    ZipKitNames::selectNamedEntries(names, names.mid(names.size() / 2));
    for (const QString &name : names)
        ZipKitNames::matchesAnyMask(ZipKitNames::bareName(name), names);
    return 0;
}
