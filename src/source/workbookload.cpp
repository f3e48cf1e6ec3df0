#include "source/workbookload.h"

#include "source/refusedfile.h"
#include "source/workbookcells.h"
#include "source/xmlscan.h"

#include <QBuffer>
#include <QDir>
#include <QXmlStreamReader>
#include <expat.h>
#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <charconv>
#include <cstring>
#include <exception>
#include <memory>
#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace vez {

namespace {

using workbook::DateKind;

constexpr std::string_view kZipSignature = "PK\x03\x04";
constexpr std::string_view kEmptyZipSignature = "PK\x05\x06";
constexpr std::string_view kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The largest sheet the spreadsheet program makes.
constexpr long kMaxRows = 1'048'576;
constexpr int kMaxColumns = 16'384;

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

std::string quoted(const std::string &text) { return "\"" + text + "\""; }

[[noreturn]] void refuse(const std::string &file, const QString &part, const std::string &why)
{
    std::vector<std::string> lines{"The workbook " + quoted(file) + " cannot be read:"};
    lines.push_back(part.isEmpty() ? why : "part " + quoted(part.toStdString()) + ": " + why);
    throw RefusedFile(std::move(lines));
}

[[noreturn]] void refuseLegacyWorkbook(const std::string &file)
{
    throw RefusedFile({quoted(file) + " is an Excel 97-2003 workbook (.xls), which this program does not read.",
                       "Open it in the spreadsheet program and save it as an Excel workbook (.xlsx) or as CSV (.csv),",
                       "then pick the saved file."});
}

// Chunks handed from the thread that unpacks a part to the one that reads it: a few buffers
// go round, filled by the one, read and given back by the other.
class ChunkQueue {
public:
    struct Chunk {
        std::vector<char> bytes;
        size_t size = 0;
    };
    explicit ChunkQueue(size_t bytes)
    {
        for (Chunk &c : m_chunks) {
            c.bytes.resize(bytes);
            m_empty.push_back(&c);
        }
    }
    // The unpacking side: a buffer to fill (none once the reader stopped), then the filled one.
    Chunk *empty()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_empty.empty(); });
        if (m_stopped)
            return nullptr;
        Chunk *c = m_empty.front();
        m_empty.pop_front();
        return c;
    }
    void fill(Chunk *c) { put(m_full, c); }
    // The end of the part, or the refusal that ended it.
    void finish(std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_failure = std::move(failure);
            m_finished = true;
        }
        m_changed.notify_all();
    }
    // The reading side: the next filled buffer, in order (none after the last), then back.
    Chunk *full()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || !m_full.empty(); });
        if (m_full.empty())
            return nullptr;
        Chunk *c = m_full.front();
        m_full.pop_front();
        return c;
    }
    void give(Chunk *c) { put(m_empty, c); }
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
    }
    void rethrow()
    {
        const std::lock_guard lock(m_mutex);
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void put(std::deque<Chunk *> &to, Chunk *c)
    {
        {
            const std::lock_guard lock(m_mutex);
            to.push_back(c);
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Chunk, 3> m_chunks;
    std::deque<Chunk *> m_empty, m_full;
    bool m_stopped = false, m_finished = false;
    std::exception_ptr m_failure;
};

// The packed workbook, its parts read whole under the size and ratio limits.
class Archive {
public:
    Archive(const std::string &bytes, const std::string &file, size_t maxBytes)
        : m_raw(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()))), m_buffer(&m_raw),
          m_zip(&m_buffer), m_file(file), m_maxBytes(maxBytes)
    {
        if (!m_zip.open(QuaZip::mdUnzip))
            refuse(m_file, {}, "the zip archive is damaged");
    }
    bool has(const QString &part) { return m_zip.setCurrentFile(part, QuaZip::csInsensitive); }
    // The most a part packed into `packed` bytes may unpack to.
    size_t limitFor(qint64 packed) const
    {
        const size_t fromRatio = size_t(std::clamp<qint64>(packed, 1, m_raw.size())) * WorkbookLoad::kMaxRatio;
        return std::min(m_maxBytes, std::max(WorkbookLoad::kRatioFloor, fromRatio));
    }
    // The most the part may unpack to; refuses a part that is missing or states more.
    // `stated`, when given, is what the part says it unpacks to.
    size_t capOf(const QString &part, quint64 *stated = nullptr)
    {
        if (!has(part))
            refuse(m_file, part, "it is missing");
        QuaZipFileInfo64 info;
        if (!m_zip.getCurrentFileInfo(&info))
            refuse(m_file, part, "the zip archive is damaged");
        const size_t cap = limitFor(info.compressedSize);
        if (info.uncompressedSize > cap)
            tooBig(part, cap);
        if (stated)
            *stated = info.uncompressedSize;
        return cap;
    }
    // Unpacks the part chunk by chunk into `take`, until the end or until `take` returns false.
    // A big part unpacks on a thread of its own beside `take`, a few chunks ahead; what `take`
    // sees, and where a refusal stops it, is the same either way.
    template <class Take>
    void stream(const QString &part, Take &&take)
    {
        quint64 stated = 0;
        const size_t cap = capOf(part, &stated);
        QuaZipFile f(&m_zip);
        if (!f.open(QIODevice::ReadOnly))
            refuse(m_file, part, "it cannot be unpacked (damaged or encrypted)");
        // The sizes the archive states are not trusted: what comes out is counted.
        size_t total = 0;
        const auto unpack = [&](char *to, size_t room) {
            const qint64 n = f.read(to, qint64(room));
            if (n < 0)
                refuse(m_file, part, "it cannot be unpacked (the data is damaged)");
            total += size_t(n);
            if (total > cap)
                tooBig(part, cap);
            return size_t(n);
        };
        const auto close = [&] {
            f.close();
            if (f.getZipError() != UNZ_OK)
                refuse(m_file, part, "it cannot be unpacked (the data is damaged)");
        };
        constexpr size_t kChunk = size_t(1) << 18;
        if (stated <= 4 * kChunk) {
            std::vector<char> chunk(kChunk);
            while (const size_t n = unpack(chunk.data(), chunk.size()))
                if (!take(std::string_view(chunk.data(), n)))
                    return;
            close();
            return;
        }
        ChunkQueue queue(kChunk);
        std::thread unpacker([&] {
            try {
                for (;;) {
                    ChunkQueue::Chunk *c = queue.empty();
                    if (!c)
                        return;  // the reader stopped
                    c->size = unpack(c->bytes.data(), c->bytes.size());
                    queue.fill(c);
                    if (c->size == 0)
                        break;
                }
                close();
                queue.finish(nullptr);
            } catch (...) {
                queue.finish(std::current_exception());
            }
        });
        const struct Join {
            ChunkQueue &queue;
            std::thread &thread;
            ~Join()
            {
                queue.stop();
                thread.join();
            }
        } join{queue, unpacker};
        while (ChunkQueue::Chunk *c = queue.full()) {
            const bool more = c->size > 0 && take(std::string_view(c->bytes.data(), c->size));
            queue.give(c);
            if (!more && c->size > 0)
                return;
        }
        queue.rethrow();
    }
    QByteArray read(const QString &part)
    {
        QByteArray out;
        stream(part, [&out](std::string_view chunk) {
            out.append(chunk.data(), qsizetype(chunk.size()));
            return true;
        });
        return out;
    }
    [[noreturn]] void tooBig(const QString &part, size_t cap) const
    {
        refuse(m_file, part,
               cap == m_maxBytes ? "it unpacks to more than the program can load"
                                 : "it unpacks to more than " + std::to_string(WorkbookLoad::kMaxRatio)
                                       + " times its packed size (a zip bomb?)");
    }
    const std::string &file() const { return m_file; }

private:
    QByteArray m_raw;
    QBuffer m_buffer;
    QuaZip m_zip;
    std::string m_file;
    size_t m_maxBytes;
};

[[noreturn]] void refuseXml(const Archive &zip, const QString &part, const QXmlStreamReader &xml)
{
    refuse(zip.file(), part,
           "it is not well-formed XML (line " + std::to_string(xml.lineNumber()) + ", column "
               + std::to_string(xml.columnNumber()) + ": " + xml.errorString().toStdString() + ")");
}

struct Relationship {
    QString id, type, target;
};

// A part's relationships, targets resolved against the part's folder; none without the file.
std::vector<Relationship> relationshipsOf(Archive &zip, const QString &part)
{
    const int slash = int(part.lastIndexOf(QLatin1Char('/')));
    const QString folder = part.left(slash + 1);
    const QString relsPart = folder + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    std::vector<Relationship> out;
    if (!zip.has(relsPart))
        return out;
    QXmlStreamReader xml(zip.read(relsPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (a.value(QLatin1String("TargetMode")) == u"External")
            continue;
        const QString target = a.value(QLatin1String("Target")).toString();
        QString resolved = QDir::cleanPath(target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target);
        if (resolved.startsWith(QLatin1String("..")))
            continue;  // outside the archive: no part of it
        out.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(), resolved});
    }
    if (xml.hasError())
        refuseXml(zip, relsPart, xml);
    return out;
}

const Relationship *ofType(const std::vector<Relationship> &rels, QStringView suffix)
{
    for (const Relationship &r : rels)
        if (r.type.endsWith(suffix))
            return &r;
    return nullptr;
}

// The text of a shared or inline string: its runs' texts, phonetic hints left out.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else if (xml.name() == u"t")
                text += xml.readElementText(QXmlStreamReader::SkipChildElements);
            else
                ++depth;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return text;
}

std::string cellText(const QString &text) { return workbook::unescapeText(text.toStdString()); }

struct Workbook {
    QString sheetPart;
    std::vector<QString> sheetParts;  // every worksheet's part, in the workbook's order
    std::vector<std::string> sheetNames;
    QString sharedStringsPart;
    QString stylesPart;
    bool date1904 = false;
};

Workbook findParts(Archive &zip)
{
    QString bookPart = QStringLiteral("xl/workbook.xml");
    const std::vector<Relationship> packageRels = relationshipsOf(zip, QString());
    if (const Relationship *r = ofType(packageRels, u"/officeDocument"))
        bookPart = r->target;
    const std::vector<Relationship> rels = relationshipsOf(zip, bookPart);
    Workbook book;
    std::vector<QString> sheetIds;
    std::vector<std::string> names;
    QXmlStreamReader xml(zip.read(bookPart));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"workbookPr") {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            book.date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet") {
            // r:id, whatever the prefix: the relationship namespace differs between dialects.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == u"id" && !a.namespaceUri().isEmpty()) {
                    sheetIds.push_back(a.value().toString());
                    names.push_back(xml.attributes().value(QLatin1String("name")).toString().toStdString());
                }
        }
    }
    if (xml.hasError())
        refuseXml(zip, bookPart, xml);
    for (size_t k = 0; k < sheetIds.size(); ++k) {
        const QString &id = sheetIds[k];
        const auto r = std::find_if(rels.begin(), rels.end(), [&id](const Relationship &x) { return x.id == id; });
        if (r != rels.end() && r->type.endsWith(u"/worksheet")) {
            book.sheetParts.push_back(r->target);
            book.sheetNames.push_back(names[k]);
        }
    }
    if (!book.sheetParts.empty())
        book.sheetPart = book.sheetParts.front();
    if (book.sheetPart.isEmpty())
        refuse(zip.file(), bookPart, "it lists no worksheet");
    if (const Relationship *r = ofType(rels, u"/sharedStrings"))
        book.sharedStringsPart = r->target;
    if (const Relationship *r = ofType(rels, u"/styles"))
        book.stylesPart = r->target;
    return book;
}

std::vector<std::string> sharedStrings(Archive &zip, const QString &part)
{
    std::vector<std::string> out;
    if (part.isEmpty())
        return out;
    QXmlStreamReader xml(zip.read(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            out.push_back(cellText(richText(xml)));
    }
    if (xml.hasError())
        refuseXml(zip, part, xml);
    return out;
}

// What each cell style shows of a number: a date, a time, or the number itself.
std::vector<DateKind> styleKinds(Archive &zip, const QString &part)
{
    std::vector<DateKind> out;
    if (part.isEmpty())
        return out;
    std::vector<std::pair<int, DateKind>> custom;
    QXmlStreamReader xml(zip.read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const int id = a.value(QLatin1String("numFmtId")).toInt();
        if (xml.name() == u"numFmt") {
            custom.emplace_back(id, workbook::formatCodeKind(a.value(QLatin1String("formatCode")).toString().toStdString()));
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == u"xf") {
            const auto c = std::find_if(custom.begin(), custom.end(), [id](const auto &x) { return x.first == id; });
            out.push_back(c != custom.end() ? c->second : workbook::builtinFormatKind(id));
        }
    }
    if (xml.hasError())
        refuseXml(zip, part, xml);
    return out;
}

// "C7" -> column 3; 0 when the reference names no column.
int columnOf(std::string_view ref)
{
    int col = 0;
    for (const char c : ref) {
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        if (col > kMaxColumns)
            return kMaxColumns + 1;
    }
    return col;
}

// Appends one field: quoted when it holds a delimiter or a quote. The loader keeps no line end
// inside a field, so a line break in a cell (a two-line header) becomes a blank.
void appendField(std::string &out, std::string_view text)
{
    const auto plain = [](char c) { return c != ',' && c != ';' && c != '\t' && c != '"' && c != '\r' && c != '\n'; };
    if (std::all_of(text.begin(), text.end(), plain)) {
        out += text;
        return;
    }
    out += '"';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            out += "\"\"";
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        else
            out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    out += '"';
}

// Writes the sheet's rows as lines, then pads each to the widest row's field count.
class SheetText {
public:
    SheetText(const std::string &file, const QString &part, size_t limit) : m_file(file), m_part(part), m_limit(limit) {}

    void startRow(long row)
    {
        if (row <= m_rows || row > kMaxRows)
            refuse(m_file, m_part, "row " + std::to_string(row) + " is out of order or out of range");
        while (m_rows < row - 1)
            endRow();
        m_fields = 0;
    }
    void endRow()
    {
        m_out += "\r\n";
        m_lineEnds.push_back(m_out.size());
        m_fieldCounts.push_back(m_fields);
        m_widest = std::max(m_widest, m_fields);
        if (m_fields > 0)
            m_usedLines = m_lineEnds.size();
        ++m_rows;
        m_fields = 0;
        if (m_out.size() > m_limit)
            tooBig();
    }
    // A cell of the current row; `column` 0 for the one after the last.
    void cell(int column, std::string_view text)
    {
        if (column == 0)
            column = m_lastColumn + 1;
        if (column <= m_lastColumn || column > kMaxColumns)
            refuse(m_file, m_part,
                   "row " + std::to_string(m_rows + 1) + ": a cell is out of order or out of range");
        m_lastColumn = column;
        if (text.empty())
            return;
        m_out.append(size_t(column - m_fields - (m_fields == 0 ? 1 : 0)), ',');
        appendField(m_out, text);
        m_fields = column;
    }
    void newRow() { m_lastColumn = 0; }
    long rows() const { return m_rows; }
    // Room for what the whole sheet will make, from what `share` of it made so far: the text
    // grows in place instead of being copied into ever larger buffers, two copies held at
    // once. Room not written to costs no memory.
    void expect(double share)
    {
        if (!(share > 0 && share <= 1))
            return;
        const auto projected = [share](size_t sofar) { return size_t(double(sofar) / share * 1.15) + 4096; };
        m_out.reserve(std::min(projected(m_out.size()), m_limit));
        m_lineEnds.reserve(projected(m_lineEnds.size()));
        m_fieldCounts.reserve(projected(m_fieldCounts.size()));
    }

    std::string finish()
    {
        // Rows without a value at the end (formatting only) are no data.
        m_lineEnds.resize(m_usedLines);
        m_fieldCounts.resize(m_usedLines);
        m_out.resize(m_lineEnds.empty() ? 0 : m_lineEnds.back());
        size_t padded = m_out.size();
        for (const int fields : m_fieldCounts)
            padded += size_t(m_widest - std::max(fields, 1));
        if (padded == m_out.size())
            return std::move(m_out);
        if (padded > m_limit)
            tooBig();
        // Padded where it stands: each line, from the last, moves to where it ends once the
        // lines before it have their commas; a second copy of a big sheet's text would double
        // the memory the load needs.
        m_out.resize(padded);
        size_t to = padded;
        for (size_t i = m_lineEnds.size(); i-- > 0 && to != m_lineEnds[i];) {
            const size_t start = i == 0 ? 0 : m_lineEnds[i - 1];
            const size_t length = m_lineEnds[i] - 2 - start;
            const size_t commas = size_t(m_widest - std::max(m_fieldCounts[i], 1));
            to -= 2;
            m_out[to] = '\r';
            m_out[to + 1] = '\n';
            to -= commas;
            std::memset(m_out.data() + to, ',', commas);
            to -= length;
            std::memmove(m_out.data() + to, m_out.data() + start, length);
        }
        return std::move(m_out);
    }

private:
    [[noreturn]] void tooBig() { refuse(m_file, m_part, "its cells make more text than the program can load"); }

    const std::string &m_file;
    QString m_part;
    size_t m_limit;
    std::string m_out;
    std::vector<size_t> m_lineEnds;
    std::vector<int> m_fieldCounts;
    size_t m_usedLines = 0;
    long m_rows = 0;
    int m_fields = 0, m_widest = 0, m_lastColumn = 0;
};

std::string_view trimmedView(std::string_view v)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (v.empty() || (!blank(v.front()) && !blank(v.back())))
        return v;
    const size_t first = v.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return v.substr(first, v.find_last_not_of(" \t\r\n") - first + 1);
}

// A stored number written as a plain decimal of at most 15 significant digits ("21.370",
// "-0.5", "007") as its shortest text ("21.37", "-0.5", "7"): such a decimal is the shortest
// text of the double it reads as (no two of them read as the same double), so the text is the
// number's own with its zeros trimmed, and most cells need no conversion at all. False for
// anything else (an exponent, more digits), which takes the conversion. `text` views `t` itself
// where no zeros are trimmed in front (most cells: no copy at all), else `scratch`.
bool plainDecimal(std::string_view t, std::string_view &text, std::string &scratch)
{
    const bool negative = !t.empty() && t[0] == '-';
    size_t i = negative ? 1 : 0;
    const size_t intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    const size_t intEnd = i;
    size_t fracEnd = i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        fracEnd = i;
    }
    if (i != t.size() || fracEnd == intStart || (intEnd == intStart && fracEnd == intEnd + 1))
        return false;  // other characters, or no digit at all
    size_t first = intStart;
    while (first < intEnd && t[first] == '0')
        ++first;
    size_t last = fracEnd;  // after the last digit kept
    if (fracEnd > intEnd)
        while (last > intEnd + 1 && t[last - 1] == '0')
            --last;
    const bool fraction = last > intEnd + 1;
    // Significant digits: from the first that is not 0 to the last that is not 0.
    size_t firstSignificant = first;
    if (first == intEnd && fraction) {
        firstSignificant = intEnd + 1;
        while (firstSignificant < last && t[firstSignificant] == '0')
            ++firstSignificant;
    }
    size_t lastSignificant = fraction ? last : intEnd;
    if (!fraction)
        while (lastSignificant > first && t[lastSignificant - 1] == '0')
            --lastSignificant;
    if (firstSignificant >= lastSignificant) {
        text = "0";  // zero, signed or not
        return true;
    }
    const size_t digits = lastSignificant - firstSignificant - (firstSignificant < intEnd && lastSignificant > intEnd ? 1 : 0);
    if (digits > 15)
        return false;
    const size_t end = fraction ? last : intEnd;
    if (first == intStart && first < intEnd) {
        text = t.substr(0, end);  // no zeros to trim in front: the text as it stands
        return true;
    }
    std::string &out = scratch;
    out.clear();
    if (negative)
        out += '-';
    if (first == intEnd)
        out += '0';
    else
        out.append(t.substr(first, intEnd - first));
    if (fraction)
        out.append(t.substr(intEnd, last - intEnd));
    text = out;
    return true;
}

struct CellReader {
    const std::vector<std::string> &strings;
    const std::vector<DateKind> &styles;
    bool date1904;

    // The text of a cell of type `type` with stored value `v` (or inline text `inl`): a view of
    // `v`, of a shared string or of `scratch`.
    std::string_view text(std::string_view type, int style, std::string_view v, std::string_view inl,
                          std::string &scratch, bool &badString) const
    {
        if (type.empty() || type == "n")
            return numberCell(v, style, scratch);
        if (type == "s") {
            const std::string_view t = trimmedView(v);
            size_t index = 0;
            const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), index);
            if (t.empty() || ec != std::errc() || p != t.data() + t.size() || index >= strings.size()) {
                badString = true;
                return {};
            }
            return strings[index];
        }
        if (type == "inlineStr")
            return scratch = workbook::unescapeText(inl);
        if (type == "b")
            return v.empty() ? "" : trimmedView(v) == "1" ? "TRUE" : "FALSE";
        return scratch = workbook::unescapeText(v);  // str (a formula's text), e (an error such as #DIV/0!), d (ISO date)
    }

    std::string_view numberCell(std::string_view v, int style, std::string &scratch) const
    {
        const std::string_view t = trimmedView(v);
        const DateKind kind = style >= 0 && size_t(style) < styles.size() ? styles[size_t(style)] : DateKind::None;
        std::string_view text;
        if (kind == DateKind::None && plainDecimal(t, text, scratch))
            return text;
        double value = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size())
            return scratch = workbook::unescapeText(v);
        if (kind != DateKind::None)
            if (std::optional<std::string> date = workbook::dateText(value, date1904, kind))
                return scratch = std::move(*date);
        return scratch = workbook::numberText(value);
    }
};

// The local name of a prefixed name ("x:row" -> "row"): the sheet's elements are told by
// their local names, as everywhere in this reader.
std::string_view localName(std::string_view name)
{
    for (size_t i = name.size(); i > 0; --i)
        if (name[i - 1] == ':')
            return name.substr(i);
    return name;
}

const std::string_view *attribute(const std::vector<XmlAttribute> &attributes, std::string_view name)
{
    for (const XmlAttribute &a : attributes)
        if (localName(a.name) == name)
            return &a.value;
    return nullptr;
}

// Names of two or three letters compared byte by byte: quicker than a library call.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A start tag read straight from the text, by the quick reader's rules, for the sheet's lane.
struct LaneTag {
    std::string_view name;  // as written
    bool empty = false;     // <c/>
    // The first attribute of each local name the sheet's reader asks for: r, t, s.
    enum Known { R, T, S };
    std::array<std::string_view, 3> known;
    std::array<bool, 3> has{};
    const std::string_view *value(Known k) const { return has[k] ? &known[k] : nullptr; }
    // Every attribute's name, for the check that none comes twice.
    std::array<std::string_view, 16> names;
    size_t count = 0;
};

// What reading one construct straight from the text came to.
enum class Lane {
    Read,   // read whole
    Other,  // a form the lane leaves to the quick reader (or a fault the quick reader finds)
    Cut,    // cut short by the end of the text read so far
};

class LaneText {
public:
    LaneText(std::string_view x, size_t at, bool final) : m_x(x), m_i(at), m_final(final) {}
    size_t at() const { return m_i; }
    bool atEnd() const { return m_i >= m_x.size(); }
    // A cut at the end of the whole text is a fault the quick reader states.
    Lane cut() const { return m_final ? Lane::Other : Lane::Cut; }

    void skipSpace()
    {
        while (m_i < m_x.size() && isXmlSpace(m_x[m_i]))
            ++m_i;
    }
    // '<' then `local` (maybe prefixed) as a start tag's name, not yet read past its name.
    bool startsElement(std::string_view local) const
    {
        if (m_i + 1 >= m_x.size() || m_x[m_i] != '<')
            return false;
        size_t j = m_i + 1, from = j;
        while (j < m_x.size() && isXmlNameChar(static_cast<unsigned char>(m_x[j]))) {
            if (m_x[j] == ':')
                from = j + 1;
            ++j;
        }
        return j > m_i + 1 && sameName(std::string_view(m_x.data() + from, j - from), local);
    }
    // `bytes` as they stand (a tag in its usual form, "<v>"), read past.
    bool take(std::string_view bytes)
    {
        if (m_x.size() - m_i < bytes.size())
            return false;
        for (size_t k = 0; k < bytes.size(); ++k)
            if (m_x[m_i + k] != bytes[k])
                return false;
        m_i += bytes.size();
        return true;
    }
    // '</'
    bool atEndTag() const { return m_i + 1 < m_x.size() && m_x[m_i] == '<' && m_x[m_i + 1] == '/'; }

    // A start tag from its '<' on.
    Lane startTag(LaneTag &tag)
    {
        const size_t n = m_x.size();
        const char *x = m_x.data();
        size_t j = m_i + 1, colon = 0;
        if (const Lane r = nameAt(j, tag.name, colon); r != Lane::Read)
            return r;
        tag.count = 0;
        tag.has = {};
        for (;;) {
            const size_t before = j;
            while (j < n && isXmlSpace(x[j]))
                ++j;
            if (j >= n)
                return cut();
            const char c = x[j];
            if (c == '>') {
                tag.empty = false;
                m_i = j + 1;
                return Lane::Read;
            }
            if (c == '/') {
                if (j + 1 >= n)
                    return cut();
                if (x[j + 1] != '>')
                    return Lane::Other;
                tag.empty = true;
                m_i = j + 2;
                return Lane::Read;
            }
            if (j == before || tag.count == tag.names.size())
                return Lane::Other;
            std::string_view name;
            if (const Lane r = nameAt(j, name, colon); r != Lane::Read)
                return r;
            while (j < n && isXmlSpace(x[j]))
                ++j;
            if (j >= n)
                return cut();
            if (x[j] != '=')
                return Lane::Other;
            ++j;
            while (j < n && isXmlSpace(x[j]))
                ++j;
            if (j >= n)
                return cut();
            const char quote = x[j];
            if (quote != '"' && quote != '\'')
                return Lane::Other;
            const size_t from = ++j;
            // References, line ends and control characters take the quick reader's careful road.
            while (j < n && x[j] != quote) {
                if (isXmlByte(x[j], kXmlValueStop))
                    return Lane::Other;
                ++j;
            }
            if (j >= n)
                return cut();
            for (size_t k = 0; k < tag.count; ++k)
                if (sameName(tag.names[k], name))
                    return Lane::Other;
            tag.names[tag.count++] = name;
            if (name.size() - colon == 1) {
                const char local = name.back();
                const int k = local == 'r' ? LaneTag::R : local == 't' ? LaneTag::T : local == 's' ? LaneTag::S : -1;
                if (k >= 0 && !tag.has[size_t(k)]) {
                    tag.has[size_t(k)] = true;
                    tag.known[size_t(k)] = std::string_view(x + from, j - from);
                }
            }
            ++j;
        }
    }
    // The end tag of `name`, from its '<' on.
    Lane endTag(std::string_view name)
    {
        if (m_i + 1 >= m_x.size())
            return cut();
        if (m_x[m_i] != '<' || m_x[m_i + 1] != '/')
            return Lane::Other;
        size_t j = m_i + 2, colon = 0;
        std::string_view n;
        if (const Lane r = nameAt(j, n, colon); r != Lane::Read)
            return r;
        while (j < m_x.size() && isXmlSpace(m_x[j]))
            ++j;
        if (j >= m_x.size())
            return cut();
        if (!sameName(n, name) || m_x[j] != '>')
            return Lane::Other;
        m_i = j + 1;
        return Lane::Read;
    }
    // Text up to the next '<' that needs no decoding: no reference, CR, ']' or control character.
    Lane plainText(std::string_view &text)
    {
        size_t j = m_i;
        while (j < m_x.size() && !isXmlByte(m_x[j], kXmlTextStop))
            ++j;
        if (j >= m_x.size())
            return cut();
        if (m_x[j] != '<')
            return Lane::Other;
        text = std::string_view(m_x.data() + m_i, j - m_i);
        m_i = j;
        return Lane::Read;
    }
    // A whole element without attributes of note whose content is plain text, from its '<' on.
    Lane textElement(LaneTag &tag, std::string_view &text)
    {
        if (const Lane r = startTag(tag); r != Lane::Read)
            return r;
        text = {};
        if (tag.empty)
            return Lane::Read;
        if (const Lane r = plainText(text); r != Lane::Read)
            return r;
        return endTag(tag.name);
    }

private:
    // A name from `j` on; `colon`: how much of it is its prefix and colon.
    Lane nameAt(size_t &j, std::string_view &name, size_t &colon) const
    {
        const size_t start = j;
        if (j >= m_x.size())
            return cut();
        if (!isXmlNameStart(static_cast<unsigned char>(m_x[j])))
            return Lane::Other;
        colon = 0;
        while (j < m_x.size() && isXmlNameChar(static_cast<unsigned char>(m_x[j]))) {
            if (m_x[j] == ':')
                colon = j + 1 - start;
            ++j;
        }
        if (j >= m_x.size())
            return cut();
        name = std::string_view(m_x.data() + start, j - start);
        return Lane::Read;
    }

    std::string_view m_x;
    size_t m_i;
    bool m_final;
};

// The cells of the sheet's rows into the sheet's text: from the parser's events, and in the
// common forms (rows of cells with a value, an inline string or a formula) straight from the
// text, which is most of a big sheet's time.
class SheetCells : public XmlScanHandler, public XmlFastLane {
public:
    SheetCells(const std::string &file, const QString &part, size_t limit, const CellReader &reader, bool lane = true)
        : m_file(file), m_part(part), m_sheet(file, part, limit), m_reader(reader), m_lane(lane)
    {
    }
    std::string finish() { return m_sheet.finish(); }
    void expect(double share) { m_sheet.expect(share); }

    void start(std::string_view qualified, const std::vector<XmlAttribute> &atts) override
    {
        const std::string_view name = localName(qualified);
        if (!m_inData) {
            m_inData = name == "sheetData";
            return;
        }
        if (!m_inRow) {
            if (name == "row")
                startRow(attribute(atts, "r"));
            return;
        }
        if (!m_inCell) {
            if (name == "c") {
                m_inCell = true;
                const std::string_view *r = attribute(atts, "r");
                m_ref.assign(r ? *r : std::string_view());
                const std::string_view *t = attribute(atts, "t");
                m_type.assign(t ? *t : std::string_view());
                m_style = styleOf(attribute(atts, "s"));
                m_value.clear();
                m_inline.clear();
            }
            return;
        }
        ++m_depth;
        if (name == "rPh")
            m_phonetic = m_phonetic ? m_phonetic : m_depth;
        else if (m_phonetic)
            return;
        else if (name == "v" && m_depth == 1)
            m_capture = &m_value;
        else if (name == "is" && m_depth == 1)
            m_inInline = true;
        else if (name == "t" && m_inInline)
            m_capture = &m_inline;
    }

    void end(std::string_view qualified) override
    {
        if (m_inCell) {
            if (m_depth > 0) {
                if (m_phonetic == m_depth)
                    m_phonetic = 0;
                if (m_depth == 1)
                    m_inInline = false;
                --m_depth;
                m_capture = nullptr;
                return;
            }
            putCell(m_ref, m_type, m_style, m_value, m_inline);
            m_inCell = false;
            return;
        }
        const std::string_view name = localName(qualified);
        if (m_inRow && name == "row") {
            endRow();
        } else if (!m_inRow && name == "sheetData") {
            m_inData = false;
        }
    }

    void text(std::string_view text) override
    {
        if (m_capture)
            m_capture->append(text);
    }

    XmlFastLane *laneFor(std::string_view name) override
    {
        return m_lane && m_inData && !m_inRow && localName(name) == "sheetData" ? this : nullptr;
    }

    // Between rows and between a row's cells (the quick reader's events take over inside
    // anything else): rows and cells in their common forms, each read whole before any of it
    // counts, so that what the lane leaves is read by the quick reader from its start.
    Step read(std::string_view x, size_t at, bool final) override
    {
        if (!m_inData || m_inCell)
            return {at};
        LaneText in(x, at, final);
        for (;;) {
            in.skipSpace();  // blanks between tags are no cell's text
            if (in.atEnd())
                return {in.at()};
            const size_t from = in.at();
            Lane r = Lane::Other;
            if (!m_inRow) {
                if (in.startsElement("row"))
                    r = laneRowStart(in);
            } else if (in.atEndTag()) {
                // Only the lane ends the row it started: any other end tag there is a fault.
                r = in.endTag(m_laneRow);
                if (r == Lane::Read)
                    endRow();
                else if (r == Lane::Other)
                    return {from, State::Beyond};
            } else if (in.startsElement("c")) {
                r = laneCell(in);
            }
            if (r == Lane::Cut)
                return {from, State::Wait};
            if (r == Lane::Other)
                return {from};
        }
    }

private:
    static int styleOf(const std::string_view *s)
    {
        int style = -1;
        if (s)
            std::from_chars(s->data(), s->data() + s->size(), style);
        return style;
    }

    void startRow(const std::string_view *r)
    {
        long row = m_sheet.rows() + 1;
        if (r) {
            const std::string_view t = trimmedView(*r);
            const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), row);
            if (ec != std::errc() || p != t.data() + t.size())
                row = 0;
        }
        m_sheet.startRow(row);
        m_sheet.newRow();
        m_inRow = true;
    }
    void endRow()
    {
        m_sheet.endRow();
        m_inRow = false;
    }

    void putCell(std::string_view ref, std::string_view type, int style, std::string_view value, std::string_view inl)
    {
        bool badString = false;
        const std::string_view text = m_reader.text(type, style, value, inl, m_text, badString);
        if (badString)
            refuse(m_file, m_part, "cell " + std::string(ref) + " names a shared string that is missing");
        m_sheet.cell(columnOf(ref), text);
    }

    Lane laneRowStart(LaneText &in)
    {
        if (const Lane r = in.startTag(m_tag); r != Lane::Read)
            return r;
        startRow(m_tag.value(LaneTag::R));
        if (m_tag.empty) {
            endRow();
        } else {
            m_laneRow.assign(m_tag.name);
        }
        return Lane::Read;
    }

    // <c ...> with <f> (a formula), <v> (its value) or <is><t> (an inline string) in it.
    Lane laneCell(LaneText &in)
    {
        if (const Lane r = in.startTag(m_tag); r != Lane::Read)
            return r;
        const std::string_view *r = m_tag.value(LaneTag::R);
        const std::string_view *t = m_tag.value(LaneTag::T);
        const int style = styleOf(m_tag.value(LaneTag::S));
        const std::string_view ref = r ? *r : std::string_view(), type = t ? *t : std::string_view();
        std::string_view value, inl;
        if (!m_tag.empty) {
            const std::string_view cellName = m_tag.name;
            bool haveValue = false, haveInline = false;
            for (;;) {
                in.skipSpace();
                if (in.atEnd())
                    return in.cut();
                if (in.atEndTag()) {
                    if (cellName.size() == 1 && in.take("</c>"))
                        break;
                    if (const Lane e = in.endTag(cellName); e != Lane::Read)
                        return e;
                    break;
                }
                std::string_view text;
                if (!haveValue && in.take("<v>")) {
                    // The usual value, quicker than its tag read in full.
                    if (const Lane e = in.plainText(value); e != Lane::Read)
                        return e;
                    if (!in.take("</v>"))
                        if (const Lane e = in.endTag("v"); e != Lane::Read)
                            return e;
                    haveValue = true;
                } else if (in.startsElement("v") && !haveValue) {
                    if (const Lane e = in.textElement(m_inner, text); e != Lane::Read)
                        return e;
                    value = text;
                    haveValue = true;
                } else if (in.startsElement("f")) {
                    if (const Lane e = in.textElement(m_inner, text); e != Lane::Read)
                        return e;
                } else if (in.startsElement("is") && !haveInline) {
                    if (const Lane e = laneInline(in, inl); e != Lane::Read)
                        return e;
                    haveInline = true;
                } else {
                    return Lane::Other;
                }
            }
        }
        putCell(ref, type, style, value, inl);
        return Lane::Read;
    }

    // <is><t>text</t></is>: one run of plain text.
    Lane laneInline(LaneText &in, std::string_view &text)
    {
        if (const Lane r = in.startTag(m_run); r != Lane::Read)
            return r;
        if (m_run.empty || m_run.count > 0)
            return Lane::Other;
        const std::string_view isName = m_run.name;
        in.skipSpace();
        if (in.atEnd())
            return in.cut();
        if (!in.startsElement("t"))
            return Lane::Other;
        if (const Lane r = in.textElement(m_inner, text); r != Lane::Read)
            return r;
        in.skipSpace();
        if (in.atEnd())
            return in.cut();
        if (!in.atEndTag())
            return Lane::Other;
        return in.endTag(isName);
    }

    const std::string &m_file;
    QString m_part;
    SheetText m_sheet;
    const CellReader &m_reader;
    const bool m_lane;
    bool m_inData = false, m_inRow = false, m_inCell = false, m_inInline = false;
    int m_depth = 0;     // elements open inside the cell
    int m_phonetic = 0;  // the depth of an open phonetic hint (its text is no cell text)
    std::string *m_capture = nullptr;
    std::string m_ref, m_type, m_value, m_inline, m_text;
    int m_style = -1;
    LaneTag m_tag, m_inner, m_run;  // a cell's tag, its parts' tags, an inline string's
    std::string m_laneRow;  // the name of the row the lane started, as written
};

// The full parser for a sheet the quick reader gives up on: expat, which reads any XML and
// says where it is not well-formed.
class SheetExpat {
public:
    explicit SheetExpat(SheetCells &cells) : m_cells(cells), m_parser(XML_ParserCreate(nullptr))
    {
        if (!m_parser)
            throw std::bad_alloc();
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, &SheetExpat::onStart, &SheetExpat::onEnd);
        XML_SetCharacterDataHandler(m_parser, &SheetExpat::onText);
    }
    ~SheetExpat() { XML_ParserFree(m_parser); }
    SheetExpat(const SheetExpat &) = delete;
    SheetExpat &operator=(const SheetExpat &) = delete;

    // The next piece of the text (`final`: its end). Refuses with the parser's own words when
    // the text is not well-formed.
    void parse(std::string_view xml, bool final, const std::string &file, const QString &part)
    {
        // In steps: the parser takes an int's worth at a time.
        constexpr size_t kStep = size_t(1) << 30;
        size_t at = 0;
        do {
            const size_t n = std::min(kStep, xml.size() - at);
            const bool last = final && at + n == xml.size();
            if (XML_Parse(m_parser, xml.data() + at, int(n), last) != XML_STATUS_OK) {
                if (m_failure)
                    std::rethrow_exception(m_failure);
                refuse(file, part,
                       "it is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(m_parser))
                           + ", column " + std::to_string(XML_GetCurrentColumnNumber(m_parser) + 1) + ": "
                           + XML_ErrorString(XML_GetErrorCode(m_parser)) + ")");
            }
            at += n;
        } while (at < xml.size());
    }

private:
    // Callbacks run inside the C parser: a refusal is kept and the parser stopped, never
    // thrown through it.
    template <class F>
    static void guarded(void *self, F &&f)
    {
        auto *p = static_cast<SheetExpat *>(self);
        if (p->m_failure)
            return;
        try {
            f(*p);
        } catch (...) {
            p->m_failure = std::current_exception();
            XML_StopParser(p->m_parser, XML_FALSE);
        }
    }
    static void XMLCALL onStart(void *self, const XML_Char *name, const XML_Char **atts)
    {
        guarded(self, [&](SheetExpat &p) {
            p.m_attributes.clear();
            for (; atts[0]; atts += 2)
                p.m_attributes.push_back({atts[0], atts[1]});
            p.m_cells.start(name, p.m_attributes);
        });
    }
    static void XMLCALL onEnd(void *self, const XML_Char *name)
    {
        guarded(self, [&](SheetExpat &p) { p.m_cells.end(name); });
    }
    static void XMLCALL onText(void *self, const XML_Char *text, int length)
    {
        guarded(self, [&](SheetExpat &p) { p.m_cells.text(std::string_view(text, size_t(length))); });
    }

    SheetCells &m_cells;
    XML_Parser m_parser;
    std::exception_ptr m_failure;
    std::vector<XmlAttribute> m_attributes;
};

// The sheet's text, read as its part unpacks: the unpacked XML is never held whole. A refusal
// of what the cells hold waits until the part has unpacked to its end, so that a part that is
// damaged or unpacks beyond its limit is refused as that, whatever its XML holds.
std::string sheetCsv(Archive &zip, const Workbook &book, const CellReader &reader)
{
    const QString &part = book.sheetPart;
    quint64 stated = 0;
    const size_t limit = zip.capOf(part, &stated);
    std::exception_ptr refusal;
    const auto guarded = [&refusal](auto &&read) {
        if (refusal)
            return;
        try {
            read();
        } catch (const RefusedFile &) {
            refusal = std::current_exception();
        }
    };
    // Once a part of the sheet is read, the room for its whole text is set aside.
    const size_t sample = std::max<size_t>(size_t(4) << 20, size_t(stated / 64));
    size_t read = 0;
    const auto count = [&](SheetCells &cells, size_t bytes) {
        if (read < sample && read + bytes >= sample)
            cells.expect(double(read + bytes) / double(stated));
        read += bytes;
    };
    {
        SheetCells cells(zip.file(), part, limit, reader);
        XmlStreamScan scan(cells);
        bool quick = true;
        zip.stream(part, [&](std::string_view chunk) {
            guarded([&] {
                quick = scan.feed(chunk);
                count(cells, chunk.size());
            });
            return quick;
        });
        if (quick)
            guarded([&] { quick = scan.finish(); });
        if (refusal)
            std::rethrow_exception(refusal);
        if (quick)
            return cells.finish();
    }
    // Something the quick reader does not take (or a fault): the full parser from the start.
    SheetCells cells(zip.file(), part, limit, reader);
    SheetExpat expat(cells);
    read = 0;
    zip.stream(part, [&](std::string_view chunk) {
        guarded([&] {
            expat.parse(chunk, false, zip.file(), part);
            count(cells, chunk.size());
        });
        return true;
    });
    guarded([&] { expat.parse({}, true, zip.file(), part); });
    if (refusal)
        std::rethrow_exception(refusal);
    return cells.finish();
}

// A sheet's text holds a table of readings: a line below its first with a number in it.
bool holdsReadings(std::string_view csv)
{
    size_t line = csv.find('\n');
    while (line != std::string_view::npos && line + 1 < csv.size()) {
        const size_t end = std::min(csv.find('\n', line + 1), csv.size());
        const std::string_view text = csv.substr(line + 1, end - line - 1);
        size_t at = 0;
        while (at <= text.size()) {
            const size_t comma = std::min(text.find(',', at), text.size());
            std::string_view cell = text.substr(at, comma - at);
            while (!cell.empty() && (cell.back() == '\r' || cell.back() == ' '))
                cell.remove_suffix(1);
            double v;
            const auto [p, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            if (!cell.empty() && ec == std::errc() && p == cell.data() + cell.size())
                return true;
            at = comma + 1;
        }
        line = end;
    }
    return false;
}

} // namespace

bool WorkbookLoad::isWorkbook(std::string_view fileName, std::string_view bytes)
{
    return bytes.starts_with(kZipSignature) || bytes.starts_with(kEmptyZipSignature)
           || bytes.starts_with(kCompoundSignature) || endsWithNoCase(fileName, ".xlsx")
           || endsWithNoCase(fileName, ".xls");
}

std::string WorkbookLoad::toCsv(const std::string &bytes, const std::string &fileName, size_t maxBytes,
                                const std::string &sheet, WorkbookSheet *chosen)
{
    const std::string_view view(bytes);
    if (view.starts_with(kCompoundSignature))
        refuseLegacyWorkbook(fileName);
    if (!view.starts_with(kZipSignature) && !view.starts_with(kEmptyZipSignature)) {
        if (endsWithNoCase(fileName, ".xls"))
            refuseLegacyWorkbook(fileName);
        refuse(fileName, {}, "it is not a zip archive");
    }
    Archive zip(bytes, fileName, maxBytes);
    Workbook book = findParts(zip);
    const std::vector<std::string> strings = sharedStrings(zip, book.sharedStringsPart);
    const std::vector<DateKind> styles = styleKinds(zip, book.stylesPart);
    const CellReader reader{strings, styles, book.date1904};
    WorkbookSheet info;
    info.names = book.sheetNames;
    const auto readSheet = [&](size_t k) {
        book.sheetPart = book.sheetParts[k];
        info.number = int(k) + 1;
        info.name = book.sheetNames[k];
        return sheetCsv(zip, book, reader);
    };
    std::string csv;
    if (!sheet.empty()) {
        size_t k = 0;
        while (k < book.sheetNames.size() && book.sheetNames[k] != sheet)
            ++k;
        if (k == book.sheetNames.size()) {
            // A number counts from 1 where no sheet has that name.
            char *end = nullptr;
            const long n = std::strtol(sheet.c_str(), &end, 10);
            if (end == sheet.c_str() || *end || n < 1 || size_t(n) > book.sheetNames.size())
                refuse(fileName, {}, "it has no sheet \"" + sheet + "\" (" + std::to_string(book.sheetNames.size()) + " sheets)");
            k = size_t(n) - 1;
        }
        csv = readSheet(k);
    } else {
        csv = readSheet(0);
        for (size_t k = 1; k < book.sheetParts.size() && !holdsReadings(csv); ++k) {
            std::string next = readSheet(k);
            if (holdsReadings(next)) {
                csv = std::move(next);
                info.earlierEmpty = true;
                break;
            }
            if (k + 1 == book.sheetParts.size())
                csv = readSheet(0);  // none holds readings: the first, as always
        }
    }
    if (chosen)
        *chosen = std::move(info);
    return csv;
}

std::optional<std::string> workbook::sheetText(std::string_view xml, const std::vector<std::string> &strings, size_t piece,
                                               SheetReader how)
{
    const std::vector<DateKind> styles;
    const CellReader reader{strings, styles, false};
    const std::string file = "sheet.xlsx";
    const QString part = QStringLiteral("sheet.xml");
    SheetCells cells(file, part, std::numeric_limits<uint32_t>::max() - 1, reader, how == SheetReader::Lane);
    piece = std::max<size_t>(piece, 1);
    if (how == SheetReader::Full) {
        SheetExpat expat(cells);
        for (size_t at = 0; at < xml.size(); at += piece)
            expat.parse(xml.substr(at, piece), false, file, part);
        expat.parse({}, true, file, part);
        return cells.finish();
    }
    XmlStreamScan scan(cells);
    for (size_t at = 0; at < xml.size(); at += piece)
        if (!scan.feed(xml.substr(at, piece)))
            return std::nullopt;
    if (!scan.finish())
        return std::nullopt;
    return cells.finish();
}

} // namespace vez
