/*
 * Starts the program's windows for each test and gives it short helpers to fill, select and read
 * report pages. The filling helpers take a page number, while list(), selectRows() and selected()
 * work on the active page, so a test that fills another page calls showPage() first. The printer
 * list is set for the length of one test and released by the destructor.
 */
#pragma once

#include "support/QtPrinters.h"
#include "support/app/AppWindows.h"

#include "core/reporting/ReportPages.h"
#include "mainwindow/MainSyncForm.h"
#include "platform/ui/Printers.h"
#include "reporting/ReportForm1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

// The program's windows with report lines put on the pages as a run puts them.
class ReportWindowFixture : public ::testing::Test
{
protected:
    ReportWindowFixture() : pages(ReportForm1->pages())
    {
        MainSyncForm->UseReportForm->setChecked(true);
        MainSyncForm->ListUnMatchedFiles->setChecked(true);
        // A known text, so that a test can prove nothing was copied by still finding it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        SetInstalledPrintersOverride(QStringList{QStringLiteral("Office")});
    }
    ~ReportWindowFixture() override { SetInstalledPrintersOverride(std::nullopt); }

    // A line that keeps the values it was made from, at the page's end.
    void putLine(int page, const QString &name, const QString &folder, qint64 size = 1,
                 bool isFolder = false)
    {
        TReportLine line;
        line.Name = name;
        line.Folder = folder;
        line.Size = size;
        line.Date =
            isFolder ? QStringLiteral("Folder-------------") : QStringLiteral("1/2/96 10:00:00 AM");
        line.IsFolder = isFolder;
        line.Text =
            ReportPages::buildLineText(name, folder, QString::number(size), line.Date, {}, page);
        pages->model(page)->insertLine(-1, line);
        // Added to the total the page already has: putLines(page, 3) on an empty page gives 10 +
        // 11 + 12 = 33.
        pages->setSizeTotal(page, pages->sizeTotal(page) + size);
        pages->setItemCount(page, pages->model(page)->lineCount());
    }
    void putLines(int page, int count)
    {
        for (int i = 0; i < count; ++i)
            putLine(page, QStringLiteral("F%1.TXT").arg(i), QStringLiteral("C:\\T\\"), 10 + i);
    }

    void showPage(int page) { ReportForm1->TabbedNotebook1->setCurrentIndex(page); }
    TTabListbox *list() const
    {
        return ReportForm1->GetActiveReportList(ReportForm1->activePage());
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // Select without a clearing flag adds to the selection, so rows picked earlier stay
        // selected.
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::Select);
    }
    QList<qsizetype> selected() const { return list()->selectedRows(); }
    QStringList texts(int page) const { return pages->model(page)->texts(); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // Stands before pages because members are built in declaration order and pages is read through
    // ReportForm1.
    AppWindows app;
    ReportPages *pages;
};
