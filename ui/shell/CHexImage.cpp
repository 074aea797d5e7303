#include "ui/shell/CHexImage.h"

#include "ui/shell/HexCodec.h"

#include <algorithm>
#include <cstdint>

CHexImage::CHexImage(const CHexImage &other)
    : m_own(*other.m_memory), m_nBytesPerRow(other.m_nBytesPerRow), m_nRowsPerPage(other.m_nRowsPerPage),
      m_nPage(other.m_nPage) {}

CHexImage &CHexImage::operator=(const CHexImage &other) {
    if (this == &other) return *this;
    m_nBytesPerRow = other.m_nBytesPerRow;
    m_nRowsPerPage = other.m_nRowsPerPage;
    m_nPage = other.m_nPage;
    *m_memory = *other.m_memory;
    return *this;
}

void CHexImage::SetGeometry(int rowsPerPage, int bytesPerRow) {
    if (rowsPerPage <= 0 || bytesPerRow <= 0) return;
    m_nRowsPerPage = rowsPerPage;
    m_nBytesPerRow = bytesPerRow;
}

void CHexImage::Load(const QByteArray &bytes) {
    m_memory->reset(std::max<std::size_t>(static_cast<std::size_t>(bytes.size()), PageBytes()));
    m_memory->setRead(0, reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

QString CHexImage::Text() const {
    QString text;
    text.reserve(TextSize());
    for (uint8_t byte : m_memory->image()) {
        text += HexPair(byte);
        text += QLatin1Char(' ');
    }
    return text;
}

QString CHexImage::PageText() const { return Text().mid(static_cast<qsizetype>(m_nPage) * PageChars()); }

int CHexImage::PageCount() const {
    const int bytes = PageBytes();
    return (static_cast<int>(m_memory->size()) + bytes - 1) / bytes;
}

bool CHexImage::SetPage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    m_nPage = index;
    return true;
}

// Bytes keep their flags: a changed byte stays one to write, a known one
// becomes a known zero.
void CHexImage::ZeroAll() {
    const uint8_t zero = 0;
    for (std::size_t i = 0; i < m_memory->size(); ++i) {
        if (m_memory->changed(i))
            m_memory->edit(i, &zero, 1);
        else if (m_memory->known(i))
            m_memory->setRead(i, &zero, 1);
    }
}

bool CHexImage::IsSeparator(int pos) const { return pos >= 0 && pos < TextSize() && pos % 3 == 2; }

bool CHexImage::Overtype(int pos, QChar digit) {
    if (pos < 0 || pos >= TextSize() || IsSeparator(pos)) return false;
    const std::size_t index = static_cast<std::size_t>(pos / 3);
    const uint8_t old = m_memory->byte(index);
    const int nibble = HexNibble(digit) & 0x0F;
    const uint8_t value = pos % 3 == 0 ? static_cast<uint8_t>((nibble << 4) | (old & 0x0F))
                                       : static_cast<uint8_t>((old & 0xF0) | nibble);
    m_memory->edit(index, &value, 1);
    return true;
}

QByteArray CHexImage::ModifiedBytes() const {
    const CCardMemory::Range span = m_memory->changedSpan();
    return Bytes(static_cast<int>(span.offset), static_cast<int>(span.length));
}

int CHexImage::FirstModifiedByte() const { return static_cast<int>(m_memory->changedSpan().offset); }

int CHexImage::FirstModifiedRow() const {
    const CCardMemory::Range span = m_memory->changedSpan();
    return span.length > 0 ? static_cast<int>(span.offset) / m_nBytesPerRow : -1;
}

int CHexImage::LastModifiedRow() const {
    const CCardMemory::Range span = m_memory->changedSpan();
    return span.length > 0 ? static_cast<int>(span.offset + span.length - 1) / m_nBytesPerRow : -1;
}

QByteArray CHexImage::RowBytes(int row) const {
    if (row < 0) return {};
    return Bytes(row * m_nBytesPerRow, m_nBytesPerRow);
}

QByteArray CHexImage::Bytes(int first, int count) const {
    if (first < 0 || count <= 0) return {};
    const std::vector<uint8_t> bytes = m_memory->bytes(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
