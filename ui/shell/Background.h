// The background pictures behind the panels: bitmaps 201.. in the picture
// library SL_Paper.rcc beside the executable (opened by full path).
#pragma once

#include <QPixmap>

inline constexpr int kFirstBackgroundBitmap = 201;
inline constexpr int kBackgroundCount = 32;

// Bitmap 201 + index; a null pixmap when the library or the picture is missing.
QPixmap LoadBackgroundPicture(int index);

// Tiles the picture over the rectangle from its top-left corner: columns =
// width / tile width + 1, rows = height / tile height + 1. False (nothing
// painted) when the picture is null.
class QPainter;
class QRect;
bool TileBackground(QPainter &painter, const QRect &rect, const QPixmap &picture);
