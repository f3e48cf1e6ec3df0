#include "graphs/canvas.h"

Canvas::~Canvas() = default;
