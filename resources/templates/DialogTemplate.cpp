#include "resources/templates/DialogTemplate.h"

#include <stdexcept>
#include <string>

// A dialog unit is a quarter of the average character width and an eighth of
// the character height of the dialog font: 6 x 13 pixels.
QRect DluToPixels(int x, int y, int w, int h) {
    auto px = [](int v) { return v * 6 / 4; };
    auto py = [](int v) { return v * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

DialogTemplate WithCaptions(DialogTemplate t, std::span<const Caption> captions) {
    t.captions.insert(t.captions.end(), captions.begin(), captions.end());
    for (const Caption &caption : t.captions) {
        bool named = false;
        for (CtlSpec &control : t.controls)
            if (control.id == caption.id) {
                control.text = caption.zh;
                named = true;
            }
        // A row that names no control, or has no English, is a slip in the
        // template's table: it stops the build of the template loudly.
        if (!named || !caption.en || !*caption.en || !caption.zh)
            throw std::invalid_argument("template " + std::to_string(t.id) + ": caption row for control " +
                                        std::to_string(caption.id) +
                                        (named ? " has an empty text" : " names no control"));
    }
    return t;
}
