#pragma once
// vezcalc's PDFs are drawn and written by a module of their own: the report layer, the graphs
// and the Qt canvas, with Qt Gui and qpdf behind them. Only a run that writes a report opens it;
// every other run starts without those libraries. The module calls back into vezcalc for the
// rest (the road, the records, the file guard), so both work on one copy of it.
#include "cli/reportentries.h"

#include <QString>
#include <string>
#include <vector>

namespace ReportModule {

// Opens the module, once. When it cannot be opened, says why on standard error, naming the
// module and `option` (the option that asked for the report), and returns false.
bool open(const char *option);

// The module's entry points; open() has succeeded before (else std::logic_error).
const ReportEntries &entries();

// Where the module is looked for, in this order: beside the executable (a build tree), then in
// the installed library folder, found from the executable's folder by a path fixed at build time.
// Never through the environment, the working folder or the loader's search path.
std::vector<QString> places(const QString &executableFolder);

// Loads the module at `path` and takes its entries: null, with the reason in `error`, when it
// cannot be loaded or is not of this build.
const ReportEntries *load(const QString &path, std::string &error);

} // namespace ReportModule
