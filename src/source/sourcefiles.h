#pragma once
// The file list of the data folder: the names (no folder) of the files matching a pattern such
// as "*.csv" or "*.VEZ", matched without regard to case, in the order of a sorted list box.
#include <QString>
#include <QStringList>

namespace vez {

class SourceFiles {
public:
    // `dataFolder` ends in a separator; a folder that does not exist (or an empty text) gives an
    // empty list. A name that is no UTF-8 is listed as FileNames keeps it. The CSV pattern ("*.csv" in any case) lists Excel workbooks (*.xlsx) too: they
    // take the CSV file's road. With `leaveOutResultFile`, a file named exactly "VEZ_Result.csv" (same
    // capitalisation) is not listed.
    static QStringList list(const QString &dataFolder, const QString &pattern, bool leaveOutResultFile = false);
    // The order of the list: without regard to case, ties broken by the exact text.
    static bool lessThan(const QString &a, const QString &b);
    // A file named with ".csv" or ".xls" anywhere in its name (any case) is read as a CSV file
    // (a workbook as the text of its first sheet, a legacy .xls refused there), any other as a
    // classical list.
    static bool isCsvName(const QString &fileName);
    // A file the spreadsheet program edits: one ending in ".csv" or ".xlsx".
    static bool isSpreadsheetName(const QString &fileName);
};

} // namespace vez
