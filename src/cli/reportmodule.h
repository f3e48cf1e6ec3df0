#pragma once
// vezcalc's PDFs are drawn and written by a module of their own: the report layer, the graphs
// and the Qt canvas, with Qt Gui and qpdf behind them. Only a run that writes a report opens it;
// every other run starts without those libraries. The module calls back into vezcalc for the
// rest (the road, the records, the file guard), so both work on one copy of it.
#include "cli/reportentries.h"

namespace ReportModule {

// Opens the module, once. When it cannot be opened, says why on standard error, naming the
// module and `option` (the option that asked for the report), and returns false.
bool open(const char *option);

// The module's entry points; open() has succeeded before (else std::logic_error).
const ReportEntries &entries();

} // namespace ReportModule
