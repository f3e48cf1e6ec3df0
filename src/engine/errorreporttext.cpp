#include "engine/errorreporttext.h"

namespace vez {

namespace {
// Numbers are printed the classic way: a blank where a minus sign would go.
std::string signedNumber(int n)
{
    std::string out(n >= 0 ? 1 : 0, ' ');
    out.append(std::to_string(n));
    return out;
}
} // namespace

Message errorReportMessage(const ErrorReportFacts &f)
{
    Message m;
    m.title = "KALORIX II - Error encountered!";
    m.icon = MessageIcon::Exclamation;
    m.buttons = MessageButtons::Ok;
    m.lines = {
        "VB error code: " + signedNumber(f.number),
        "VB error message: " + f.description,
        f.refusal.empty() ? "Error at line #: " + signedNumber(0)  // the program has no numbered lines
                          : "Error at: " + f.refusal,
        "Filename: " + f.sourceFilePath,
        "traces: " + f.formTraceTag + "/" + f.moduleTraceTag,
        std::string(50, '_'),
        "Today is " + f.date,
        "Version: 2.0, October 2007.",
        "",  // each line ends with its own CR LF, the last one too
    };
    return m;
}

} // namespace vez
