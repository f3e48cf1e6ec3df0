#pragma once
// The result file VEZ_Result.csv: a header line, one line per result row, then a six-line
// trailer (empty line, source file name, date, product, web address, rights notice). Fields are
// tab-separated, lines end with CR LF, nothing is quoted; a control character (a tab, a line
// break) inside a cell is written as a blank, so it can neither shift a row nor add one; the
// source file's name in the trailer has its control and bidi characters escaped (\x1B,
// <U+202E>). A text cell that a spreadsheet would take for a formula gets a leading '. The header is taken before the first result and the rows
// and the trailer when all results are in; the file itself is replaced only on close, whole, so
// a full disk never leaves it emptied or cut short. A run that stops discards what it started:
// the last good result file stays as it was (an empty or unreadable file never empties it).
#include <QString>
#include <string>
#include <vector>

namespace vez {
class DataGrid;
}

class ResultFile {
public:
    static QString fileName() { return QStringLiteral("VEZ_Result.csv"); }

    // The date line: the locale's three-letter month, day without a leading zero, year.
    static std::string dateText(const class QDate &date);

    // One result line: cells 0 .. columns - 1 joined by tabs, trimmed of blanks when asked.
    static std::string line(const std::vector<std::string> &cells, int columns, bool trim);
    static std::string headerLine(const std::vector<std::string> &fields);
    // Rows, trailer: everything after the header line.
    static std::string body(const std::vector<std::vector<std::string>> &rows, int columns, bool trim,
                            const std::string &sourceName, const std::string &date);

    // Starts the file with its header line (a folder that is gone raises error 76 at once).
    void open(const QString &path, const std::vector<std::string> &header);
    void writeBody(const std::string &body);
    // Writes the file whole in place of the old one; a failure raises the file error (61 disk
    // full, 70, 76, 75) and keeps the old file.
    void close();
    bool isOpen() const { return m_open; }
    // Drops what was started: the old file stays as it was.
    void discard();

private:

    QString m_path;
    std::string m_text;
    bool m_open = false;
};
