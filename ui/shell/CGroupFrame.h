// CGroupFrame: the etched frame with a caption in a gap of its top edge that
// panels draw in place of a group box.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

class CGroupFrame {
public:
    // caption and rectangle (owner client coordinates) of the frame
    void Set(const QString &caption, const QRect &rect, QWidget *owner);
    void SetTextColor(const QColor &colour) { m_textColour = colour; }
    // Grey outline, a white one shifted right and down, a gap for the caption,
    // the caption centred on the top edge, in the owner's font.
    void Draw(QPainter &painter) const;

    const QString &Caption() const { return m_caption; }
    const QRect &Rect() const { return m_rect; }
    const QColor &TextColor() const { return m_textColour; }

private:
    QString m_caption;
    QRect m_rect;
    QWidget *m_owner = nullptr;
    QColor m_textColour{41, 101, 132};
};
