#pragma once
// The eight lines of the error report, shared by the window's report box and the command-line
// companion, which prints the same text when a run fails.
#include "engine/message.h"

#include <string>

namespace vez {

struct ErrorReportFacts {
    int number = 0;
    std::string description;
    std::string sourceFilePath;
    std::string formTraceTag;
    std::string moduleTraceTag;
    std::string date;  // mm-dd-yyyy
    // Content refused: where in the file and why ("row 7, column "Temp": "5,2,1" is not a
    // number"), printed in place of the line number the program never had.
    std::string refusal;
};

// Title "KALORIX II - Error encountered!", exclamation icon, OK; every line ends with CR LF.
Message errorReportMessage(const ErrorReportFacts &facts);

} // namespace vez
