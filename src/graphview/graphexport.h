#pragma once
// Keeping a graph: the picture of a graph window written as PNG, SVG or PDF, chosen by the
// file's suffix. The vector formats replay the same reduced drawing the window shows.
#include <QString>

class QtCanvas;

// The filters offered by the save dialog, PNG first.
QString graphFileFilters();
// A name to suggest in the save dialog for a graph of `kindName` ("graph" when empty).
QString suggestedGraphFileName(const QString &kindName);
// Writes the picture to `path` (suffix png, svg or pdf, any case). False when the suffix is
// none of these or the file could not be written; a file that was there stays as it was then.
// A PNG has the screen's resolution, or `pixelRatio` device pixels per logical one when given
// (the vector formats have no pixels).
bool exportPicture(const QtCanvas &canvas, const QString &path, double pixelRatio = 0);
