// The card memory in the byte arrays the panels and fields deal in.
#pragma once

#include "ui/shell/CCardMemory.h"

#include <QByteArray>

#include <cstdint>

inline QByteArray MemoryBytes(const CCardMemory &memory, std::size_t offset, std::size_t count) {
    const std::vector<uint8_t> bytes = memory.bytes(offset, count);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline void SetReadBytes(CCardMemory &memory, std::size_t offset, const QByteArray &bytes) {
    memory.setRead(offset, reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

inline void EditBytes(CCardMemory &memory, std::size_t offset, const QByteArray &bytes) {
    memory.edit(offset, reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}
