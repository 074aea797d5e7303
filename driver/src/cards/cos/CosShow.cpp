#include "driver/src/cards/cos/CosShow.h"

#include "driver/src/cards/MemoryDump.h"
#include "driver/src/cards/cos/CosLayout.h"
#include "driver/src/common/Hex.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>

namespace vorlix {

using namespace cos;

namespace {

std::string hex2(uint16_t value) {
    std::ostringstream text;
    text << std::hex << std::uppercase << std::setfill('0') << std::setw(4) << value;
    return text.str();
}

// Key and PIN numbers as commands name them in P2.
std::string number(uint8_t value) {
    value &= 0x1F;
    return toHex(&value, 1);
}

// A DF name in hex, and as text too when it is printable.
std::string nameText(const std::vector<uint8_t> &name) {
    auto printableChar = [](uint8_t c) { return c >= 0x20 && c < 0x7F; };
    bool printable = !name.empty() && std::all_of(name.begin(), name.end(), printableChar);
    return toHex(name) + (printable ? " \"" + std::string(name.begin(), name.end()) + "\"" : "");
}

std::string accessText(uint8_t access) {
    if (access == kAlways) return "always";
    if (access == kNever) return "never";
    if ((access & 0xE0) == 0x40) return "after key " + number(access);
    if ((access & 0xE0) == 0x80) return "after PIN " + number(access);
    return "never (condition " + toHex(&access, 1) + ")";
}

std::string keyText(const CosKey &key) {
    std::string text;
    switch (key.use) {
    case KeyUse::External: text = "external authentication key "; break;
    case KeyUse::Internal: text = "internal authentication key "; break;
    default: text = "PIN "; break;
    }
    text += number(key.number) + "  ";
    if (key.use != KeyUse::Pin) text += key.value.size() == 8 ? "DES " : "3DES ";
    text += toHex(key.value);
    if (key.counted())
        text += "  tries left " + std::to_string(key.triesLeft) + " of " + std::to_string(key.triesAllowed);
    return text;
}

class TreeShow {
public:
    TreeShow(std::ostream &out, const std::vector<uint8_t> &memory) : m_out(out), m_memory(memory), m_files(memory) {}

    void file(const CosFile &f, int depth) {
        std::string indent(2 + 2 * static_cast<size_t>(depth), ' ');
        if (f.isDf()) {
            std::vector<uint8_t> name = m_files.dfName(f);
            m_out << indent << (f.parent < 0 ? "MF " : "DF ") << hex2(f.id) << "  name " << nameText(name) << "\n";
            for (const CosFile &child : m_files.children(f.entry)) file(child, depth + 1);
            return;
        }
        if (f.kind == FileKind::KeyFile) {
            m_out << indent << "Key file " << hex2(f.id) << ", " << f.records() << " records\n";
            for (const CosKey &key : m_files.keysIn(f)) m_out << indent << "  " << keyText(key) << "\n";
            return;
        }
        m_out << indent << "EF " << hex2(f.id) << "  ";
        if (f.kind == FileKind::Transparent) m_out << "transparent, " << f.size << " bytes";
        else m_out << f.records() << " records of " << int(f.recordLength) << " bytes";
        if (f.sfi) m_out << ", SFI " << int(f.sfi);
        m_out << ", read " << accessText(f.readAccess) << ", update " << accessText(f.updateAccess) << "\n";
        if (f.kind == FileKind::Transparent) {
            std::stringstream rows;
            showRows(rows, m_memory.data() + f.body, f.size);
            for (std::string line; std::getline(rows, line);) m_out << indent << line << "\n";
        } else {
            for (size_t r = 0; r < f.records(); ++r)
                m_out << indent << "  Record " << r + 1 << "  "
                      << toHex(m_memory.data() + f.body + r * f.recordLength, f.recordLength) << "\n";
        }
    }

private:
    std::ostream &m_out;
    const std::vector<uint8_t> &m_memory;
    CosLayout m_files;
};

} // namespace

void showCosFileSystem(std::ostream &out, const std::vector<uint8_t> &memory) {
    CosLayout files(memory);
    if (!files.recognised()) {
        showRows(out, memory.data(), memory.size(), "No file system the card operating system knows:");
        return;
    }
    out << "  Protocols";
    if (files.protocols() & kProtocolT0) out << " T=0";
    if (files.protocols() & kProtocolT1) out << " T=1";
    uint8_t ta1 = files.ta1();
    out << ", TA1 " << toHex(&ta1, 1) << ", historical bytes " << toHex(files.historicalBytes()) << "\n";
    TreeShow(out, memory).file(*files.mf(), 0);
}

} // namespace vorlix
