#include "app/helpwindow.h"

#include "source/shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QUrl>

HelpWindow::HelpWindow(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("KALORIX II - Help"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstHelpTopics"));
    m_list->setMaximumWidth(220);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txtHelp"));
    m_browser->setOpenLinks(false);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_browser, 1);
    resize(760, 520);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_document.topics().size())
            showLoadedTopic(m_document.topics().at(row).number);
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.scheme() == QLatin1String("topic"))
            showLoadedTopic(url.path().toInt());
    });
}

QString HelpWindow::helpFilePath(const QString &programFolder)
{
    const QString beside = QDir(programFolder).filePath(HelpDocument::fileName());
    if (QFileInfo::exists(beside))
        return beside;
    // An installed copy's program folder is the per-user data folder; its help file is shipped.
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (vez::ShippedFiles::isInstalledLayout(executableFolder))
        return vez::ShippedFiles::find(HelpDocument::fileName(), executableFolder);
    return beside;
}

bool HelpWindow::showTopic(int topic)
{
    m_current = topic;
    const QString path = helpFilePath(m_programFolder);
    if (!m_document.load(path)) {
        fillTopicList();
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
    m_list->setCurrentRow(-1);
}
