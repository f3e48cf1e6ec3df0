#include "settings.h"

CliArgs argsOf(const std::vector<std::string> &options, const std::string &path)
{
    std::vector<std::string> words{"kalorix"};
    words.insert(words.end(), options.begin(), options.end());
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
    a.column = c.column;
    a.exclude = c.exclude.value_or(-1);
    a.dataSet = c.dataSet;
    a.allDataSets = c.allDataSets;
    a.rowAverage = c.rowAverage;
    a.rowLowHigh = c.rowLowHigh;
    a.unequalTime = c.unequalTime;
    a.fahrenheit = c.fahrenheit;
    a.energy = c.energy;
    a.kcal = c.kcal();
    a.sweep = c.sweep;
    a.timeRule = c.timeRule;
    a.from = c.from;
    a.to = c.to;
    a.tz = c.zone;
    a.skipBadTimes = c.badTimes == vez::BadTimeRule::Skip;
    a.hasLimits = c.limits.has_value();
    a.limitLow = c.limits ? c.limits->low : 0;
    a.limitHigh = c.limits ? c.limits->high : 0;
    a.maxGapSeconds = c.maxGapSeconds.value_or(0);
    a.storageClass = vez::storageClassText(c.storageClass);
    a.rollingSeconds = c.rollingSeconds;
}
