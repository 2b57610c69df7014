#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What an archive operation's result code means to its caller.
enum TArchiveOutcome : qint16 {
    aoOk = 0,
    aoWarning = 1,
    aoError = 2,
};

// The outcome of a result code and the one message it gives, decided without a window.
struct ArchiveResultPlan
{
    TArchiveOutcome outcome = aoOk;
    QString message;    // empty: nothing to report
    bool quiet = false; // the message is listed on the Messages page, never shown in a box
};

// operation names the work inside a message ("compressing", "expanding", "fixing",
// "reading archive contents", "Deleting"); zipFileName is the archive the code is about.
ArchiveResultPlan PlanArchiveResult(int code, const QString &operation, const QString &zipFileName);

// The message of a repair that left entries out (lost: names as the kit gives them, "?" for
// entries it could not name), naming the file that keeps the damaged original.
QString RepairLossText(const QString &archive, const QStringList &lost, const QString &kept);
