#include "results/resultfile.h"

#include "engine/numbertext.h"
#include "engine/vezerror.h"
#include "results/makerinfo.h"
#include "source/fileerrors.h"

#include <QDate>
#include <QLocale>

namespace {
constexpr const char *kLineEnd = "\r\n";
}

std::string ResultFile::dateText(const QDate &date)
{
    return QLocale::system().toString(date, QStringLiteral("MMM d, yyyy")).toStdString();
}

std::string ResultFile::line(const std::vector<std::string> &cells, int columns, bool trim)
{
    std::string out;
    for (int c = 0; c < columns; ++c) {
        if (c)
            out += '\t';
        if (size_t(c) < cells.size())
            out += trim ? std::string(vez::trimBlanks(cells[size_t(c)])) : cells[size_t(c)];
    }
    return out;
}

std::string ResultFile::headerLine(const std::vector<std::string> &fields)
{
    return line(fields, int(fields.size()), false);
}

std::string ResultFile::body(const std::vector<std::vector<std::string>> &rows, int columns, bool trim,
                             const std::string &sourceName, const std::string &date)
{
    std::string out;
    for (const auto &row : rows)
        out += line(row, columns, trim) + kLineEnd;
    out += kLineEnd;
    out += sourceName + kLineEnd;
    out += date + kLineEnd;
    out += std::string(maker::kProductVersionLine) + kLineEnd;
    out += std::string(maker::kCompanyUrl) + kLineEnd;
    out += std::string(maker::kRightsNotice) + kLineEnd;
    return out;
}


void ResultFile::open(const QString &path, const std::vector<std::string> &header)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw vez::fileError(m_file, QIODevice::WriteOnly);
    write(headerLine(header) + kLineEnd);
}

void ResultFile::writeBody(const std::string &body) { write(body); }

void ResultFile::write(const std::string &text)
{
    if (m_file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        const vez::VezError e = vez::fileError(m_file, QIODevice::WriteOnly);
        m_file.close();
        throw e;
    }
}

void ResultFile::close()
{
    if (m_file.isOpen()) {
        const bool ok = m_file.flush();
        m_file.close();
        if (!ok)
            throw vez::VezError(vez::ErrPathFileAccess, "the result file could not be written");
    }
}
