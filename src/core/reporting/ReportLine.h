#pragma once

#include <QString>
#include <QtGlobal>

enum TReportPage : int {
    rpAdded = 0,
    rpUpdated = 1,
    rpExcluded = 2,
    rpUnMatched = 3,
    rpMessages = 4,
    rpDeletions = 5,
};

constexpr int kReportPageCount = 6;

// One line of a report page: the text it shows and saves, and the exact values it was made from.
// Code that acts on a line uses the kept values, never fields read back out of the text.
struct TReportLine
{
    QString Text;
    QString Name;
    QString Folder;
    qint64 Size = 0;
    QString Date;
    QString Reason;
    bool IsFolder = false;
};
