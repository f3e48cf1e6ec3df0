#pragma once
// The result file VEZ_Result.csv: a header line, one line per result row, then a six-line
// trailer (empty line, source file name, date, product, web address, rights notice). Fields are
// tab-separated, lines end with CR LF, nothing is quoted. The file is opened and its header
// written before the first result; the rows and the trailer follow when all results are in.
#include <QFile>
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

    // Creates or empties the file and writes the header line; a failure raises the file error.
    void open(const QString &path, const std::vector<std::string> &header);
    void writeBody(const std::string &body);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

private:
    void write(const std::string &text);
    QFile m_file;
};
