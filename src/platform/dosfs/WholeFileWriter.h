#pragma once

#include <QByteArray>
#include <QString>

namespace DosFs {

// Writes a file whole: into a temporary file beside it, renamed over it only after every
// write and the close succeeded, so that a failure leaves the old file as it was.
// ownerOnly makes it readable by its owner only (for files that hold a password).
// A read-only target is refused, as any write to it would be.
bool writeWholeFile(const QString &dosPath, const QByteArray &data, bool ownerOnly,
                    QString *errorText = nullptr);

} // namespace DosFs
