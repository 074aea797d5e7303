#include "driver/src/cards/shortrange/ShortRangeCard.h"

#include "driver/src/cards/CardModel.h"

namespace vorlix {

void ShortRangeCard::powerOn() { m_state = State::Ready; }

void ShortRangeCard::powerOff() {
    m_state = State::Off;
    onPowerOff();
}

void ShortRangeCard::backToInventory() { m_state = State::Inventory; }

std::optional<Frame> ShortRangeCard::receive(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    if (m_state == State::Off || m_state == State::Deactivated || b.empty()) return std::nullopt;
    if (b.size() == 2 && b[0] == kInitiate) return onInitiate(b[1]);
    if (b.size() == 1 && (b[0] & 0x0F) == kSlotMarker && b[0] != kInitiate) {
        bool mySlot = m_state == State::Inventory && (b[0] >> 4) == slot();
        return mySlot ? std::optional<Frame>(chipIdFrame()) : std::nullopt;
    }
    if (b.size() == 2 && b[0] == kSelect) return onSelect(b[1]);
    if (m_state == State::Selected) return onSelectedFrame(frame);
    return std::nullopt;
}

std::optional<Frame> ShortRangeCard::onInitiate(uint8_t param) {
    if (param != kInitiateParam && param != kPcall16Param) return std::nullopt;
    m_state = State::Inventory;
    if (param == kPcall16Param && slot() != 0) return std::nullopt;
    return chipIdFrame();
}

std::optional<Frame> ShortRangeCard::onSelect(uint8_t id) {
    if (id != chipId()) {
        if (m_state == State::Selected) m_state = State::Deselected;
        return std::nullopt;
    }
    if (m_state == State::Ready) return std::nullopt; // not yet called by INITIATE
    m_state = State::Selected;
    onSelected();
    return chipIdFrame();
}

std::optional<Frame> ShortRangeCard::onSelectedFrame(const Frame &frame) {
    const std::vector<uint8_t> &b = frame.bytes;
    size_t unit = info().unitSize;
    if (b.size() == 1 && b[0] == kCompletion) {
        m_state = State::Deactivated;
        return std::nullopt;
    }
    if (b.size() == 2 && b[0] == kReadBlock) {
        const uint8_t *bytes = block(b[1]);
        if (!bytes) return std::nullopt;
        return Frame::standard(std::vector<uint8_t>(bytes, bytes + unit));
    }
    if (b.size() == 2 + unit && b[0] == kWriteBlock) {
        if (block(b[1])) writeBlock(b[1], b.data() + 2);
        return std::nullopt;
    }
    return selectedCommand(frame);
}

} // namespace vorlix
