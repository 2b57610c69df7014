/*
 * Maps the result code of an archive operation to an outcome and a message, and words the report
 * of a repair that lost entries. Codes are tried from the bottom up: negative ones, those up to
 * 10, then the table, whose default branch makes an error of the rest. A caller has to look at the
 * outcome and not just at the message, because some errors come without one. No state is kept
 * between calls.
 */
#include "core/compression/ArchiveResultPlan.h"

namespace {

const QString kListingWords = QStringLiteral("reading archive contents");

ArchiveResultPlan plan(TArchiveOutcome outcome, const QString &message = {}, bool quiet = false)
{
    // Some messages contain the operation's name, and that is how a failed listing is recognised:
    // an abort while "reading archive contents" is quiet, an abort while "compressing" is not.
    // Rewording either the constant or the name that callers pass breaks the match.
    return {outcome, message, quiet || message.contains(kListingWords)};
}

} // namespace

ArchiveResultPlan PlanArchiveResult(int code, const QString &operation, const QString &zipFileName)
{
    // A kit that could not even start has not done the work: never an OK, or a caller
    // could go on as if the files were in the archive.
    if (code < 0) {
        return plan(aoError, QStringLiteral("The ") + operation
                                 + QStringLiteral(" operation could not be started."));
    }
    // The limit is inclusive: 10 is still a success, while 11 is not in the table and ends in its
    // default branch as an error.
    if (code <= 10)
        return plan(aoOk);
    switch (code) {
    case 30:
    case 140:
        return plan(aoWarning);
    // These codes are errors without a message, so the outcome is the only sign of the failure.
    case 40:
    case 100:
    case 110:
    case 120:
    case 160:
    case 410:
        return plan(aoError);
    case 150:
        return plan(aoError, QStringLiteral("Disk full while ") + operation + QLatin1Char('.'));
    // This text does not contain the operation's name, so it is not quiet even when a listing
    // fails with it.
    case 180:
        return plan(aoError, QStringLiteral("Another application is currently performing a "
                                            "similar task. Wait until the other application "
                                            "has completed its operation."));
    case 190:
        return plan(aoError,
                    QStringLiteral("The ") + operation + QStringLiteral(" operation was aborted."));
    case 200:
        return plan(aoError, QStringLiteral("Test failed - Errors in the archive."));
    case 210:
        // Quiet for every operation, not just for a listing.
        return plan(aoError, QStringLiteral("No files ended up being tested in the archive."),
                    true);
    case 240:
        return plan(aoError, QStringLiteral("The XCDZIP.DLL or the XCDUNZIP.DLL file could "
                                            "not be found."));
    case 280:
        return plan(aoError, QStringLiteral("Problem with the temporary file."), true);
    case 350:
        return plan(aoError, QStringLiteral("Attempt to remove parent directory."));
    case 370:
        return plan(aoError,
                    QStringLiteral("Names repeated in archive after discarding pathnames."));
    case 380:
        return plan(aoError, QStringLiteral("Could not update the Zip archive date. Archive "
                                            "only contains folders or is empty."));
    case 400:
        return plan(aoError, QStringLiteral("Could not access the Zip file: ") + zipFileName
                                 + QStringLiteral(" or one of the files to process."));
    default:
        // A code the table does not know is still not a success.
        return plan(aoError, QStringLiteral("The ") + operation
                                 + QStringLiteral(" operation failed with result ")
                                 + QString::number(code) + QLatin1Char('.'));
    }
}

QString RepairLossText(const QString &archive, const QStringList &lost, const QString &kept)
{
    QStringList named;
    bool unknown = false;
    // However many "?" there are, they add a single sentence. "A.TXT", "?", "B.TXT" gives "Lost:
    // A.TXT, B.TXT." followed by the sentence on files that could not be named.
    for (const QString &name : lost) {
        if (name == QLatin1String("?"))
            unknown = true;
        else
            named.append(name);
    }
    QString text = QStringLiteral("Compressed file: ") + archive
                   + QStringLiteral(" was repaired, but not every file could be saved.");
    if (!named.isEmpty())
        text += QStringLiteral(" Lost: ") + named.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (unknown)
        text += QStringLiteral(" Files after the damaged part could not be named.");
    text += QStringLiteral(" The damaged original is kept as ") + kept + QLatin1Char('.');
    return text;
}
