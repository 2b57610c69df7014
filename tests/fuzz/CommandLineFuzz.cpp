// The command-line grammar on any parameter list (parameters split at NUL bytes).
#include "core/mainwindow/CommandLine.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList parameters{QStringLiteral("koravine")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Empty parts are kept: the bytes A, 0, 0, B give "A", "" and "B" after the program name, and
    // empty input still adds one empty parameter.
    for (const QByteArray &part : bytes.split('\0'))
        parameters.append(QString::fromUtf8(part));
    // Results are dropped from here on; what is tried is that each call returns.
    for (const char *name : {"AUTORUN", "MIN", "D", "A"})
        FindParamIndex(parameters, QString::fromLatin1(name));
    ParseStartDelay(DelayArgument(parameters));
    for (const QString &parameter : parameters) {
        IsBatchListParameter(parameter);
        ParseRunTimeInteger(parameter);
    }
    return 0;
}
