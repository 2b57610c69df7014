#pragma once

#include "core/batch/BatchListFormat.h"
#include "core/reporting/ReportPages.h"
#include "reporting/ReportForm1.h"

#include <QByteArray>
#include <QStringList>

// The texts on the report's Messages page, first to last.
inline QStringList MessageLines()
{
    QStringList texts;
    const ReportPageModel *model = ReportForm1->pages()->model(rpMessages);
    for (qsizetype row = 0; row < model->lineCount(); ++row)
        texts << model->line(row).Text;
    return texts;
}

// One item line of a batch list file: the cells given, the rest empty, each followed by a TAB.
inline QByteArray BatchItemLine(const QStringList &cells)
{
    QByteArray bytes;
    for (int column = 0; column < kBatchColumns; ++column)
        bytes += (column < cells.size() ? cells[column].toUtf8() : QByteArray()) + '\t';
    return bytes + "\r\n";
}
