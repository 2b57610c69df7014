#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// A small window that shows the HTML help file, with Contents, Back and Forward.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Loads the help file and shows its contents page (its top). False when it cannot be read.
    bool openContents(const QString &helpFileHostPath);

    QString documentTitle() const;
    QTextBrowser *browser() const { return m_browser; }

public slots:
    void showContents();

private:
    void updateTitle();

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_contentsButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_forwardButton = nullptr;
    QUrl m_home;
};
