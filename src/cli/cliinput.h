#pragma once
// Where vezcalc reads a FILE from: the file, or standard input for "-", read whole once.
#include "cli/cliargs.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/readinglist.h"
#include "fileio/wholefile.h"

#include <string>
#include <vector>

bool isStandardInput(const std::string &path);
// Size and SHA-256 of standard input's bytes (read now if not yet): the bytes computed.
WholeFile::Fingerprint standardInputFingerprint();

// Is `path` read as a CSV file: --type says so, else its name ("-" is one).
bool readsAsCsv(const CliArgs &a, const std::string &path);

// The CSV load of `path` into `grid`, read as the file and the format options say (`format`
// tells how): false when the file cannot be opened; raises ReadRefusal for content that cannot
// be read for sure.
bool loadCsvInput(const CliArgs &a, vez::DataGrid &grid, const std::string &path, vez::CsvFormat &format);

// The lines of a reading list; raises the file errors as TextLines does.
vez::TextList readingListLines(const std::string &path);
