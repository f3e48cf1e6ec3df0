#pragma once
// The logger exports a quality person meets, one small file per shape in data/exports, and
// what each must give: the VEZ of each probe column to 0.1 degrees C, or the refusal that
// names where and why. The same table serves the load and computation, vezcalc and the window,
// each under the C, a German and a French regional number setting.
#include "engine/numbertext.h"

struct ExportShape {
    const char *file;
    const char *vez;      // each probe's VEZ in degrees C, ";" between columns; "" for a refusal
    const char *refusal;  // a part of the refusal text; "" when it computes
    // The whole file is refused with a message of its own (a workbook this program does not
    // read), not with the error report that names a row and a cell.
    bool wholeFile = false;
    const char *names = "";  // each result line's name, ";" between them, where it matters
};

inline constexpr ExportShape kExportShapes[] = {
    // Fridge data with quoted decimal commas in a comma-separated file: about 5, never 52.
    {"quoted_decimal_commas.csv", "4.9", ""},
    // Dot decimals read the same under a German setting: 2.1, not 21.
    {"dot_decimals.csv", "2.1;3.1;4.1", ""},
    {"semicolon_decimal_comma.csv", "5.4", ""},
    // A header that names degrees F decides the column's unit; humidity takes no part.
    {"fahrenheit_humidity.csv", "5.5", ""},
    {"humidity_between_probes.csv", "5;6", ""},
    // Kelvin converts with the program's offset (C = K - 273.1); each column of a file of mixed
    // units in its own, an unnamed one as the "Data in F" box says (unchecked here).
    {"kelvin.csv", "5.5", ""},
    {"mixed_units.csv", "5.5;5.5;5.5;20.5", ""},
    {"preamble_lines.csv", "5.4", ""},
    {"tab_separated.csv", "4.5;5.5", ""},
    {"below_absolute_zero.csv", "", "row 2, column \"T\": \"-300\" is at or below absolute zero"},
    {"utf8_bom.csv", "5", ""},
    {"windows1252.csv", "4", ""},
    {"quoted_fields.csv", "20.5;21.5", ""},
    {"lf_line_ends.csv", "20;25", ""},
    {"gaps.csv", "5;6", ""},
    {"one_column.csv", "5.5", ""},
    // Without a delimiter in the header a one-column file is comma-separated: "5,5" cannot be
    // read for sure.
    {"one_column_decimal_comma.csv", "", "row 1 has 2 fields, the header 1: decimal commas in a comma-separated file?"},
    {"ragged_decimal_commas.csv", "", "row 1 has 3 fields, the header 2: decimal commas in a comma-separated file?"},
    {"bad_cell.csv", "", "row 2, column \"Temp\": \"5,2,1\" is not a number"},
    // The first sheet in the workbook's order (its part is sheet2.xml), date cells as labels, the
    // humidity column left out: as the same sheet saved as CSV.
    {"workbook.xlsx", "5", ""},
    // The summary block a logger program writes after the readings takes no part; the same
    // line among the readings is refused.
    {"summary_after_readings.csv", "5.5", ""},
    {"summary_among_readings.csv", "", "row 3, column \"Time\": \"Average\" is a summary line among the readings"},
    // The unit after each number reads as the header's would; cells that disagree are refused.
    {"unit_in_cells.csv", "5.5;5.5", ""},
    {"units_disagree_in_cells.csv", "", "row 2, column \"Fridge\": \"42.8 \xC2\xB0" "F\" is not in the unit of the cells above it"},
    // A counter column keeps its place (the user excludes it), the format line says so.
    {"counter_column.csv", "2.6;5.5;6", ""},
    // A dew point is worked out from the temperature and humidity: left out like humidity.
    {"dew_point.csv", "5.5", ""},
    // One text in the first data row of a probe column is refused as it would be a row lower,
    // not taken for a label column that hides the probe.
    {"error_in_first_row.csv", "", "row 1, column \"Probe 2\": \"ERR\" is not a number"},
    // A text column 2 makes no label of the readings in column 1.
    {"text_column_two.csv", "5;7", "", false, "T1;T2"},
    // Each name stays with its column; the blank-headed one is named by its place.
    {"blank_header.csv", "5.5;6;7", "", false, "Probe 1;Column 2;Probe 3"},
    // A workbook's date column and time column make each row's time, as in a CSV file; an error
    // cell in the first data row is refused like any other.
    {"date_time_columns.xlsx", "5.5", ""},
    {"error_cell_first_row.xlsx", "", "row 1, column \"Probe 2\": \"#DIV/0!\" is not a number"},
    // The first sheet holds notes only: the sheet of readings is read.
    {"readings_on_sheet_two.xlsx", "5.5", ""},
    {"legacy.xls", "", "\"legacy.xls\" is an Excel 97-2003 workbook (.xls), which this program does not read.", true},
};

struct RegionalSetting {
    const char *name;
    vez::NumberLocale numbers;
    const char *lcAll;  // the same setting for a program started with it
};

inline const RegionalSetting kRegionalSettings[] = {
    {"C", {".", ","}, "C.UTF-8"},
    {"German", {",", "."}, "de_DE.UTF-8"},
    {"French", {",", "\xE2\x80\xAF"}, "fr_FR.UTF-8"},
};
