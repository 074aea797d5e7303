#include "driver/src/reader/VirtualReader.h"

#include "cardfacts/ReaderProtocols.h"
#include "driver/src/bench/BenchLocation.h"
#include "driver/src/reader/ReaderClock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace vorlix {

namespace {

using namespace cardfacts::protocol;
constexpr uint8_t kTypeA = kIso14443A, kTypeB = kIso14443B, kSr176 = kStShortRange;
constexpr uint8_t kProtocols[] = {kTypeA, kTypeB, kAt88rf020, kSr176, kIso15693};

size_t indexOf(Place place) { return place == Place::Field ? 0 : place == Place::Contact ? 1 : 2; }

bool sameCard(const CardRecord &a, const CardRecord &b) {
    return a.name == b.name && a.type == b.type && a.uid == b.uid;
}

bool sameCards(const std::list<CardRecord> &a, const std::list<CardRecord> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameCard);
}

std::list<CardRecord> cardsLyingIn(Place place, const std::vector<CardRecord> &cards) {
    std::list<CardRecord> found;
    for (const CardRecord &card : cards)
        if (card.place == place) found.push_back(card);
    return found;
}

} // namespace

VirtualReader::VirtualReader(Locator locate, HostClock now) : m_locate(std::move(locate)), m_now(std::move(now)) {}

Status VirtualReader::openPort(int port, int32_t baud) {
    closePort(); // a second open of the port starts afresh
    std::string error;
    std::optional<std::filesystem::path> where = m_locate(error);
    if (where) {
        std::filesystem::path database = benchDatabase(*where);
        bool known = m_knownBenches.count(database) > 0;
        m_store.emplace(database, known ? BenchStore::Missing::Refuse : BenchStore::Missing::MakeIt);
        m_store->onWaiting([this](const std::string &notice) { report(notice); });
        if (error = m_store->open(); error.empty()) m_knownBenches.insert(database);
    }
    std::vector<CardRecord> onReader;
    if (error.empty() && (error = m_store->begin(BenchStore::Access::Read)).empty()) {
        error = m_store->readReader(m_readerState);
        if (error.empty()) error = m_store->cardsOnReader(onReader);
        m_store->changedByOthers(); // what this program has seen
        m_store->rollback();
    }
    if (!error.empty()) {
        report(error + "; the port stays closed");
        m_store.reset();
        return Status::BenchError;
    }
    if (!answersOn(port, baud)) {
        m_store.reset();
        return Status::NoReader;
    }
    if (Status s = holdPort(port); s != Status::Ok) {
        m_store.reset();
        return s;
    }
    m_lastReport.clear(); // a bench that is sound again may break again, and is then reported again
    m_open = true;
    m_protocol = 'A';
    for (Place place : kReaderPlaces) {
        cardsIn(place) = cardsLyingIn(place, onReader);
        layCards(place);
    }
    return Status::Ok;
}

bool VirtualReader::answersOn(int port, int32_t baud) const {
    const std::vector<int> &ports = m_readerState.ports;
    return std::find(ports.begin(), ports.end(), port) != ports.end() &&
           std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) != std::end(kBaudRates);
}

Status VirtualReader::holdPort(int port) {
    std::optional<std::pair<dev_t, ino_t>> bench = m_store->identity();
    int error = ENOENT;
    PortHold::Outcome outcome =
        bench ? m_portHold.take(bench->first, bench->second, port, error) : PortHold::Outcome::Failed;
    if (outcome == PortHold::Outcome::Held) return Status::Ok;
    if (outcome == PortHold::Outcome::Busy) {
        report("port " + std::to_string(port) + " is in use by another program on the bench " +
               m_store->path().string());
        return Status::PortBusy;
    }
    report("cannot hold port " + std::to_string(port) + ": " + std::strerror(error));
    return Status::BenchError;
}

std::list<CardRecord> &VirtualReader::cardsIn(Place place) { return m_cards[indexOf(place)]; }

void VirtualReader::layCards(Place place) {
    bool carrierOn = place == Place::Field && (m_open ? m_readerState.antennaOn : false);
    if (std::string problems = m_frontEnds.lay(place, cardsIn(place), carrierOn); !problems.empty())
        report("cards left out: " + problems);
}

Status VirtualReader::closePort() {
    m_portHold.release();
    bool wasOpen = m_open;
    m_open = false;
    m_frontEnds.clear();
    for (std::list<CardRecord> &cards : m_cards) cards.clear();
    m_store.reset();
    return wasOpen ? Status::Ok : Status::PortClosed;
}

Status VirtualReader::deviceReady(int icdev) const {
    if (!m_open) return Status::PortClosed;
    if (m_refusal != Status::Ok) return m_refusal; // the command could not start from the bench
    return icdev == 0 ? Status::Ok : Status::NoReader;
}

Status VirtualReader::libraryVersion(uint32_t *version) {
    if (!version) return Status::BadArgument;
    *version = kLibraryVersion;
    return Status::Ok;
}

Status VirtualReader::model(int icdev, uint8_t *text, uint8_t *length) const {
    if (Status s = deviceReady(icdev); s != Status::Ok) return s;
    if (!text || !length) return Status::BadArgument;
    const std::string &model = m_readerState.model;
    std::memcpy(text, model.data(), model.size());
    *length = static_cast<uint8_t>(model.size());
    return Status::Ok;
}

Status VirtualReader::deviceNumber(uint8_t *number2) const {
    if (Status s = deviceReady(0); s != Status::Ok) return s;
    if (!number2) return Status::BadArgument;
    number2[0] = static_cast<uint8_t>(m_readerState.deviceNumber & 0xFF);
    number2[1] = static_cast<uint8_t>(m_readerState.deviceNumber >> 8);
    return Status::Ok;
}

Status VirtualReader::setDeviceNumber(uint16_t number) {
    return command([&] {
        if (Status s = deviceReady(0); s != Status::Ok) return s;
        m_readerState.deviceNumber = number;
        return Status::Ok;
    });
}

Status VirtualReader::beep(int icdev, uint8_t) const { return deviceReady(icdev); }

Status VirtualReader::setLight(int icdev, uint8_t colour) {
    return command([&] {
        if (Status s = deviceReady(icdev); s != Status::Ok) return s;
        if (colour > 3) return Status::BadArgument;
        m_readerState.light = colour;
        return Status::Ok;
    });
}

Status VirtualReader::setAntenna(int icdev, uint8_t mode) {
    return command([&] {
        if (Status s = deviceReady(icdev); s != Status::Ok) return s;
        if (mode > 1) return Status::BadArgument;
        bool on = mode == 1;
        if (on == m_frontEnds.carrierOn()) return Status::Ok;
        m_readerState.antennaOn = on;
        m_frontEnds.switchCarrier(on);
        return Status::Ok;
    });
}

Status VirtualReader::selectProtocol(int icdev, uint8_t protocol) {
    if (Status s = deviceReady(icdev); s != Status::Ok) return s;
    if (std::find(std::begin(kProtocols), std::end(kProtocols), protocol) == std::end(kProtocols))
        return Status::BadArgument;
    m_protocol = protocol;
    return Status::Ok;
}

Status VirtualReader::readClock(int icdev, uint8_t *record7, uint8_t *length) const {
    if (Status s = deviceReady(icdev); s != Status::Ok) return s;
    if (!record7 || !length) return Status::BadArgument;
    ClockRecord record = clockRecordAt(m_now(), m_readerState.clockOffsetSeconds);
    std::memcpy(record7, record.data(), record.size());
    *length = static_cast<uint8_t>(record.size());
    return Status::Ok;
}

Status VirtualReader::setClock(int icdev, const uint8_t *record7) {
    return command([&] {
        if (Status s = deviceReady(icdev); s != Status::Ok) return s;
        if (!record7) return Status::BadArgument;
        ClockRecord record;
        std::memcpy(record.data(), record7, record.size());
        std::optional<int64_t> offset = clockOffsetFor(record, m_now());
        if (!offset) return Status::BadArgument;
        m_readerState.clockOffsetSeconds = *offset;
        return Status::Ok;
    });
}

TypeAField *VirtualReader::typeAField() { return m_protocol == kTypeA ? &m_frontEnds.typeA() : nullptr; }

// AT88RF020 and SR176/SRIX4K cards speak on the type B air interface.
TypeBField *VirtualReader::typeBField() {
    bool typeB = m_protocol == kTypeB || m_protocol == kAt88rf020 || m_protocol == kSr176;
    return typeB ? &m_frontEnds.typeB() : nullptr;
}

VicinityField *VirtualReader::vicinityField() {
    return m_protocol == kIso15693 ? &m_frontEnds.vicinity() : nullptr;
}

ContactSlot *VirtualReader::contactSlot() { return m_open ? &m_frontEnds.contactSlot() : nullptr; }

ContactSlot *VirtualReader::samSlot() { return m_open ? &m_frontEnds.samSlot() : nullptr; }

Status VirtualReader::command(const std::function<Status()> &run) {
    Status begun = beginCommand();
    if (begun != Status::Ok) return endCommand(begun);
    return endCommand(run());
}

Status VirtualReader::beginCommand() {
    if (m_depth++ > 0 || !m_open) return Status::Ok; // a closed port answers for itself
    m_refusal = startFromBench();
    return m_refusal;
}

Status VirtualReader::startFromBench() {
    if (m_store->hasMoved()) {
        report("the bench " + m_store->path().string() +
               " was removed or replaced while this program had it open: nothing is read from it or written to "
               "it any more (close the port; `vorlix-bench reset` makes a new bench)");
        return Status::BenchError;
    }
    if (std::string error = m_store->begin(BenchStore::Access::Write); !error.empty()) {
        report(error);
        return Status::BenchError;
    }
    m_inTransaction = true;
    if (m_store->changedByOthers())
        if (std::string error = takeBenchChanges(); !error.empty()) {
            m_store->rollback();
            m_inTransaction = false;
            report(error); // the cards stay as they were
            return Status::BenchError;
        }
    for (Place place : kReaderPlaces) {
        std::vector<std::vector<uint8_t>> &before = m_memoryBefore[indexOf(place)];
        before.clear();
        for (const CardRecord &card : cardsIn(place)) before.push_back(card.memory);
    }
    m_readerBefore = m_readerState;
    return Status::Ok;
}

std::string VirtualReader::takeBenchChanges() {
    ReaderRecord reader;
    std::vector<CardRecord> onReader;
    if (std::string error = m_store->readReader(reader); !error.empty()) return error;
    if (std::string error = m_store->cardsOnReader(onReader); !error.empty()) return error;
    // The carrier is this program's; the rest is the bench's.
    reader.antennaOn = m_readerState.antennaOn;
    m_readerState = std::move(reader);
    for (Place place : kReaderPlaces) {
        std::list<CardRecord> now = cardsLyingIn(place, onReader);
        std::list<CardRecord> &here = cardsIn(place);
        if (place == Place::Field) {
            takeFieldChanges(now);
        } else if (sameCards(here, now)) {
            if (!here.empty()) here.front().memory = std::move(now.front().memory); // what others wrote to it comes in
        } else {
            // Another card in the slot (or none): it waits for its reset.
            here = std::move(now);
            layCards(place);
        }
    }
    return {};
}

void VirtualReader::takeFieldChanges(std::list<CardRecord> &now) {
    std::list<CardRecord> &here = cardsIn(Place::Field);
    // A card that left is gone for the reader; those that stay keep their
    // state and take in what others wrote to them; one that came waits for
    // its activation.
    for (auto card = here.begin(); card != here.end();) {
        auto there = std::find_if(now.begin(), now.end(), [&](const CardRecord &c) { return sameCard(*card, c); });
        if (there == now.end()) {
            m_frontEnds.removeFromField(*card);
            card = here.erase(card);
            continue;
        }
        const bool changed = card->memory != there->memory;
        card->memory = std::move(there->memory);
        now.erase(there);
        // A card left out for a damaged image comes in once another program mends it.
        if (changed && !m_frontEnds.holdsInField(*card))
            if (std::string problem = m_frontEnds.addToField(*card); !problem.empty())
                report("cards left out: " + problem);
        ++card;
    }
    for (CardRecord &came : now) {
        here.push_back(std::move(came));
        if (std::string problem = m_frontEnds.addToField(here.back()); !problem.empty())
            report("cards left out: " + problem);
    }
}

Status VirtualReader::endCommand(Status status) {
    if (--m_depth > 0) return status;
    m_refusal = Status::Ok;
    if (!m_inTransaction) return status;
    m_inTransaction = false;
    std::string error = saveChanges();
    if (error.empty()) error = m_store->commit();
    if (error.empty()) return status;
    m_store->rollback();
    restoreSnapshot();
    report(error);
    return m_store->readOnly() ? Status::BenchReadOnly : Status::BenchError;
}

std::string VirtualReader::saveChanges() {
    for (Place place : kReaderPlaces) {
        auto was = m_memoryBefore[indexOf(place)].begin();
        for (const CardRecord &card : cardsIn(place))
            if (card.memory != *was++)
                if (std::string error = m_store->saveMemory(card); !error.empty()) return error;
    }
    const ReaderRecord &was = m_readerBefore, &is = m_readerState;
    bool readerChanged = was.deviceNumber != is.deviceNumber || was.clockOffsetSeconds != is.clockOffsetSeconds ||
                         was.antennaOn != is.antennaOn || was.light != is.light;
    return readerChanged ? m_store->saveReaderState(is) : std::string();
}

void VirtualReader::restoreSnapshot() {
    for (Place place : kReaderPlaces) {
        auto was = m_memoryBefore[indexOf(place)].begin();
        for (CardRecord &card : cardsIn(place)) card.memory = *was++;
    }
    bool carrier = m_readerState.antennaOn;
    m_readerState = m_readerBefore;
    if (carrier != m_readerState.antennaOn) m_frontEnds.switchCarrier(m_readerState.antennaOn);
}

void VirtualReader::report(const std::string &problem) {
    // Once: a program that retries must not fill its terminal.
    if (problem == m_lastReport) return;
    m_lastReport = problem;
    std::cerr << "vorlix: " << problem << std::endl;
}

} // namespace vorlix
