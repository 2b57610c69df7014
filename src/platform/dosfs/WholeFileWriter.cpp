/*
 * Replaces a file's whole content through QSaveFile. writeWholeFile() resolves the DOS path,
 * checks what is there, picks the permissions, then writes and commits. Every failure leaves
 * through fail(), which sets the caller's text and the last DOS error together; success resets
 * that error to deNone.
 */
#include "platform/dosfs/WholeFileWriter.h"

#include "platform/dosfs/DosErrors.h"
#include "platform/dosfs/DosPath.h"
#include "platform/dosfs/FolderNames.h"
#include "platform/dosfs/HostFile.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <sys/stat.h>

namespace DosFs {

namespace {

bool fail(QString *errorText, const QString &text, int dosError)
{
    if (errorText)
        *errorText = text;
    setLastError(dosError);
    return false;
}

mode_t creationMode()
{
    // umask() returns the mask only while setting a new one, so it is put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Mode 0600 gives ReadOwner and WriteOwner, and with them ReadUser and WriteUser. Bits beyond the
// nine in the table are dropped.
QFileDevice::Permissions toPermissions(mode_t mode)
{
    QFileDevice::Permissions permissions;
    const std::pair<mode_t, QFileDevice::Permission> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner},  {S_IWUSR, QFileDevice::WriteOwner},
        {S_IXUSR, QFileDevice::ExeOwner},   {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup}, {S_IXGRP, QFileDevice::ExeGroup},
        {S_IROTH, QFileDevice::ReadOther},  {S_IWOTH, QFileDevice::WriteOther},
        {S_IXOTH, QFileDevice::ExeOther},
    };
    for (const auto &[bit, permission] : bits) {
        if (mode & bit)
            permissions |= permission;
    }
    // Qt reads "user" as the owner for a file the process owns.
    if (permissions & QFileDevice::ReadOwner)
        permissions |= QFileDevice::ReadUser;
    if (permissions & QFileDevice::WriteOwner)
        permissions |= QFileDevice::WriteUser;
    if (permissions & QFileDevice::ExeOwner)
        permissions |= QFileDevice::ExeUser;
    return permissions;
}

} // namespace

bool writeWholeFile(const QString &dosPath, const QByteArray &data, bool ownerOnly,
                    QString *errorText)
{
    const QString path = resolveForWrite(dosPath);
    // The code that lastError() holds after the failed resolve is passed on unchanged.
    if (path.isEmpty())
        return fail(errorText, QCoreApplication::translate("DosFs", "Invalid path"), lastError());
    const Host::FileStatus existing = Host::targetStatus(path);
    if (existing.exists && !existing.isRegular)
        return fail(errorText, QCoreApplication::translate("DosFs", "Not a file"), deAccessDenied);
    // A rename needs write permission on the folder, not on the file it replaces, so the file's
    // own mode is checked here.
    if (existing.exists && !Host::ownerMayWrite(existing.mode))
        return fail(errorText, QCoreApplication::translate("DosFs", "The file is read-only"),
                    deAccessDenied);

    FolderNames::forgetAll();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(errorText, file.errorString(), deAccessDenied);
    // ownerOnly wins over the existing mode, so a 0644 file becomes 0600. Otherwise an existing
    // file keeps its permission bits and a new one follows the umask.
    const mode_t mode =
        ownerOnly ? mode_t(0600) : (existing.exists ? existing.mode & 0777 : creationMode());
    // Set on the temporary file, so the file never shows wider permissions than asked.
    file.setPermissions(toPermissions(mode));
    if (file.write(data) != data.size()) {
        // The text is copied first because cancelWriting() sets an error of its own.
        const QString text = file.errorString();
        file.cancelWriting();
        return fail(errorText, text, deDiskFull);
    }
    if (!file.commit())
        return fail(errorText, file.errorString(), deAccessDenied);
    setLastError(deNone);
    return true;
}

} // namespace DosFs
