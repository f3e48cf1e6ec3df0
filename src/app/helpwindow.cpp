/*
 * A top-level window that pairs a topic list with a browser showing one help topic. showTopic
 * reads the help file again on each call, refills the list and passes on to showLoadedTopic. A
 * list click or a "topic:" link calls showLoadedTopic directly, without reading the file. The list
 * selection is always changed under a signal blocker, so setting the current row never triggers
 * the row handler again. A missing file or topic shows a plain note instead of a page and clears
 * the list selection.
 */
#include "app/helpwindow.h"

#include "source/shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QUrl>

HelpWindow::HelpWindow(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_programFolder(programFolder),
      m_executableFolder(QCoreApplication::applicationDirPath())
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("KALORIX II - Help"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstHelpTopics"));
    m_list->setMaximumWidth(220);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    // Link clicks are not followed by the browser itself; the anchorClicked handler below deals
    // with "topic:" links.
    m_browser->setOpenLinks(false);
    // A Close button of its own: on a desktop without title bars it is the way out.
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAccessibleDescription(QStringLiteral("Closes the help. Shortcut: Esc."));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *pages = new QHBoxLayout;
    pages->addWidget(m_list);
    pages->addWidget(m_browser, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    // A list row is the topic's position, because fillTopicList adds one item per topic in
    // document order.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_document.topics().size())
            showLoadedTopic(m_document.topics().at(row).number);
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // For "topic:7" the path is "7". Text that is not a number gives 0, so the "no topic" note
        // appears unless the file has a topic 0. Links with other schemes are ignored.
        if (url.scheme() == QLatin1String("topic"))
            showLoadedTopic(url.path().toInt());
    });
}

QString HelpWindow::helpFilePath(const QString &programFolder, const QString &executableFolder)
{
    // A help file in the program folder comes before the shipped one.
    const QString inProgramFolder = QDir(programFolder).filePath(HelpDocument::fileName());
    if (QFileInfo::exists(inProgramFolder))
        return inProgramFolder;
    // The program folder may be a per-user folder or one named by --home or VEZ_HOME; the help
    // file ships with the executable.
    return vez::ShippedFiles::find(HelpDocument::fileName(), executableFolder);
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    // Only Esc without modifiers closes the window; any other key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpWindow::showTopic(int topic)
{
    // Set before loading, so currentTopic() reports the requested topic even when the file cannot
    // be read.
    m_current = topic;
    const QString path = helpFilePath(m_programFolder, m_executableFolder);
    if (!m_document.load(path)) {
        // The list is refilled from the document, which the failed load left empty, so no old
        // topics stay listed.
        fillTopicList();
        // The note names the folder of the path that was searched, which may be a shipped-files
        // folder rather than the program folder.
        showNote(QStringLiteral("The help file %1 could not be found or read.\n\n"
                                "It should be in the program's folder:\n%2")
                     .arg(HelpDocument::fileName(), QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        return false;
    }
    fillTopicList();
    return showLoadedTopic(topic);
}

bool HelpWindow::showLoadedTopic(int topic)
{
    m_current = topic;
    const HelpTopic *found = m_document.topic(topic);
    if (!found) {
        showNote(QStringLiteral("The help file has no topic %1. Please choose a topic from the list.").arg(topic));
        return false;
    }
    m_browser->setHtml(HelpDocument::toHtml(*found));
    const QSignalBlocker block(m_list);
    // The row is the found topic's offset in the topic list, which matches the list widget's
    // order.
    m_list->setCurrentRow(int(found - m_document.topics().data()));
    return true;
}

QString HelpWindow::shownText() const { return m_browser->toPlainText(); }

void HelpWindow::fillTopicList()
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const HelpTopic &t : m_document.topics())
        m_list->addItem(t.title.isEmpty() ? QStringLiteral("Topic %1").arg(t.number) : t.title);
}

void HelpWindow::showNote(const QString &text)
{
    m_browser->setPlainText(text);
    const QSignalBlocker block(m_list);
    // Row -1 clears the selection, since no listed topic is shown.
    m_list->setCurrentRow(-1);
}
