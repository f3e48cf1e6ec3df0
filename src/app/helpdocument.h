#pragma once
// The program's help file, VEZ.hlp: plain UTF-8 text in numbered topics.
//
//   #topic 3 The source file contains no data
//   Text of the topic ...
//
// Lines before the first "#topic" line and lines starting with "##" are comments. In the text,
// blank lines separate paragraphs; a paragraph of lines starting with "- " is a bullet list;
// a paragraph whose lines start with two blanks is shown as written (formulas, examples);
// the words "topic N" link to topic N.
#include <QList>
#include <QString>
#include <QStringList>

struct HelpTopic {
    int number = 0;
    QString title;
    QStringList lines;
};

class HelpDocument {
public:
    static QString fileName() { return QStringLiteral("VEZ.hlp"); }

    // Reads the file; false (leaving the document empty) when it cannot be read.
    bool load(const QString &path);
    void parse(const QString &text);

    bool isEmpty() const { return m_topics.isEmpty(); }
    const QList<HelpTopic> &topics() const { return m_topics; }
    const HelpTopic *topic(int number) const;

    // The topic as a small HTML page for the help window.
    static QString toHtml(const HelpTopic &topic);

private:
    QList<HelpTopic> m_topics;
};
