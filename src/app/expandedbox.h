#pragma once
// The expanded results frame is placed at the left of the folder line, which is a little to the
// right of the window's edge: the controls under it would show through that strip. A plain
// panel in the window's colour lies under the frame and fills the strip while it is expanded.
class QWidget;

namespace ExpandedBox {

// Brings `frame` over the controls it has grown over (expanded) or takes the panel away.
void bringOver(QWidget *frame, bool expanded);

} // namespace ExpandedBox
