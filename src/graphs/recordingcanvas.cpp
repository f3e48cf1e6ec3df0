/*
 * Records each drawing call as an Op in ops, stamped by make with the colour, line width and font
 * that were current at that moment. Tests can therefore check both where things were drawn and in
 * what state. The methods of, texts and findText scan ops in call order. The pointers they return
 * live inside ops and stay valid only until ops grows again.
 */
#include "graphs/recordingcanvas.h"

// Copies the state left by the setters into a fresh Op; each drawing method then fills in its own
// coordinates.
RecordingCanvas::Op RecordingCanvas::make(Kind kind) const
{
    Op op;
    op.kind = kind;
    op.color = m_color;
    op.width = m_width;
    op.fontSize = m_size;
    op.bold = m_bold;
    return op;
}

void RecordingCanvas::clear()
{
    ops.push_back(make(Kind::Clear));
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2)
{
    Op op = make(Kind::Line);
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
    ops.push_back(std::move(op));
}

void RecordingCanvas::polyline(double x0, double dx, std::span<const double> ys)
{
    Op op = make(Kind::Polyline);
    // Series ops keep x0 in x1 and the step in x2, so Op::x(i) yields x0 + i × dx; with x0 60 and
    // dx 2, reading 3 lies at 66.
    op.x1 = x0, op.x2 = dx;
    op.ys.assign(ys.begin(), ys.end());
    ops.push_back(std::move(op));
}

void RecordingCanvas::circle(double x, double y, double radius)
{
    Op op = make(Kind::Circle);
    op.x1 = x, op.y1 = y, op.x2 = radius;
    ops.push_back(std::move(op));
}

void RecordingCanvas::circles(double x0, double dx, std::span<const double> ys, double radius)
{
    Op op = make(Kind::Circles);
    op.x1 = x0, op.x2 = dx, op.y2 = radius;
    op.ys.assign(ys.begin(), ys.end());
    ops.push_back(std::move(op));
}

void RecordingCanvas::print(double x, double y, const std::string &text)
{
    Op op = make(Kind::Print);
    op.x1 = x, op.y1 = y;
    op.text = text;
    ops.push_back(std::move(op));
}

std::vector<const RecordingCanvas::Op *> RecordingCanvas::of(Kind kind) const
{
    std::vector<const Op *> out;
    for (const Op &op : ops)
        if (op.kind == kind)
            out.push_back(&op);
    return out;
}

std::vector<std::string> RecordingCanvas::texts() const
{
    std::vector<std::string> out;
    for (const Op &op : ops)
        if (op.kind == Kind::Print)
            out.push_back(op.text);
    return out;
}

// Returns the first print in call order whose text matches exactly, or null when there is none.
const RecordingCanvas::Op *RecordingCanvas::findText(const std::string &text) const
{
    for (const Op &op : ops)
        if (op.kind == Kind::Print && op.text == text)
            return &op;
    return nullptr;
}
