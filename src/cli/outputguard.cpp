#include "cli/outputguard.h"

#include "source/platformfile.h"

#include <QString>

std::string outputOverwritesInput(const std::string &output, const std::vector<std::string> &inputs)
{
    if (output.empty())
        return {};
    const QString out = QString::fromLocal8Bit(output.c_str());
    for (const std::string &input : inputs)
        if (PlatformFile::sameFile(out, QString::fromLocal8Bit(input.c_str())))
            return "--output " + output + " is the input file " + input + "; it would be overwritten";
    return {};
}
