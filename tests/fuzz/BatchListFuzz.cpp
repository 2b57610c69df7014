// Any bytes given to the batch list reader read without a crash, and what it reads writes
// back into a file that reads the same again.
#include "core/batch/BatchListFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TBatchListContent content = ReadBatchList(bytes);
    if (FirstRowWithSeparator(content.Rows) >= 0 || TextHoldsSeparator(content.Description))
        return 0;
    const TBatchListContent again =
        ReadBatchList(WriteBatchList(content.Description, content.Rows));
    QList<TBatchRow> written;
    for (const TBatchRow &row : content.Rows) {
        if (BatchRowIsWritten(row))
            written.append(row);
    }
    if (again.Rows != written || again.Description != content.Description)
        std::abort();
    return 0;
}
