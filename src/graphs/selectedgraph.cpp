/*
 * Draws a block of the reading list spread across the frame, taking its scale from the block's
 * length, not the list's. It also builds the parenthesised end texts that name the block's first
 * and last reading.
 */
#include "graphs/selectedgraph.h"

#include "engine/numbertext.h"

namespace plot {

std::string blockEndText(const std::string &valueText, bool pair, bool dataInF, const vez::NumberLocale &locale)
{
    const auto show = [&](std::string_view text) {
        const std::string_view t = vez::trimBlanks(text);
        return dataInF ? rangeText(vez::convertReading(t, locale), true, locale) : std::string(t);
    };
    std::string text(1, '(');
    // When pair is set and splitPair accepts the text, low and high are shown comma-separated;
    // otherwise the whole text is shown as one value.
    if (const std::optional<vez::PairTexts> p = pair ? vez::splitPair(valueText) : std::nullopt) {
        text += show(p->low);
        text += ',';
        text += show(p->high);
    } else {
        text += show(valueText);
    }
    text += ')';
    return text;
}

double drawSelected(Canvas &c, const SelectedGraph &g, const vez::NumberLocale &locale)
{
    // The block first..last holds last - first + 1 readings, so a block of one raises division by
    // zero in xScale.
    const double scale = xScale(double(g.last - g.first + 1));
    drawSeriesBody(c,
                   SeriesBody{.values = g.values, .first = g.first, .last = g.last, .scale = scale, .axis = &g.axis,
                              .vez = g.vez, .captions = &g.captions, .titleFirst = true, .pointsOnly = g.pointsOnly},
                   locale);

    c.setFont(10, true);
    c.setForeColor(kBlack);
    c.print(80, 308, g.firstLabel);
    c.print(550, 308, g.lastLabel);
    drawCaptionTail(c, g.captions, 30);
    if (g.overlay) {
        // The overlay's lines are skipped when there are no averages, but the legends are still
        // drawn.
        if (!g.averages.empty())
            drawOverlay(c, g.axis, g.averages, scale, g.last - g.first + 1);
        drawRowHighLowLegends(c);
    }
    return scale;
}

} // namespace plot
