/*
 * Builds a command line from Python's option words and parses it as vezcalc does; applyComputation
 * then lays a read computation over the parsed arguments.
 */
#include "settings.h"

CliArgs argsOf(const std::vector<std::string> &options, const std::string &path)
{
    std::vector<std::string> words{"kalorix"};
    words.insert(words.end(), options.begin(), options.end());
    // The "--" marks the end of the options, so the path is taken as the one FILE even when it
    // starts with a dash.
    words.insert(words.end(), {"--", path});
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    CliArgs args;
    std::string error;
    if (!parseCliArgs(int(argv.size()), argv.data(), args, error))
        throw std::invalid_argument(error);
    return args;
}

void applyComputation(CliArgs &a, const vez::Computation &c)
{
    a.type = c.csv() ? "csv" : "vez";
    a.settings = c;
}
