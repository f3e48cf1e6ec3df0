/*
 * Builds the engine's message boxes as Message data. box sets the lines and icon, and withHelp
 * makes an OK/Help box whose Enter key presses Help and which opens a help topic. Flags choose
 * between variants, such as the short or full log-guard text, or which help line ends the
 * decimal-comma box. The texts are returned exactly as written, trailing blanks included.
 */
#include "engine/messages.h"

namespace vez::messages {

namespace {

// Title and buttons keep Message's defaults: the program's title and a single OK.
Message box(std::vector<std::string> lines, MessageIcon icon = MessageIcon::None)
{
    Message m;
    m.icon = icon;
    m.lines = std::move(lines);
    return m;
}

// Takes the box by value and returns it, so it wraps a call to box(...) directly.
Message withHelp(Message m, int topic)
{
    m.buttons = MessageButtons::OkHelp;
    m.defaultButton = Message::Default::Help;
    m.helpTopic = topic;
    return m;
}

} // namespace

Message logGuard(bool full)
{
    std::vector<std::string> lines{
        "A positive parameter has evaluated to a negative number.",
        "Since the logarithm of this parameter needs to be taken and",
        "the logarithm of a negative number or zero is undefined,",
        "the calculation is halted.",
    };
    // The full form adds a blank line and a hint about column 1.
    if (full) {
        lines.push_back("");
        lines.push_back("Check if column 1 needs to excluded.");
    }
    return box(std::move(lines), MessageIcon::Critical);
}

namespace {

// The decimal-comma message, with `blankLines` empty lines before its pointer to the help.
Message decimalComma(int blankLines, const char *helpLine)
{
    std::vector<std::string> lines{"It is very likely that you are using a source file",
                                   "that uses comma as the decimal separator.",
                                   "Please investigate.",
                                   "",
                                   "If this is the case, please do the following:",
                                   "",
                                   " 1. Change comma to period; or,",
                                   " 2. Change the Windows Regional setting to one of",
                                   "    locals that uses comma as the decimal separator."};
    // blankLines 1 puts one empty line between the regional-setting advice and the help line, 13
    // lines in all.
    lines.insert(lines.end(), size_t(blankLines), "");
    lines.insert(lines.end(), {helpLine, "", "Processing stops here."});
    // Every decimal-comma box opens help topic 11.
    return withHelp(box(std::move(lines), MessageIcon::Critical), 11);
}

} // namespace

Message plausibilityGuard(bool classical)
{
    // The plausibility guard reuses the decimal-comma text; the flag changes only the wording of
    // the help line.
    return decimalComma(1, classical ? "Click Help for more help information." : "Click Help button for more help information.");
}

Message graphDecimalComma(int blankLines)
{
    return decimalComma(blankLines, "Click Help button for more help information.");
}

Message noData()
{
    // Help topic 3.
    return withHelp(box({"The selected source file does not contain any data.",
                         "",
                         "If the spreadsheet does display some data,",
                         "the source file probably is missing column",
                         "identifiers on the first row. Please investigate.",
                         "If this is the case, please add the column",
                         "identifier and try again.",
                         "",
                         "Click Help button for more help information.",
                         "",
                         "Processing stops here."},
                        MessageIcon::Critical),
                    3);
}

Message mustSelectSourceFile() { return box({"Must select a source file first."}); }

Message notEnoughRowsForAllDataSets(bool fromCompute)
{
    // From the compute path the text adds that the box will be cleared before going on; otherwise
    // it only states the shortage.
    if (fromCompute)
        return box({"The [All data sets] box is checked. However, this ",
                    "data set does not have enough temperature data ",
                    "to perform VEZ calculations for all data subsets.",
                    "This box will be cleared and then continue."});
    return box({"This data set does not have enough temperature data ",
                "to perform VEZ calculations for all data subsets."});
}

Message unequalTimeCheckFailed()
{
    return box({"This data set cannot be used to compute VEZ",
                "while the [Unequal time intervals] box is checked.",
                "This box will be cleared and then continue."});
}

Message mustEnterActivationEnergy() { return box({"Must enter activation energy."}); }

Message activationEnergyNotPositive() { return box({"The activation energy must be a positive number."}); }

Message nonNumericEntry(const std::string &trimmedLine)
{
    return box({"The data entry must be numerical.",
                "The following data entry:",
                "",
                "  " + trimmedLine,
                "",
                "contains at least one non-numerical character.",
                "Please remove and try again."},
               MessageIcon::Critical);
}

Message slashAtEnds()
{
    return box({"There is an error in the data set. A slash exists at the",
                "first or last position of a text line. Please correct."},
               MessageIcon::Critical);
}

Message slashAtEndsOfFirstLine()
{
    return box({"There is an error in the data set. A slash exists at the",
                "first or last position of the first text line. Please correct."},
               MessageIcon::Critical);
}

// Differs from slashAtEndsOfFirstLine only in a comma where that one has a period, in its first
// line.
Message graphSlashAtEnds()
{
    return box({"There is an error in the data set, a slash exists at the",
                "first or last position of the first text line. Please correct."},
               MessageIcon::Critical);
}

Message clearUnequalTimeQuestion()
{
    Message m = box({"The [Unequal time intervals] box is checked.", "", "Do you want to clear this box?"});
    // A question box whose defaultButton stays First, so Enter answers Yes.
    m.buttons = MessageButtons::YesNo;
    return m;
}

} // namespace vez::messages
