// How a smart card running the card operating system (CardOs) keeps its file
// system in its EEPROM, which is the card's memory on the bench: a header, a
// table of file entries, and the files' bodies after it. CosLayout reads it;
// CosImageBuilder writes a fresh one.
//
// Header (32 bytes at 0000h):
//   00  format, 01h          01  entries in the file table (at most 64)
//   02  protocols: bit 0 T=0, bit 1 T=1 (the answer to reset offers them, T=0 first)
//   03  TA1 of the answer to reset (Fi and Di; 11h the default rates)
//   04  number of historical bytes (0..15)   05-13  the historical bytes
//   14-1F  reserved (00h)
//
// File table from 0020h, 16 bytes per entry:
//   00  kind: 00h free entry, 38h DF (the MF included), 01h transparent EF,
//       02h linear fixed EF, 0Ah key file (an internal linear fixed EF)
//   01  entry of the DF holding it (FFh for the MF, which is entry 0);
//       always an earlier entry
//   02-03  file identifier       04-05  body offset       06-07  body size
//   08  record length (record EFs and key files), DF name length (DFs)
//   09  short EF identifier (1..30, 0 none)
//   0A  access condition to read   0B  access condition to update
//   0C-0F  reserved
//
// A DF's body is its name (up to 16 bytes). A record EF's body holds its
// records one after the other. A key file's records are 24 bytes each:
//   00  key number (0..31)
//   01  use: 00h empty record, 01h external authentication key,
//       02h internal authentication key, 03h PIN
//   02  tries allowed (0: unlimited, no counter)   03  tries left
//   04  length of the value (DES key 8, two-key triple DES 16, PIN 1..16)
//   05-07  reserved   08-17  the value
// A command's key or PIN is looked for in the key file of the current DF,
// then in those of the DFs above it up to the MF.
//
// Access conditions: 00h always, FFh never, 40h+n after external
// authentication with key n, 80h+n after PIN n was verified; key and PIN are
// found from the file's DF as above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorlix {

namespace cos {

inline constexpr uint8_t kFormat = 0x01;
inline constexpr size_t kHeaderSize = 0x20, kEntrySize = 16, kMaxEntries = 64;
inline constexpr size_t kMaxHistorical = 15, kMaxDfName = 16;
inline constexpr size_t kKeyRecordSize = 24, kMaxKeyValue = 16;
inline constexpr uint8_t kProtocolT0 = 0x01, kProtocolT1 = 0x02;
inline constexpr uint16_t kMfId = 0x3F00;

enum class FileKind : uint8_t { Free = 0x00, Df = 0x38, Transparent = 0x01, LinearFixed = 0x02, KeyFile = 0x0A };
enum class KeyUse : uint8_t { Empty = 0x00, External = 0x01, Internal = 0x02, Pin = 0x03 };

inline constexpr uint8_t kAlways = 0x00, kNever = 0xFF;
inline constexpr uint8_t afterKey(uint8_t number) { return static_cast<uint8_t>(0x40 | (number & 0x1F)); }
inline constexpr uint8_t afterPin(uint8_t number) { return static_cast<uint8_t>(0x80 | (number & 0x1F)); }

} // namespace cos

// One well-formed entry of the file table.
struct CosFile {
    int entry = 0;
    cos::FileKind kind = cos::FileKind::Free;
    int parent = -1; // -1 for the MF
    uint16_t id = 0;
    size_t body = 0, size = 0;
    uint8_t recordLength = 0; // the name's length for a DF
    uint8_t sfi = 0;
    uint8_t readAccess = cos::kNever, updateAccess = cos::kNever;

    bool isDf() const { return kind == cos::FileKind::Df; }
    size_t records() const { return recordLength ? size / recordLength : 0; }
};

// One record of a key file that holds a key or a PIN.
struct CosKey {
    size_t offset = 0; // of the record in memory
    int df = 0;        // entry of the DF whose key file holds it
    uint8_t number = 0;
    cos::KeyUse use = cos::KeyUse::Empty;
    uint8_t triesAllowed = 0, triesLeft = 0;
    std::vector<uint8_t> value;

    bool counted() const { return triesAllowed != 0; }
    bool blocked() const { return counted() && triesLeft == 0; }
    static constexpr size_t kTriesLeftAt = 3; // within the record
};

// Reads the layout above from a card's memory. Every entry is checked
// against the memory's size, so a damaged image hides files but never reads
// outside the card.
class CosLayout {
public:
    explicit CosLayout(const std::vector<uint8_t> &memory) : m_memory(memory) {}

    bool recognised() const;
    uint8_t protocols() const;
    uint8_t ta1() const;
    std::vector<uint8_t> historicalBytes() const;

    int entries() const;
    std::optional<CosFile> file(int entry) const;
    std::optional<CosFile> mf() const { return file(0); }
    std::vector<CosFile> children(int df) const;
    std::optional<CosFile> childWithId(int df, uint16_t id) const;
    std::optional<CosFile> childWithSfi(int df, uint8_t sfi) const;
    // The first DF, in table order, whose name begins with `name`.
    std::optional<CosFile> dfNamed(const std::vector<uint8_t> &name) const;
    std::vector<uint8_t> dfName(const CosFile &df) const;
    // True when `df` is `ancestor` or lies below it.
    bool isWithin(int df, int ancestor) const;

    // The keys and PINs of a key file, and of all a DF's own key files.
    std::vector<CosKey> keysIn(const CosFile &keyFile) const;
    std::vector<CosKey> keysOf(int df) const;
    // A key or PIN found from `df` upwards, as commands find them.
    std::optional<CosKey> findKey(int df, cos::KeyUse use, uint8_t number) const;

private:
    const uint8_t *entryBytes(int entry) const;
    uint16_t word(size_t offset) const { return static_cast<uint16_t>(m_memory[offset] << 8 | m_memory[offset + 1]); }

    const std::vector<uint8_t> &m_memory;
};

} // namespace vorlix
