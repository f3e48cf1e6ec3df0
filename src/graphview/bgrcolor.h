#pragma once
// The program's colour numbers are 0x00BBGGRR; Qt wants red first.
#include <QColor>
#include <cstdint>

inline QRgb rgbFromBgr(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
inline QColor colorFromBgr(uint32_t bgr) { return QColor(rgbFromBgr(bgr)); }
