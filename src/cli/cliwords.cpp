#include "cli/cliwords.h"

#include "engine/formula.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Window lines and what vezcalc says instead (one line may become several, or none).
const std::vector<std::pair<std::string, std::vector<std::string>>> &replacements()
{
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table{
        {" 2. Change the Windows Regional setting to one of",
         {" 2. Run vezcalc with LC_NUMERIC (or LC_ALL) set to a locale"}},
        {"    locals that uses comma as the decimal separator.",
         {"    that uses comma as the decimal separator."}},
        {"Click Help button for more help information.", {"See \"man vezcalc\" for more help information."}},
        {"Click Help for more help information.", {"See \"man vezcalc\" for more help information."}},
        {"If the spreadsheet does display some data,", {"If the file does hold some data,"}},
        {"while the [Unequal time intervals] box is checked.", {"with --unequal-time."}},
        {"This box will be cleared and then continue.", {"vezcalc goes on without that option."}},
    };
    return table;
}

} // namespace

vez::Message inCliWords(const vez::Message &m)
{
    vez::Message out = m;
    out.lines.clear();
    for (const std::string &line : m.lines) {
        const auto &table = replacements();
        const auto hit = std::find_if(table.begin(), table.end(), [&](const auto &r) { return r.first == line; });
        if (hit == table.end())
            out.lines.push_back(line);
        else
            out.lines.insert(out.lines.end(), hit->second.begin(), hit->second.end());
    }
    return out;
}

vez::Message unequalTimeRefused()
{
    vez::Message m;
    m.lines = {"This data set cannot be used to compute VEZ with --unequal-time:",
               "column 1 must hold each reading's time weight and column 2 the reading.",
               "Leave out --unequal-time to compute the readings with equal intervals.",
               "",
               "Processing stops here."};
    return m;
}

std::optional<std::string> energyReadingNote(const std::string &typed, bool kcal)
{
    const std::string trimmed(vez::trimBlanks(typed));
    const std::string unit = vez::readActivationEnergy(typed, kcal).unitWord;
    const std::string used = vez::typedEnergyText(typed, unit);
    if (used == trimmed + " " + unit)
        return std::nullopt;
    std::string note = "vezcalc: --energy \"" + trimmed + "\" is read as " + used + " (the number it starts with);";
    std::string dotted = trimmed;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    if (dotted != trimmed && vez::typedEnergyText(dotted, unit) == dotted + " " + unit)
        note += " write --energy " + dotted + " for " + dotted + " " + unit + ".";
    else
        note += " write the energy as a number with \".\" as the decimal point.";
    return note;
}
