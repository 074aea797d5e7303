// An edit field with its caption label to its left.
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace m1sample {

class LabeledEdit : public QLineEdit {
public:
    LabeledEdit(const QString &caption, QWidget *parent);

    QLabel *editLabel() const { return m_label; }

    // Places the field and its label beside it, centred on the field's height.
    void place(const QRect &field);

    // Narrows the field's font, only as far as needed, so that count hex
    // digits show whole: the form was laid out for a font whose Latin glyphs
    // are half as wide as a Chinese one, and other fonts draw them wider.
    void fitHexDigits(int count);

private:
    static int widestHexRun(const QFont &font, int count);

    // Gap between the label's right edge and the field.
    static constexpr int kLabelSpacing = 3;
    // The line edit's own gap between its frame and its text, on each side.
    static constexpr int kTextGap = 2;
    // No font is squeezed below this stretch, whatever the field's width.
    static constexpr int kNarrowestStretch = 60;

    QLabel *m_label;
};

} // namespace m1sample
