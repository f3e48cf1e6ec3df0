/*
 * Parses the help file's text into numbered topics and renders one topic as HTML. load reads the
 * file and hands the text to parse. parse starts a topic at each header line, skips "##" lines and
 * any text before the first header, and trims blank lines at each topic's ends. topic looks a
 * topic up by number. toHtml splits a topic at blank lines and renders each paragraph as
 * preformatted text, a bullet list, or ordinary text with topic links.
 */
#include "app/helpdocument.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

bool HelpDocument::load(const QString &path)
{
    // Cleared before the read, so a failed load leaves the document empty.
    m_topics.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;  // half a help file is no help file
    parse(QString::fromUtf8(bytes));
    return true;
}

void HelpDocument::parse(const QString &text)
{
    // "#topic 12  Title" gives number 12 and title "Title". A "#topic" line without digits is
    // ordinary text. "##" lines are skipped before this test, so "##topic 1" is a comment.
    static const QRegularExpression header(QStringLiteral("^#topic\\s+(\\d+)\\s*(.*)$"));
    m_topics.clear();
    HelpTopic *current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Strips the "\r" of CRLF line ends, because parse can also be given text that did not
        // come through load.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1String("##")))
            continue;
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            m_topics.append(HelpTopic{m.captured(1).toInt(), m.captured(2).trimmed(), {}});
            // The pointer is taken again after each append, because appending to the list can move
            // its elements.
            current = &m_topics.last();
            continue;
        }
        if (current)
            current->lines.append(line);
    }
    // Blank lines around a topic's text are layout of the file, not of the topic.
    for (HelpTopic &t : m_topics) {
        while (!t.lines.isEmpty() && t.lines.front().trimmed().isEmpty())
            t.lines.removeFirst();
        while (!t.lines.isEmpty() && t.lines.back().trimmed().isEmpty())
            t.lines.removeLast();
    }
}

// Linear search; when two topics share a number, the first one wins.
const HelpTopic *HelpDocument::topic(int number) const
{
    for (const HelpTopic &t : m_topics)
        if (t.number == number)
            return &t;
    return nullptr;
}

namespace {

QString inlineText(const QString &text)
{
    // "\b" stops matches such as "topics 3". Escaping runs first, so "see Topic 7" becomes a link
    // to topic:7 and the link tags themselves are not escaped.
    static const QRegularExpression link(QStringLiteral("\\b([Tt]opic) (\\d+)\\b"));
    QString html = text.toHtmlEscaped();
    html.replace(link, QStringLiteral("<a href=\"topic:\\2\">\\1 \\2</a>"));
    return html;
}

QString paragraphHtml(const QStringList &lines)
{
    const auto all = [&](auto pred) { return std::all_of(lines.begin(), lines.end(), pred); };
    // Checked before the bullet test. The paragraph is preformatted only if every line starts with
    // two blanks, which are then removed; its topic words do not become links.
    if (all([](const QString &l) { return l.startsWith(QLatin1String("  ")); })) {
        QStringList escaped;
        for (const QString &l : lines)
            escaped.append(l.mid(2).toHtmlEscaped());
        return QStringLiteral("<pre>") + escaped.join(QLatin1Char('\n')) + QStringLiteral("</pre>");
    }
    if (all([](const QString &l) { return l.startsWith(QLatin1String("- ")); })) {
        QString html = QStringLiteral("<ul>");
        for (const QString &l : lines)
            html += QStringLiteral("<li>") + inlineText(l.mid(2).trimmed()) + QStringLiteral("</li>");
        return html + QStringLiteral("</ul>");
    }
    // Any other paragraph is joined into one line, with one blank between its trimmed lines.
    QStringList words;
    for (const QString &l : lines)
        words.append(l.trimmed());
    return QStringLiteral("<p>") + inlineText(words.join(QLatin1Char(' '))) + QStringLiteral("</p>");
}

} // namespace

QString HelpDocument::toHtml(const HelpTopic &topic)
{
    QString html = QStringLiteral("<h2>") + topic.title.toHtmlEscaped() + QStringLiteral("</h2>");
    QStringList paragraph;
    // An empty line is added at the end so the last paragraph is flushed without a separate step
    // after the loop.
    for (const QString &line : topic.lines + QStringList{QString()}) {
        if (line.trimmed().isEmpty()) {
            if (!paragraph.isEmpty())
                html += paragraphHtml(paragraph);
            paragraph.clear();
        } else {
            paragraph.append(line);
        }
    }
    return html;
}
