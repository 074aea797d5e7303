#include "ui/shell/Background.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QPainter>
#include <QRect>
#include <QResource>

namespace {
// The picture library stays registered while the program's folder stays the
// same; a library that was missing is looked for again at the next load, so
// a picture appears once the file is there.
class PictureLibrary {
public:
    ~PictureLibrary() { Unregister(); }

    // The resource path of a picture, or empty when the library is missing.
    QString PicturePath(int bitmapId) {
        const QString file = platform::ExecutableDir() + QStringLiteral("/SL_Paper.rcc");
        if (file != m_file) Unregister();
        if (m_root.isEmpty() && !Register(file)) return QString();
        return QStringLiteral(":%1/bitmaps/%2").arg(m_root).arg(bitmapId);
    }

private:
    bool Register(const QString &file) {
        if (!QFileInfo(file).isAbsolute() || !QFileInfo::exists(file)) return false;
        // Each registration gets a root of its own, so that no cached picture
        // of an earlier library is ever taken for one of this library.
        const QString root = QStringLiteral("/sl_paper_%1").arg(++m_registrations);
        if (!QResource::registerResource(file, root)) return false;
        m_file = file;
        m_root = root;
        return true;
    }

    void Unregister() {
        if (!m_root.isEmpty()) QResource::unregisterResource(m_file, m_root);
        m_file.clear();
        m_root.clear();
    }

    QString m_file;
    QString m_root;
    int m_registrations = 0;
};

PictureLibrary &Library() {
    static PictureLibrary library;
    return library;
}
} // namespace

QPixmap LoadBackgroundPicture(int index) {
    if (index < 0 || index >= kBackgroundCount) return QPixmap();
    const QString path = Library().PicturePath(kFirstBackgroundBitmap + index);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

bool TileBackground(QPainter &painter, const QRect &rect, const QPixmap &picture) {
    if (picture.isNull()) return false;
    const int tileW = picture.width();
    const int tileH = picture.height();
    const int columns = rect.width() / tileW + 1;
    const int rows = rect.height() / tileH + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            painter.drawPixmap(rect.left() + column * tileW, rect.top() + row * tileH, picture);
    return true;
}
