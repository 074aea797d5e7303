#include "resources/templates/DialogTemplate.h"

// A dialog unit is a quarter of the average character width and an eighth of
// the character height of the dialog font: 6 x 13 pixels.
QRect DluToPixels(int x, int y, int w, int h) {
    auto px = [](int v) { return v * 6 / 4; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

DialogTemplate WithCaptions(DialogTemplate t, std::span<const Caption> captions) {
    t.captions.insert(t.captions.end(), captions.begin(), captions.end());
    for (const Caption &caption : t.captions)
        for (CtlSpec &control : t.controls)
            if (control.id == caption.id) control.text = caption.zh;
    return t;
}
