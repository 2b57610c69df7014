#pragma once

#include "platform/ui/DialogService.h"

// The real dialogs, built from Qt Widgets. File and folder dialogs are Qt's own (not the
// desktop's), whose name filters match without regard to letter case on every desktop.
class WidgetDialogService : public DialogService
{
public:
    int messageBox(const QString &text, const QString &title, MessageKind kind, Buttons buttons,
                   QWidget *parent = nullptr) override;
    int messageBoxAt(const QString &text, const QString &title, MessageKind kind, Buttons buttons,
                     const QPoint &topLeft, QWidget *parent = nullptr) override;
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &filter, const QString &defaultSuffix = {}) override;
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &folder,
                            const QString &fileName, const QString &filter,
                            const QString &defaultSuffix = {}) override;
    QString getExistingDirectory(QWidget *parent, const QString &title,
                                 const QString &folder) override;
    bool selectDirectoryWithCreate(QWidget *parent, const QString &title, QString *folder) override;
    bool printDialog(QPrinter *printer, QWidget *parent) override;
    bool fontDialog(QFont &font, QWidget *parent) override;
    int execDialog(QDialog *dialog) override;
};
