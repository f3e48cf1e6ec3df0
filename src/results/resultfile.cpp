#include "results/resultfile.h"

#include "engine/numbertext.h"
#include "engine/vezerror.h"
#include "engine/makerinfo.h"
#include "engine/showntext.h"
#include "results/summarytable.h"
#include "fileio/fileerrors.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {
constexpr const char *kLineEnd = "\r\n";

// A control character in a cell or a file name would start a new line (CR, LF) or shift the
// row (a tab), so that a name could write lines of its own into the file and the grid: a blank.
void blankControls(std::string &text, size_t from)
{
    std::replace_if(text.begin() + std::ptrdiff_t(from), text.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
}
} // namespace

std::string ResultFile::dateText(const QDate &date)
{
    return QLocale::system().toString(date, QStringLiteral("MMM d, yyyy")).toStdString();
}

namespace {

// A cell that reads as a number ("-5.2", "1,5e3"): written as it is, whatever its sign.
bool isNumberText(std::string_view text)
{
    text = vez::trimBlanks(text);
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view("+-.,eE").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

// A text cell (a series label, a header, the source's name) that a spreadsheet would take for
// a formula is kept text, as in every CSV the program writes; numbers stay as they are.
std::string textCell(std::string_view text)
{
    return isNumberText(text) ? std::string(text) : SummaryTable::formulaSafe(text);
}

} // namespace

std::string ResultFile::line(const std::vector<std::string> &cells, int columns, bool trim)
{
    std::string out;
    for (int c = 0; c < columns; ++c) {
        if (c)
            out += '\t';
        if (size_t(c) >= cells.size())
            continue;
        const size_t from = out.size();
        out += textCell(trim ? vez::trimBlanks(cells[size_t(c)]) : std::string_view(cells[size_t(c)]));
        blankControls(out, from);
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
    // The name as a person reads it: control and bidi characters escaped, a formula kept text.
    out += SummaryTable::formulaSafe(vez::escapedText(sourceName));
    out += kLineEnd;
    out += date + kLineEnd;
    out += std::string(maker::kProductVersionLine) + kLineEnd;
    out += std::string(maker::kCompanyUrl) + kLineEnd;
    out += std::string(maker::kRightsNotice) + kLineEnd;
    return out;
}

void ResultFile::open(const QString &path, const std::vector<std::string> &header)
{
    discard();
    // What would refuse the file at the end refuses it now, before anything is computed: a
    // folder that is gone, a write-protected file, a new file in a folder that takes none.
    // A pipe or a device (vezcalc --output /dev/stdout) is written as it comes, when closed.
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const PlatformFile::Kind kind = PlatformFile::kindOf(path);
    const bool stream = kind == PlatformFile::Kind::Fifo || kind == PlatformFile::Kind::CharDevice;
    // Another account's FIFO in the program folder would hold the window in its open until
    // that account reads the results: only a stream the user named is written.
    WholeFile::refuseTarget(path);
    if (!stream && (!folder.isDir() || (info.exists() ? !info.isFile() || !info.isWritable() : !folder.isWritable())))
        throw vez::fileError(path, QFileDevice::OpenError, QIODevice::WriteOnly);
    m_path = path;
    m_text = headerLine(header) + kLineEnd;
    m_open = true;
}

void ResultFile::writeBody(const std::string &body) { m_text += body; }

void ResultFile::close()
{
    if (!m_open)
        return;
    m_open = false;
    std::string text;
    text.swap(m_text);
    WholeFile::write(m_path, text);
}

void ResultFile::discard()
{
    m_open = false;
    std::string().swap(m_text);
}
