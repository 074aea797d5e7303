#include "ui/shell/CCardMemory.h"

#include <algorithm>
#include <utility>

struct CCardMemory::Subscription::Listeners {
    int nextId = 1;
    std::vector<std::pair<int, Listener>> entries;
};

CCardMemory::Subscription &CCardMemory::Subscription::operator=(Subscription &&other) noexcept {
    if (this != &other) {
        reset();
        m_listeners = std::move(other.m_listeners);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CCardMemory::Subscription::~Subscription() { reset(); }

void CCardMemory::Subscription::reset() {
    if (const std::shared_ptr<Listeners> listeners = m_listeners.lock()) {
        auto &entries = listeners->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const auto &e) { return e.first == m_id; }),
                      entries.end());
    }
    m_listeners.reset();
    m_id = 0;
}

CCardMemory::CCardMemory(std::size_t size) : m_listeners(std::make_shared<Subscription::Listeners>()) { reset(size); }

CCardMemory::CCardMemory(const CCardMemory &other)
    : m_bytes(other.m_bytes), m_known(other.m_known), m_changed(other.m_changed),
      m_listeners(std::make_shared<Subscription::Listeners>()) {}

CCardMemory &CCardMemory::operator=(const CCardMemory &other) {
    if (this == &other) return *this;
    m_bytes = other.m_bytes;
    m_known = other.m_known;
    m_changed = other.m_changed;
    notify({0, size()});
    return *this;
}

CCardMemory::~CCardMemory() = default;

void CCardMemory::reset(std::size_t size) {
    m_bytes.assign(size, 0);
    m_known.assign(size, false);
    m_changed.assign(size, false);
    notify({0, size});
}

CCardMemory::Range CCardMemory::clip(std::size_t offset, std::size_t count) const {
    if (offset >= size()) return {offset, 0};
    return {offset, std::min(count, size() - offset)};
}

void CCardMemory::setRead(std::size_t offset, const std::vector<uint8_t> &bytes) {
    setRead(offset, bytes.data(), bytes.size());
}

void CCardMemory::setRead(std::size_t offset, const uint8_t *bytes, std::size_t count) {
    const Range r = clip(offset, bytes != nullptr ? count : 0);
    if (r.length == 0) return;
    for (std::size_t k = 0; k < r.length; ++k) {
        m_bytes[offset + k] = bytes[k];
        m_known[offset + k] = true;
        m_changed[offset + k] = false;
    }
    notify(r);
}

void CCardMemory::setUnknown(std::size_t offset, std::size_t count) {
    const Range r = clip(offset, count);
    if (r.length == 0) return;
    for (std::size_t k = offset; k < offset + r.length; ++k) {
        m_bytes[k] = 0;
        m_known[k] = false;
        m_changed[k] = false;
    }
    notify(r);
}

void CCardMemory::edit(std::size_t offset, const std::vector<uint8_t> &bytes) { edit(offset, bytes.data(), bytes.size()); }

void CCardMemory::edit(std::size_t offset, const uint8_t *bytes, std::size_t count) {
    const Range r = clip(offset, bytes != nullptr ? count : 0);
    if (r.length == 0) return;
    for (std::size_t k = 0; k < r.length; ++k) {
        m_bytes[offset + k] = bytes[k];
        m_known[offset + k] = true;
        m_changed[offset + k] = true;
    }
    notify(r);
}

void CCardMemory::assign(const CCardMemory &other) {
    const std::size_t n = std::min(size(), other.size());
    std::copy_n(other.m_bytes.begin(), n, m_bytes.begin());
    std::copy_n(other.m_known.begin(), n, m_known.begin());
    std::copy_n(other.m_changed.begin(), n, m_changed.begin());
    if (n > 0) notify({0, n});
}

std::vector<uint8_t> CCardMemory::bytes(std::size_t offset, std::size_t count) const {
    const Range r = clip(offset, count);
    if (r.length == 0) return {};
    return {m_bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            m_bytes.begin() + static_cast<std::ptrdiff_t>(offset + r.length)};
}

bool CCardMemory::hasChanges() const { return std::find(m_changed.begin(), m_changed.end(), true) != m_changed.end(); }

std::vector<CCardMemory::Range> CCardMemory::changedRanges() const {
    std::vector<Range> ranges;
    for (std::size_t i = 0; i < size();) {
        if (!m_changed[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < size() && m_changed[i]) ++i;
        ranges.push_back({start, i - start});
    }
    return ranges;
}

CCardMemory::Range CCardMemory::changedSpan() const {
    const std::vector<Range> ranges = changedRanges();
    if (ranges.empty()) return {};
    return {ranges.front().offset, ranges.back().offset + ranges.back().length - ranges.front().offset};
}

void CCardMemory::clearChanges() { clearChanges(0, size()); }

void CCardMemory::clearChanges(std::size_t offset, std::size_t count) {
    const Range r = clip(offset, count);
    if (r.length == 0) return;
    std::fill_n(m_changed.begin() + static_cast<std::ptrdiff_t>(offset), r.length, false);
    notify(r);
}

CCardMemory::Subscription CCardMemory::subscribe(Listener listener) {
    Subscription s;
    s.m_id = m_listeners->nextId++;
    m_listeners->entries.emplace_back(s.m_id, std::move(listener));
    s.m_listeners = m_listeners;
    return s;
}

// A listener may subscribe or unsubscribe while being told: the calls go
// to a copy of the list as it was.
void CCardMemory::notify(Range range) const {
    if (!m_listeners || m_listeners->entries.empty()) return;
    const auto entries = m_listeners->entries;
    for (const auto &e : entries) e.second(range);
}
