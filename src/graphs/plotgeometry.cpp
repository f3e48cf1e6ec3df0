/*
 * Turns reading ranges into axis geometry and texts: a padded, cut axis with its y scale, grid
 * lines and labels, the x scale for a count of positions, column colours from a fixed palette, and
 * caption lines. Small helpers round and find runs of selected indices. Inputs that would give a
 * degenerate axis or scale raise VezError.
 */
#include "graphs/plotgeometry.h"

#include "engine/formula.h"
#include "engine/vezerror.h"
#include "engine/makerinfo.h"

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

constexpr uint32_t kPalette[16] = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128), rgb(128, 0, 0),   rgb(128, 0, 128),
    rgb(128, 128, 0),   rgb(192, 192, 192), rgb(128, 128, 128), rgb(0, 0, 255), rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};

// floor(x * 10^digits) / 10^digits. A product that lands a rounding error away from a whole
// number counts as that number, so -5 x 1.07 cuts to -5.35 as the decimal arithmetic says.
double cut(double x, int digits)
{
    const double scale = std::pow(10.0, digits);
    double v = x * scale;
    const double whole = std::nearbyint(v);
    // The tolerance is relative: 1e-9 of |v|, but never below 1e-9.
    if (std::fabs(v - whole) <= 1e-9 * std::max(1.0, std::fabs(v)))
        v = whole;
    return std::floor(v) / scale;
}

} // namespace

const int kColumnPalette[15] = {0, 0, 10, 9, 13, 12, 4, 6, 2, 5, 8, 14, 1, 11, 3};

uint32_t paletteColor(int number)
{
    // Numbers outside 0..15 are clamped, so 20 uses entry 15.
    return kPalette[std::clamp(number, 0, 15)];
}

uint32_t columnColor(int d)
{
    // Columns cycle through entries 1..14, so d = 1 and d = 15 share entry 1. Entry 0 is never
    // reached here, and any d below 1 counts as 1.
    const int entry = (std::max(d, 1) - 1) % 14 + 1;
    return paletteColor(kColumnPalette[entry]);
}

std::string rangeText(double value, bool dataInF, const vez::NumberLocale &locale)
{
    // Fahrenheit data is cut to four decimals before formatting; other values print as they are.
    return vez::formatGeneral(dataInF ? cut(value, 4) : value, locale);
}

ReadingRange makeRange(double max, double min, bool dataInF, const vez::NumberLocale &locale)
{
    return ReadingRange{max, min, rangeText(max, dataInF, locale), rangeText(min, dataInF, locale)};
}

Axis axisRange(double readingMax, double readingMin, const vez::NumberLocale &locale)
{
    Axis a;
    // Each bound moves 7% away from the readings, then is cut to two decimals: max 25 gives 26.75,
    // max -10 gives -9.3, min 2 gives 1.86, and min -5 gives -5.35.
    a.top = cut(readingMax > 0 ? readingMax * 1.07 : readingMax * 0.93, 2);
    a.min = cut(readingMin > 0 ? readingMin * 0.93 : readingMin * 1.07, 2);
    if (!std::isfinite(a.top) || !std::isfinite(a.min))
        throw vez::VezError(vez::ErrOverflow, "the temperature axis has no finite range");
    const double height = a.top - a.min;
    // Bounds that stay equal, for example readings that are all 0, leave no height to divide by.
    if (height == 0)
        throw vez::VezError(vez::ErrDivisionByZero, "the temperature axis has no height");
    // The result is kFrameHeight per degree: an axis from 1.86 to 26.75 gives kFrameHeight /
    // 24.89.
    a.yScale = 1 / (height / kFrameHeight);
    if (!std::isfinite(a.yScale) || !std::isfinite(height))
        throw vez::VezError(vez::ErrOverflow, "the temperature axis has no finite scale");
    a.bottomLabel = vez::formatGeneral(a.min, locale);
    a.topLabel = vez::formatGeneral(a.top, locale);
    return a;
}

double xScale(double positions)
{
    const double steps = positions - 1;
    // Two positions give a scale of exactly kFrameWidth; one, zero or NaN raise the error.
    if (!(steps > 0))
        throw vez::VezError(vez::ErrDivisionByZero, "a graph needs two reading positions");
    return 1 / (steps / kFrameWidth);
}

std::string numberLabel(double value, const vez::NumberLocale &locale)
{
    const std::string text = vez::formatGeneral(value, locale);
    // Non-negative values get a leading blank where a minus sign would stand, so the labels line
    // up.
    return value < 0 ? text : " " + text;
}

std::vector<GridLine> gridLines(const Axis &axis, const vez::NumberLocale &locale)
{
    std::vector<GridLine> lines;
    // Lines sit on whole degrees strictly inside the axis: 1.86..26.75 gives 2..25 and a span of
    // 23. That selects step 2, so labels go on even values.
    const double first = std::floor(axis.min) + 1;
    const double last = std::floor(axis.top) - 1;
    if (last < first)
        return lines;
    const double span = last - first;
    const double step = span >= 40 ? 5 : span >= 20 ? 2 : 1;
    const double maxLines = std::floor(kFrameHeight);
    // When the lines would outnumber the frame's units of height, only multiples of a wider stride
    // (itself a multiple of step) are drawn, so every one drawn is labelled.
    const bool labelledOnly = span + 1 > maxLines;
    double stride = 1;
    double start = first;
    if (labelledOnly) {
        stride = step * std::max(1.0, std::ceil((span / step + 1) / maxLines));
        start = std::ceil(first / stride) * stride;
    }
    for (double t = start; t <= last; t += stride) {
        GridLine g;
        g.value = t;
        g.y = axis.y(t);
        g.labelled = std::fmod(t, step) == 0;
        // Values below 10, negatives included, print 3 units further right.
        g.labelX = t >= 10 ? kRight : kRight + 3;
        g.labelY = g.y - 4 * kKy;
        if (g.labelled)
            g.label = numberLabel(t, locale);
        lines.push_back(std::move(g));
    }
    return lines;
}

double vezValue(const std::string &vezText, const vez::NumberLocale &locale)
{
    // The number is the text before the first blank; the unit after it is not read.
    const size_t blank = vezText.find(' ');
    if (blank == std::string::npos)
        throw vez::VezError(vez::ErrTypeMismatch, "the VEZ text holds no unit");
    return vez::convertReading(std::string_view(vezText).substr(0, blank), locale);
}

std::string vezCaption(const std::string &vezText, const std::string &fahrenheitText, long readings,
                       const ReadingRange &range, const vez::NumberLocale &locale)
{
    return "Mean Kinetic Temperature = " + vezText + fahrenheitText + " from " + vez::formatGeneral(double(readings), locale)
           + " temperature readings (" + range.minText + "-" + range.maxText + vez::kDegreeSign + "C)";
}

std::string energyCaption(const std::string &energyText, const std::string &fileName)
{
    // Cut to 50 characters or padded to them, so the file name always starts in one place.
    std::string energy;
    size_t chars = 0;
    for (size_t i = 0; i < energyText.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so each character counts once and
        // none is split at the cut.
        const bool lead = (static_cast<unsigned char>(energyText[i]) & 0xC0) != 0x80;
        if (lead && chars == 50)
            break;
        chars += lead;
        energy += energyText[i];
    }
    // Shorter texts are padded: a 6-character energy gets 44 blanks.
    energy.append(50 - chars, ' ');
    return "Activation Energy = " + energy + " File: " + std::string(vez::trimBlanks(fileName));
}

std::string allColumnsCaption(long readings, const ReadingRange &range, const vez::NumberLocale &locale)
{
    return "Temperature Profile for All Columns from " + vez::formatGeneral(double(readings), locale)
           + " temperature readings (" + range.minText + "-" + range.maxText + vez::kDegreeSign + "C)";
}

std::string blockCaption(const ReadingRange &range)
{
    return "Temperature Profile for All Columns (" + range.minText + "-" + range.maxText + vez::kDegreeSign + "C)";
}

std::string dataLine(const std::string &selection, const std::string &dataSet)
{
    return "Data: " + selection + " (" + dataSet + ")";
}

std::string versionLine()
{
    return std::string("KALORIX II ") + maker::kGraphNotice + ". Version 2.0.";
}

bool inFrame(double x, double y)
{
    return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
}

long roundHalfEven(double x)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return long(std::nearbyint(x));  // the default rounding mode rounds halves to even
}

bool firstSelectedRun(long count, const std::function<bool(long)> &selected, Run &run)
{
    // Finds the first run of consecutive selected indices: selecting 2, 3 and 5 of 6 gives 2..3.
    // It returns false, leaving run untouched, when nothing is selected.
    long i = 0;
    while (i < count && !selected(i))
        ++i;
    if (i == count)
        return false;
    run.first = i;
    while (i < count && selected(i))
        ++i;
    run.last = i - 1;
    return true;
}

} // namespace plot
