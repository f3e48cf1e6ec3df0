#include "cli/cliinput.h"

#include "source/csvload.h"
#include "source/systemlocale.h"
#include "source/sourcefiles.h"
#include "source/textlines.h"
#include "source/wholefile.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>

namespace {

// Standard input as bytes, read on first use; the same bytes however often "-" is named.
const std::string &standardInput()
{
    static const std::string bytes = [] {
        std::string all;
        char buffer[1 << 16];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            all.append(buffer, n);
        // Fingerprinted as read: the record of the computation names these bytes.
        WholeFile::noteRead(QString::fromLatin1(kStandardInput), all);
        return all;
    }();
    return bytes;
}

} // namespace

bool isStandardInput(const std::string &path) { return path == kStandardInput; }

WholeFile::Fingerprint standardInputFingerprint()
{
    standardInput();
    return WholeFile::lastRead(QString::fromLatin1(kStandardInput)).value_or(WholeFile::Fingerprint());
}

bool readsAsCsv(const CliArgs &a, const std::string &path)
{
    if (!a.type.empty())
        return a.type == "csv";
    return isStandardInput(path) || vez::SourceFiles::isCsvName(QFileInfo(QString::fromLocal8Bit(path.c_str())).fileName());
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
    format.maxGap = a.maxGapSeconds;  // the format line names the outage threshold
    return loaded;
}

vez::TextList readingListLines(const std::string &path)
{
    if (isStandardInput(path))
        return TextLines::split(standardInput());
    return TextLines::read(QString::fromLocal8Bit(path.c_str()));
}
