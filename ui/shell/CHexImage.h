// CHexImage: the memory image behind a hex view, kept apart from painting.
// The bytes and what is known and changed of them are a CCardMemory (the
// image's own, or a panel's the image is attached to); the image adds the
// view's geometry (pages of rows) and turns positions in the view's text,
// three characters per byte ("AB "), into bytes.
#pragma once

#include "ui/shell/CCardMemory.h"

#include <QByteArray>
#include <QString>

class CHexImage {
public:
    CHexImage() = default;
    // A copy is a snapshot: it holds its own copy of the bytes and flags.
    CHexImage(const CHexImage &other);
    // Assignment takes the geometry and the page, and puts the other image's
    // bytes and flags into the memory this image shows.
    CHexImage &operator=(const CHexImage &other);

    // From now on the image shows memory (which outlives it); the image's
    // own bytes are dropped.
    void Attach(CCardMemory &memory) { m_memory = &memory; }
    CCardMemory &Memory() { return *m_memory; }
    const CCardMemory &Memory() const { return *m_memory; }

    // Non-positive values are refused: every page holds at least one byte.
    void SetGeometry(int rowsPerPage, int bytesPerRow);
    int RowsPerPage() const { return m_nRowsPerPage; }
    int BytesPerRow() const { return m_nBytesPerRow; }
    int PageBytes() const { return m_nBytesPerRow * m_nRowsPerPage; }
    int PageChars() const { return 3 * PageBytes(); }

    // Replaces the bytes by read ones and forgets the changes; an image
    // shorter than one page is padded with zero bytes (unknown) to a full
    // page. The page stays.
    void Load(const QByteArray &bytes);
    // The image in view form; unknown bytes show as 00.
    QString Text() const;
    int TextSize() const { return 3 * static_cast<int>(m_memory->size()); }
    // The image from the current page's first character to the end.
    QString PageText() const;

    int Page() const { return m_nPage; }
    int PageCount() const;
    // False (and nothing changes) for an index outside the pages.
    bool SetPage(int index);

    // Every byte becomes 00; the length and what counts as changed stay.
    void ZeroAll();

    bool IsSeparator(int pos) const;
    // Puts the digit at pos: the byte it belongs to counts as changed.
    // False when pos is outside the image or holds a separator.
    bool Overtype(int pos, QChar digit);

    bool HasChanges() const { return m_memory->hasChanges(); }
    // Forgets the changes; the bytes stay as they are.
    void ForgetChanges() { m_memory->clearChanges(); }
    // The bytes from the first to the last changed one; empty when unchanged.
    QByteArray ModifiedBytes() const;
    int FirstModifiedByte() const;  // 0 when unchanged
    int FirstModifiedRow() const;   // -1 when unchanged
    int LastModifiedRow() const;    // -1 when unchanged
    // The bytes of one row (fewer at the end of the image); empty for a negative row.
    QByteArray RowBytes(int row) const;
    QByteArray Bytes(int first, int count) const;

private:
    CCardMemory m_own;
    CCardMemory *m_memory = &m_own;
    int m_nBytesPerRow = 16;
    int m_nRowsPerPage = 16;
    int m_nPage = 0;
};
