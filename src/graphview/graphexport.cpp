/*
 * Writes a QtCanvas picture to a file as PNG, SVG or PDF, chosen by the path's suffix.
 * exportPicture picks one of three writers and has it render into an in-memory buffer. Only after
 * that does it hand the bytes to WholeFile::write. The two vector formats replay the canvas
 * through a QPainter at the picture's DPI, while PNG is written from an image at the requested
 * pixel ratio.
 */
#include "graphview/graphexport.h"

#include "graphview/qtcanvas.h"
#include "fileio/wholefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

namespace {

const QString documentTitle = QStringLiteral("KALORIX II graph");

// Only this writer uses the pixel ratio; the SVG and PDF writers ignore their second parameter.
bool writePng(const QtCanvas &canvas, double ratio, QIODevice &out)
{
    QImageWriter writer(&out, "png");
    return writer.write(canvas.imageAtRatio(ratio));
}

bool writeSvg(const QtCanvas &canvas, double, QIODevice &out)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(canvas.size());
    // The view box equals the size, so one SVG unit is one picture pixel.
    svg.setViewBox(QRect(QPoint(0, 0), canvas.size()));
    svg.setResolution(int(std::lround(canvas.pictureDpi())));
    svg.setTitle(documentTitle);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    canvas.paint(painter);
    return painter.end();
}

// One page the size of the picture, at the picture's DPI, so the text keeps its size
// relative to the drawing.
bool writePdf(const QtCanvas &canvas, double, QIODevice &out)
{
    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("KALORIX II"));
    pdf.setTitle(documentTitle);
    const int dpi = int(std::lround(canvas.pictureDpi()));
    pdf.setResolution(dpi);
    const QSizeF inches = QSizeF(canvas.size()) / canvas.pictureDpi();
    // The page size in millimetres comes from pixels and DPI: 640 pixels at 96 DPI is 6.67 in,
    // about 169 mm. ExactMatch keeps that size instead of snapping to a standard page.
    pdf.setPageSize(QPageSize(inches * 25.4, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    canvas.paint(painter);
    return painter.end();
}

} // namespace

QString graphFileFilters()
{
    return QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
}

QString suggestedGraphFileName(const QString &kindName)
{
    // An empty kind name falls back to "graph.png".
    return (kindName.isEmpty() ? QStringLiteral("graph") : kindName) + QStringLiteral(".png");
}

bool exportPicture(const QtCanvas &canvas, const QString &path, double pixelRatio)
{
    // The suffix is compared in lower case, so ".PNG" is accepted; any other suffix writes nothing
    // and returns false.
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool (*write)(const QtCanvas &, double, QIODevice &) = nullptr;
    if (suffix == QLatin1String("png"))
        write = writePng;
    else if (suffix == QLatin1String("svg"))
        write = writeSvg;
    else if (suffix == QLatin1String("pdf"))
        write = writePdf;
    else
        return false;

    // Made in memory first: a failed drawing never leaves half a file behind.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !write(canvas, pixelRatio, buffer))
        return false;
    buffer.close();
    // A writer that reports success but produces no bytes still counts as a failure.
    if (bytes.isEmpty())
        return false;
    try {
        WholeFile::write(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    } catch (const vez::VezError &) {
        return false;  // the old file, if any, stays as it was
    }
    return true;
}
