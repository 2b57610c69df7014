// Feeds arbitrary bytes to the password file reader: it must give a scrambled password that
// is never longer than the file, or refuse, and what it gives must write back to itself.
#include "core/compression/PasswordFileFormat.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray scrambled;
    if (!ScrambledPasswordFromFile(bytes, &scrambled))
        return 0;
    if (scrambled.size() > bytes.size())
        std::abort();
    QByteArray again;
    if (!ScrambledPasswordFromFile(PasswordFileBytes(scrambled), &again) || again != scrambled)
        std::abort();
    return 0;
}
