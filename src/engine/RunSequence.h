#pragma once

#include "core/engine/RunState.h"
#include "engine/FileCopy.h"

#include <QString>
#include <QStringList>

class QObject;

// How the last run ended.
RunOutcome LastRunOutcome();

// Fills the folder queue for a single run and sets the folder count.
void BuildFolderQueue(QObject *sender);
// Walks the folder queue; answers cpOk or cpAbort.
TCopyResult SynchronizeFolderQueue(QObject *sender);

// The lines the log receives at the end of a run, before its closing line.
struct RunSummaryFields
{
    QString dateWindow;
    QString includeMasks;
    QString exclusions;
    QString maxFileSize;
    QString minFileSize;
    QString filesUpdated;
    QString filesAdded;
    QString filesChecked;
};
QStringList RunSummary(const RunSummaryFields &fields);

// "h:mm:ss" of a number of seconds.
QString ElapsedText(qint64 seconds);
