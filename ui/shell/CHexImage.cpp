#include "ui/shell/CHexImage.h"

#include "ui/shell/HexCodec.h"

#include <algorithm>

namespace {

const QString kZeroGroup = QStringLiteral("00 ");

} // namespace

void CHexImage::SetGeometry(int rowsPerPage, int bytesPerRow) {
    if (rowsPerPage <= 0 || bytesPerRow <= 0) return;
    m_nRowsPerPage = rowsPerPage;
    m_nBytesPerRow = bytesPerRow;
}

void CHexImage::Load(const QByteArray &bytes) {
    m_nModStart = -1;
    m_nModEnd = -1;
    m_strImage.clear();
    m_strImage.reserve(std::max<qsizetype>(3 * bytes.size(), PageChars()));
    for (char byte : bytes) {
        m_strImage += HexPair(static_cast<unsigned char>(byte));
        m_strImage += QLatin1Char(' ');
    }
    while (m_strImage.size() < PageChars()) m_strImage += kZeroGroup;
}

QString CHexImage::PageText() const {
    return m_strImage.mid(static_cast<qsizetype>(m_nPage) * PageChars());
}

int CHexImage::PageCount() const {
    const qsizetype chars = PageChars();
    return static_cast<int>((m_strImage.size() + chars - 1) / chars);
}

bool CHexImage::SetPage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    m_nPage = index;
    return true;
}

void CHexImage::ZeroAll() {
    const qsizetype bytes = m_strImage.size() / 3;
    m_strImage = kZeroGroup.repeated(bytes);
}

bool CHexImage::IsSeparator(int pos) const {
    return pos >= 0 && pos < m_strImage.size() && m_strImage.at(pos) == QLatin1Char(' ');
}

bool CHexImage::Overtype(int pos, QChar digit) {
    if (pos < 0 || pos >= m_strImage.size() || IsSeparator(pos)) return false;
    m_strImage[pos] = digit;
    if (m_nModStart == -1) {
        m_nModStart = pos;
        m_nModEnd = pos + 1;
    } else if (pos < m_nModStart) {
        m_nModStart = pos;
    } else {
        m_nModEnd = std::max(m_nModEnd, pos + 1);
    }
    return true;
}

bool CHexImage::HasChanges() const { return m_nModStart != -1 && m_nModEnd > m_nModStart; }

QByteArray CHexImage::ModifiedBytes() const {
    if (!HasChanges()) return {};
    const qsizetype firstByte = m_nModStart / 3;
    const qsizetype lastByte = (m_nModEnd - 1) / 3;
    return BytesOfChars(3 * firstByte, 3 * (lastByte - firstByte + 1));
}

int CHexImage::FirstModifiedRow() const {
    return HasChanges() ? m_nModStart / 3 / m_nBytesPerRow : -1;
}

int CHexImage::LastModifiedRow() const {
    return HasChanges() ? m_nModEnd / 3 / m_nBytesPerRow : -1;
}

QByteArray CHexImage::RowBytes(int row) const {
    if (row < 0) return {};
    const qsizetype rowChars = 3 * m_nBytesPerRow;
    return BytesOfChars(row * rowChars, rowChars);
}

QByteArray CHexImage::BytesOfChars(qsizetype first, qsizetype count) const {
    if (first >= m_strImage.size()) return {};
    QString digits = m_strImage.mid(first, count);
    digits.remove(QLatin1Char(' '));
    return HexToBytes(digits);
}
