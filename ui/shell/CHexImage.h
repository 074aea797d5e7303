// CHexImage: the memory image behind a hex view, kept apart from painting.
// The image is text in view form, three characters per byte ("AB "), cut
// into pages of rows; typing over digits widens one changed range, kept as
// character positions (start inclusive, end exclusive; -1 when unchanged).
#pragma once

#include <QByteArray>
#include <QString>

class CHexImage {
public:
    // Non-positive values are refused: every page holds at least one byte.
    void SetGeometry(int rowsPerPage, int bytesPerRow);
    int RowsPerPage() const { return m_nRowsPerPage; }
    int BytesPerRow() const { return m_nBytesPerRow; }
    int PageChars() const { return 3 * m_nBytesPerRow * m_nRowsPerPage; }

    // Replaces the image and forgets the changes; an image shorter than one
    // page is padded with zero bytes to a full page. The page stays.
    void Load(const QByteArray &bytes);
    const QString &Text() const { return m_strImage; }
    // The image from the current page's first character to the end.
    QString PageText() const;

    int Page() const { return m_nPage; }
    int PageCount() const;
    // False (and nothing changes) for an index outside the pages.
    bool SetPage(int index);

    // Every byte becomes 00; the length and the changed range stay.
    void ZeroAll();

    bool IsSeparator(int pos) const;
    // Puts the digit at pos and widens the changed range; false when pos is
    // outside the image or holds a separator.
    bool Overtype(int pos, QChar digit);

    int ModStart() const { return m_nModStart; }
    int ModEnd() const { return m_nModEnd; }
    bool HasChanges() const;
    // Forgets the changed range; the bytes stay as they are.
    void ForgetChanges() { m_nModStart = m_nModEnd = -1; }
    // The bytes from the first to the last changed one; empty when unchanged.
    QByteArray ModifiedBytes() const;
    int FirstModifiedByte() const { return m_nModStart / 3; }
    int FirstModifiedRow() const;  // -1 when unchanged
    int LastModifiedRow() const;   // -1 when unchanged
    // The bytes of one row (fewer at the end of the image); empty for a negative row.
    QByteArray RowBytes(int row) const;

private:
    QByteArray BytesOfChars(qsizetype first, qsizetype count) const;

    QString m_strImage;
    int m_nBytesPerRow = 16;
    int m_nRowsPerPage = 16;
    int m_nPage = 0;
    int m_nModStart = -1;
    int m_nModEnd = -1;
};
