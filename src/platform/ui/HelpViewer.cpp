/*
 * Builds the help window around a QTextBrowser and keeps the two in step through signals: the
 * browser's history switches Back and Forward on and off, and a change of source renews the title.
 * openContents() must come first, because it sets m_home, the page that showContents() returns to.
 */
#include "platform/ui/HelpViewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// The Window flag makes this a window of its own even with a parent, which then still owns it.
HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);

    m_contentsButton = new QPushButton(tr("&Contents"), this);
    m_backButton = new QPushButton(tr("&Back"), this);
    m_forwardButton = new QPushButton(tr("&Forward"), this);
    auto *closeButton = new QPushButton(tr("C&lose"), this);
    // The browser reports only changes of its history, so the empty state at the start is set by
    // hand.
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(m_backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Closing only hides the window, as it is not set to delete itself; the same object can be
    // shown again.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardButton, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::updateTitle);

    resize(640, 520);
}

bool HelpViewer::openContents(const QString &helpFileHostPath)
{
    // Opened only to test that it can be read, since setSource() returns no result.
    QFile file(helpFileHostPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    const QUrl home = QUrl::fromLocalFile(helpFileHostPath);
    // Opening the same file again skips the reload here and keeps the Back and Forward history.
    if (home != m_home) {
        m_home = home;
        // The file's name ends in ".HLP", so its type is stated.
        m_browser->setSource(m_home, QTextDocument::HtmlResource);
        // Drops the pages of the file shown before, so that Back cannot lead into it.
        m_browser->clearHistory();
    }
    showContents();
    return true;
}

QString HelpViewer::documentTitle() const
{
    return m_browser->documentTitle();
}

void HelpViewer::showContents()
{
    // The source differs after a link was followed, even one to an anchor within the same file.
    if (m_browser->source() != m_home)
        m_browser->setSource(m_home, QTextDocument::HtmlResource);
    m_browser->verticalScrollBar()->setValue(0);
    // With the source unchanged no sourceChanged signal arrives, so the title is renewed directly.
    updateTitle();
}

void HelpViewer::updateTitle()
{
    const QString title = documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Help") : title);
}
