#include "ui/shell/CMemoryFields.h"

#include "ui/shell/CHexEdit.h"
#include "ui/shell/CardMemoryBytes.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

QByteArray Padded(QByteArray bytes, std::size_t length) {
    bytes.resize(static_cast<qsizetype>(length), '\0');
    return bytes;
}

} // namespace

CMemoryFields::CMemoryFields(CCardMemory &memory) : m_memory(memory) {
    m_subscription = m_memory.subscribe([this](CCardMemory::Range r) {
        for (const Binding &b : m_bindings)
            if (b.offset < r.offset + r.length && r.offset < b.offset + b.length) Show(b);
    });
}

// The fields are the panel's and outlive this: they must not call it any more.
CMemoryFields::~CMemoryFields() {
    for (const Binding &b : m_bindings) QObject::disconnect(b.connection);
}

void CMemoryFields::Bind(CHexEdit *field, std::size_t offset, std::size_t length) {
    if (field == nullptr) return;
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [field](const Binding &b) { return b.field == field; });
    if (it == m_bindings.end()) {
        const QMetaObject::Connection c =
            QObject::connect(field, &CHexEdit::textChanged, field, [this, field] { TakeEdit(field); });
        m_bindings.push_back({field, offset, length, c});
        it = std::prev(m_bindings.end());
    } else {
        it->offset = offset;
        it->length = length;
    }
    Show(*it);
}

void CMemoryFields::ShowAll() {
    for (const Binding &b : m_bindings) Show(b);
}

// The field the operator is typing in keeps its text as typed (a half
// byte, fewer bytes than the range), and so does any field whose text
// already stands for the bytes of its range; the others show what the
// memory holds.
void CMemoryFields::Show(const Binding &b) {
    if (!b.field || b.field.data() == m_editing) return;
    bool anyKnown = false;
    for (std::size_t i = b.offset; i < b.offset + b.length; ++i) anyKnown = anyKnown || m_memory.known(i);
    const QByteArray bytes = MemoryBytes(m_memory, b.offset, b.length);
    const QScopedValueRollback showing(m_bShowing, true);
    if (!anyKnown) {
        if (!b.field->text().isEmpty()) b.field->clear();
        return;
    }
    if (!b.field->text().isEmpty() && Padded(b.field->GetBytes(), b.length) == bytes) return;
    b.field->SetBytes(bytes);
}

void CMemoryFields::TakeEdit(CHexEdit *field) {
    if (m_bShowing) return;
    const auto it =
        std::find_if(m_bindings.begin(), m_bindings.end(), [field](const Binding &b) { return b.field == field; });
    if (it == m_bindings.end()) return;
    const QScopedValueRollback<const CHexEdit *> editing(m_editing, field);
    EditBytes(m_memory, it->offset, Padded(field->GetBytes(), it->length));
}
