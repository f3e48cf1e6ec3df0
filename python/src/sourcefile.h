#pragma once
// A logger file as kalorix.read() hands it to Python: loaded once as vezcalc loads it under the
// same options, its cells converted to readings by the engine's own rules when asked for.
#include "cli/cliargs.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"

#include <string>
#include <utility>
#include <vector>

class SourceFile {
public:
    // Loads `a.file`; raises as the load does (ReadRefusal, FileRefused, RefusedFile).
    explicit SourceFile(const CliArgs &a);

    const std::string &path() const { return m_args.file; }
    const vez::CsvFormat &format() const { return m_format; }
    // The format as fields: the format line itself and its parts.
    std::vector<std::pair<std::string, std::string>> formatFields() const;
    // The probe columns' names, in file order (label and left-out columns not among them).
    const std::vector<std::string> &probes() const { return m_probes; }
    // "header: why" of each column left out (humidity, voltage ...).
    std::vector<std::string> leftOut() const;
    // UTC seconds of each data row (NaN where a row has none); empty without a time column.
    // Raises ReadRefusal for a time that cannot be read.
    std::vector<double> times() const;
    // The readings of probe `name` by data row, degrees C, NaN where a cell is empty; rows 1..
    // at index 1.. (index 0 unused). std::out_of_range for no such probe, ReadRefusal for a cell
    // that is no reading.
    std::vector<double> readings(const std::string &name) const;

private:
    CliArgs m_args;
    vez::DataGrid m_grid;
    vez::CsvFormat m_format;
    int m_labels = 0;
    std::vector<std::string> m_probes;
};
