// CMemoryFields: hex fields of a panel as views of ranges of a card memory.
// A field shows the bytes of its range (nothing while none of them is
// known); whatever else puts text into a field (the operator's typing, a
// paste, a restored panel) puts the field's bytes into the memory as
// changed ones, padded with zeros to the range (a half-typed last byte
// counts as its digit, "ABC" as AB 0C), the way the panels have always
// made a block out of a field.
#pragma once

#include "ui/shell/CCardMemory.h"

#include <QPointer>

#include <cstddef>
#include <vector>

class CHexEdit;

class CMemoryFields {
public:
    explicit CMemoryFields(CCardMemory &memory);
    CMemoryFields(const CMemoryFields &) = delete;
    CMemoryFields &operator=(const CMemoryFields &) = delete;
    ~CMemoryFields();

    // field shows length bytes from offset (one field per range; binding a
    // field again moves it). The field shows its range at once.
    void Bind(CHexEdit *field, std::size_t offset, std::size_t length);
    // Every bound field shows its range again.
    void ShowAll();

private:
    struct Binding {
        QPointer<CHexEdit> field;
        std::size_t offset = 0;
        std::size_t length = 0;
        QMetaObject::Connection connection;
    };
    void Show(const Binding &b);
    void TakeEdit(CHexEdit *field);

    CCardMemory &m_memory;
    std::vector<Binding> m_bindings;
    CCardMemory::Subscription m_subscription;
    const CHexEdit *m_editing = nullptr; // the field whose text is going into the memory
    bool m_bShowing = false;             // the text being set is the memory's own
};
