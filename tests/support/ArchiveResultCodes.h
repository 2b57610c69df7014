/*
 * Lists, for pairs of a result code and the operation that was running, the outcome, the message
 * and the quiet flag expected for them. The tests loop over the rows, so a new expectation is a
 * new row and needs no new code. The constants and the table are inline, so several source files
 * can include the header and share one definition.
 */
#pragma once

#include "core/compression/ArchiveResultPlan.h"

#include <QString>

// Every result code of the ZIP kit with the outcome and message it gives: the rules alone
// (core_tests) and the way the messages reach the user (compression_tests) walk one table.
namespace ArchiveResultCodes {

// The row for code 400 spells this path out inside its message, so the two have to change
// together.
inline const QString kArchive = "C:\\A\\A.ZIP";
// Has to stand above kTable, whose rows copy it when the table is initialised.
inline const QString kListing = "reading archive contents";

// The code alone does not identify a row: 150 is quiet for kListing but not for "compressing", and
// the operation is also worked into many messages.
struct Row
{
    int code;
    QString operation;
    TArchiveOutcome outcome;
    // Empty does not mean success: code 40 is an error with no message here.
    QString message;
    bool quiet;
};

// Neighbouring codes need not agree: 10 is aoOk while 11 is an error.
inline const Row kTable[] = {
    {0, "compressing", aoOk, "", false},
    {1, "compressing", aoOk, "", false},
    {10, "compressing", aoOk, "", false},
    {30, "compressing", aoWarning, "", false},
    {140, "expanding", aoWarning, "", false},
    {40, "compressing", aoError, "", false},
    {100, "compressing", aoError, "", false},
    {110, "fixing", aoError, "", false},
    {120, "compressing", aoError, "", false},
    {160, "compressing", aoError, "", false},
    {410, "compressing", aoError, "", false},
    {150, "compressing", aoError, "Disk full while compressing.", false},
    {150, kListing, aoError, "Disk full while reading archive contents.", true},
    {180, "expanding", aoError,
     "Another application is currently performing a similar task. Wait until the other "
     "application has completed its operation.",
     false},
    {190, "expanding", aoError, "The expanding operation was aborted.", false},
    {190, "fixing", aoError, "The fixing operation was aborted.", false},
    {190, kListing, aoError, "The reading archive contents operation was aborted.", true},
    {200, kListing, aoError, "Test failed - Errors in the archive.", false},
    {210, "fixing", aoError, "No files ended up being tested in the archive.", true},
    {240, "compressing", aoError, "The XCDZIP.DLL or the XCDUNZIP.DLL file could not be found.",
     false},
    {280, "compressing", aoError, "Problem with the temporary file.", true},
    {350, "Deleting", aoError, "Attempt to remove parent directory.", false},
    {370, "compressing", aoError, "Names repeated in archive after discarding pathnames.", false},
    {380, "compressing", aoError,
     "Could not update the Zip archive date. Archive only contains folders or is empty.", false},
    {400, kListing, aoError,
     "Could not access the Zip file: C:\\A\\A.ZIP or one of the files to process.", false},
    // Failures that must never read as success: a kit that could not start, a code
    // nobody knows.
    {-1, "compressing", aoError, "The compressing operation could not be started.", false},
    {-1, kListing, aoError, "The reading archive contents operation could not be started.", true},
    {999, "expanding", aoError, "The expanding operation failed with result 999.", false},
    {11, "expanding", aoError, "The expanding operation failed with result 11.", false},
};

} // namespace ArchiveResultCodes
