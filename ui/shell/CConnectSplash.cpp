#include "ui/shell/CConnectSplash.h"

#include "platform/Host.h"
#include "ui/shell/Messages.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
const QColor kTextColour{255, 0, 0};

// A calm blue backdrop with a card over a reader's field in the lower left
// corner, clear of the text in the middle.
QPixmap DrawPicture() {
    QPixmap picture(CConnectSplash::kWidth, CConnectSplash::kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, CConnectSplash::kHeight);
    sky.setColorAt(0.0, QColor(226, 236, 246));
    sky.setColorAt(1.0, QColor(186, 206, 228));
    p.fillRect(picture.rect(), sky);

    const QPointF antenna(34, 236);
    QRadialGradient glow(antenna, 120);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(picture.rect(), glow);

    // Field lines around the reader's antenna.
    p.setPen(QPen(QColor(120, 150, 190, 110), 2.5));
    for (int r = 20; r <= 68; r += 16) p.drawArc(QRectF(antenna.x() - r, antenna.y() - r, 2 * r, 2 * r), 0, 90 * 16);

    // The card, tilted, with its chip.
    p.translate(58, 236);
    p.rotate(-15);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, -44, 70, 44), 6, 6);
    p.fillPath(card, QColor(250, 250, 252, 235));
    p.setPen(QPen(QColor(110, 135, 170), 1.5));
    p.drawPath(card);
    p.fillRect(QRectF(10, -33, 14, 11), QColor(214, 184, 96));
    p.end();
    return picture;
}
} // namespace

CConnectSplash::CConnectSplash(const QString &text)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_text(text) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(kWidth, kHeight);
}

QPixmap CConnectSplash::Picture() {
    static const QPixmap picture = DrawPicture();
    return picture;
}

void CConnectSplash::ShowNow() {
    const QSize screen = platform::host().screenSize();
    move((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2);
    show();
    // Let the window be mapped, then paint it: the driver call that follows
    // blocks the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void CConnectSplash::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.drawPixmap(0, 0, Picture());
    p.setPen(QColor(110, 110, 110)); // the thin border
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(50);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(kTextColour);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}
