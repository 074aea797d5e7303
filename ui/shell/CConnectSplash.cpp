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

// A calm blue backdrop with a card lying in a reader's field, on the left,
// so that the text in the middle stays readable.
QPixmap DrawPicture() {
    QPixmap picture(CConnectSplash::kWidth, CConnectSplash::kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, CConnectSplash::kHeight);
    sky.setColorAt(0.0, QColor(226, 236, 246));
    sky.setColorAt(1.0, QColor(186, 206, 228));
    p.fillRect(picture.rect(), sky);

    QRadialGradient glow(70, 190, 170);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(picture.rect(), glow);

    // Field lines around the reader's antenna.
    p.setPen(QPen(QColor(120, 150, 190, 110), 3));
    for (int r = 40; r <= 160; r += 30) p.drawArc(QRectF(70 - r, 190 - r, 2 * r, 2 * r), 0, 90 * 16);

    // The card, tilted, with its chip.
    p.translate(70, 190);
    p.rotate(-18);
    QPainterPath card;
    card.addRoundedRect(QRectF(-10, -70, 110, 70), 8, 8);
    p.fillPath(card, QColor(250, 250, 252, 230));
    p.setPen(QPen(QColor(110, 135, 170), 2));
    p.drawPath(card);
    p.fillRect(QRectF(8, -52, 22, 17), QColor(214, 184, 96));
    p.end();
    return picture;
}
} // namespace

CConnectSplash::CConnectSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, Msg(2));
}
