#pragma once
// The CSV file loaded into the window: the file, the format its load found, and the overrides
// of how to read a file that the user chose for each file of this run. The format panel loads
// the file into it and shows it; the computation, the graphs and the records read it here.
#include "engine/csvformat.h"
#include "engine/datagrid.h"

#include <QString>
#include <map>
#include <vector>

namespace session {

struct LoadedFile {
    QString path;                         // the file of the last load (empty before one)
    vez::CsvFormat format;                // as the last load read it
    bool read = false;                    // the last load read the file
    const vez::DataGrid *grid = nullptr;  // the grid the last load filled, while it read the file
    std::map<QString, vez::CsvOverrides> overrides;

    // The overrides chosen for `file`, none when the user chose none.
    vez::CsvOverrides overridesFor(const QString &file) const
    {
        const auto kept = overrides.find(file);
        return kept == overrides.end() ? vez::CsvOverrides() : kept->second;
    }
    // What the file's cells are read with: the file's own separators, else the machine's.
    vez::NumberLocale cellNumbers(const vez::NumberLocale &machine) const { return read ? format.numbers : machine; }
    // Degrees F: as the headers name it, else as the box says.
    bool dataInF(bool box) const { return read ? format.inFahrenheit(box) : box; }
    // Each column's own unit where the headers give columns units of their own (see CsvFormat).
    std::vector<vez::TempUnit> columnUnits(bool box) const { return read ? format.unitsFor(box) : std::vector<vez::TempUnit>(); }
};

} // namespace session
