#include "resources/templates/DialogTemplate.h"

// A dialog unit is a quarter of the average character width and an eighth of
// the character height of the dialog font: 6 x 13 pixels.
QRect DluToPixels(int x, int y, int w, int h) {
    auto px = [](int v) { return v * 6 / 4; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}
