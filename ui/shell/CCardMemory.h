// CCardMemory: what a panel knows of a card's memory. A byte image with, per
// byte, whether it is known (read from the card, or typed or loaded by the
// operator) and whether the operator changed it since it was last read or
// written. Fields and hex views show it and put the operator's edits into
// it; a panel reads into it and writes what changed from it. Plain bytes and
// flags, no Qt, so an image file maps onto it one to one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCardMemory {
public:
    struct Range {
        std::size_t offset = 0;
        std::size_t length = 0;
        bool operator==(const Range &) const = default;
    };
    // Called with the range of bytes whose value, known or changed flag may
    // have changed.
    using Listener = std::function<void(Range)>;

    // Keeps a listener called until it is destroyed; safe to destroy before
    // or after the memory it listens to.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription &&) noexcept = default;
        Subscription &operator=(Subscription &&other) noexcept;
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;
        ~Subscription();
        void reset();

    private:
        friend class CCardMemory;
        struct Listeners;
        std::weak_ptr<Listeners> m_listeners;
        int m_id = 0;
    };

    explicit CCardMemory(std::size_t size = 0);
    // A copy takes the bytes and flags; the listeners stay with their memory
    // (an assignment keeps the target's listeners and tells them).
    CCardMemory(const CCardMemory &other);
    CCardMemory &operator=(const CCardMemory &other);
    ~CCardMemory();

    std::size_t size() const { return m_bytes.size(); }
    // Bytes outside the memory read as 0, unknown and unchanged.
    uint8_t byte(std::size_t i) const { return i < size() ? m_bytes[i] : 0; }
    bool known(std::size_t i) const { return i < size() && m_known[i]; }
    bool changed(std::size_t i) const { return i < size() && m_changed[i]; }

    // A new size: every byte 0, unknown and unchanged.
    void reset(std::size_t size);
    // Bytes read from the card at offset: known, not changed. Bytes beyond
    // the end are dropped.
    void setRead(std::size_t offset, const std::vector<uint8_t> &bytes);
    void setRead(std::size_t offset, const uint8_t *bytes, std::size_t count);
    // Bytes the card would not give: 0, unknown, not changed.
    void setUnknown(std::size_t offset, std::size_t count);
    // The operator's bytes at offset: known and changed, even when equal to
    // what was there (typing over a byte is a change to write).
    void edit(std::size_t offset, const std::vector<uint8_t> &bytes);
    void edit(std::size_t offset, const uint8_t *bytes, std::size_t count);
    // Copies bytes and flags of another memory of any size from its first
    // byte on (what does not fit is dropped).
    void assign(const CCardMemory &other);

    // count bytes from offset, as far as the memory goes.
    std::vector<uint8_t> bytes(std::size_t offset, std::size_t count) const;
    const std::vector<uint8_t> &image() const { return m_bytes; }
    const std::vector<bool> &knownMask() const { return m_known; }

    bool hasChanges() const;
    // The runs of changed bytes, in address order.
    std::vector<Range> changedRanges() const;
    // From the first changed byte to the last (unchanged bytes between
    // included); length 0 when nothing changed.
    Range changedSpan() const;
    // The bytes stay; they no longer count as changed (written, or dropped).
    void clearChanges();
    void clearChanges(std::size_t offset, std::size_t count);

    Subscription subscribe(Listener listener);

private:
    void notify(Range range) const;
    Range clip(std::size_t offset, std::size_t count) const;

    std::vector<uint8_t> m_bytes;
    std::vector<bool> m_known;
    std::vector<bool> m_changed;
    std::shared_ptr<Subscription::Listeners> m_listeners;
};

// A memory model of a panel under a key of its own ("card", "user-zone"),
// the same in every language, for what is done to every panel's memory
// alike.
struct NamedCardMemory {
    std::string name;
    CCardMemory *memory = nullptr;
};
