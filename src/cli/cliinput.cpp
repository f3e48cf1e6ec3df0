/*
 * Decides how a FILE named on the command line is read, and reads it. Standard input ("-") is read
 * whole once and served from memory to every later caller. readsAsCsv picks CSV or reading list
 * from --type, else from the name, and for standard input by looking at its bytes with
 * isReadingListText; loadCsvInput and readingListLines then read those same bytes. The bytes of
 * standard input are fingerprinted when they are first read, so standardInputFingerprint forces
 * that read before it asks WholeFile for the fingerprint.
 */
#include "cli/cliinput.h"

#include "engine/numbertext.h"
#include "road/road.h"
#include "source/csvload.h"
#include "fileio/filenames.h"
#include "source/systemlocale.h"
#include "source/sourcefiles.h"
#include "source/textlines.h"
#include "fileio/wholefile.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace {

// Standard input as bytes, read on first use; the same bytes however often "-" is named.
const std::string &standardInput()
{
    // The static lambda runs once per process, so stdin is drained on the first call and every
    // later "-" sees the same bytes; a second read would otherwise find stdin already at its end.
    static const std::string bytes = [] {
        std::string all;
        char buffer[1 << 16];
        size_t n;
        // fread returns 0 at end of input or on an error; either one ends the loop with what was
        // read so far.
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            all.append(buffer, n);
        // Fingerprinted as read: the record of the computation names these bytes.
        WholeFile::noteRead(QString::fromLatin1(kStandardInput), all);
        return all;
    }();
    return bytes;
}

// One number: digits with at most one "." or "," between them, and a sign.
bool isOneNumber(std::string_view s)
{
    // Example: "-12,5" passes (sign dropped, one separator between digits); "1.2.3" fails on its
    // second separator; ".5" and "5." fail because a separator may not come first or last.
    s = vez::trimBlanks(s);
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    int separators = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (digit)
            continue;
        if ((s[i] != '.' && s[i] != ',') || i == 0 || i + 1 == s.size() || ++separators > 1)
            return false;
    }
    // A bare sign, or blank text, leaves s empty and is not a number.
    return !s.empty();
}

// Lines of one number each, or of low/high pairs ("17.4/22.4"): a reading list.
bool isReadingListText(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    bool any = false;
    while (!text.empty()) {
        // Lines end at either \r or \n, so "\r\n" leaves an empty line between them, which is
        // skipped below.
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view t = vez::trimBlanks(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (t.empty())
            continue;
        const size_t slash = t.find('/');
        // A line with a slash needs a number on each side: "17.4/22.4" passes, while "17.4/" fails
        // because its empty half is no number.
        if (!(slash == std::string_view::npos ? isOneNumber(t) : isOneNumber(t.substr(0, slash)) && isOneNumber(t.substr(slash + 1))))
            return false;
        any = true;
    }
    // Text made only of blank lines is no reading list, so standard input holding it is read as
    // CSV.
    return any;
}

} // namespace

bool isStandardInput(const std::string &path) { return path == kStandardInput; }

WholeFile::Fingerprint standardInputFingerprint()
{
    // Called only for its side effect, since the fingerprint is noted when the bytes are first
    // read.
    standardInput();
    return WholeFile::lastRead(QString::fromLatin1(kStandardInput)).value_or(WholeFile::Fingerprint());
}

bool readsAsCsv(const CliArgs &a, const std::string &path)
{
    // --type wins over both the name and the content; any value other than "csv" reads the file as
    // a reading list.
    if (!a.type.empty())
        return a.type == "csv";
    if (isStandardInput(path))
        return !isReadingListText(standardInput());
    return vez::SourceFiles::isCsvName(QFileInfo(FileNames::fromBytes(path)).fileName());
}

bool loadCsvInput(const CliArgs &a, vez::DataGrid &grid, const std::string &path, vez::CsvFormat &format)
{
    bool loaded = false;
    if (isStandardInput(path)) {
        format = vez::CsvFormat();
        loaded = vez::loadCsvBytes(grid, standardInput(), a.csv, SystemLocale::numbers(), SystemLocale::dateOrder(), format);
    } else {
        loaded = vez::loadCsvSource(grid, path, a.csv, SystemLocale::numbers(), SystemLocale::dateOrder(), format);
    }
    // Called whether or not the load succeeded.
    vez::takeThreshold(a.settings, format);
    // One column under a number: its first reading would become its name.
    if (loaded && grid.columnsInUse() == 1 && isOneNumber(grid.cell(1, 0)))
        throw vez::ReadRefusal("line " + std::to_string(format.preambleLines + 1)
                                   + " holds only a number: a reading list? use --type vez",
                               isStandardInput(path) ? std::string() : path);
    return loaded;
}

vez::TextList readingListLines(const std::string &path)
{
    if (isStandardInput(path))
        return TextLines::split(standardInput());
    // File errors come out of TextLines::read unchanged.
    return TextLines::read(FileNames::fromBytes(path));
}
