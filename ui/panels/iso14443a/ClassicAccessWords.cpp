/*
 * Turns the access conditions of a Mifare Classic sector into operator text, each text given in
 * both languages and chosen by Words from the language passed in. Small pieces build on one
 * another: WhoWords names who holds a right, the condition functions fill their templates with
 * those names, and GroupName labels the blocks. SectorAccessWords decodes the three access bytes
 * and joins these pieces into the lines a sector shows.
 */
#include "ui/panels/iso14443a/ClassicAccessWords.h"

#include "ui/shell/Messages.h"

namespace classic_words {

using cardfacts::Who;

namespace {
// Prints the three low bits of the condition, bit 2 first: condition 5 (binary 101) gives "101",
// and any higher bits are ignored.
QString Bits(uint8_t condition) {
    return QStringLiteral("%1%2%3").arg((condition >> 2) & 1).arg((condition >> 1) & 1).arg(condition & 1);
}
} // namespace

QString WhoWords(Who who, uint32_t language) {
    switch (who) {
    case Who::Never: return Words(language, "禁止", "never");
    case Who::KeyA: return Words(language, "A密钥", "key A");
    case Who::KeyB: return Words(language, "B密钥", "key B");
    // Both breaks out of the switch to reach the last return, which also answers any value not
    // listed.
    case Who::Both: break;
    }
    return Words(language, "A或B密钥", "key A or B");
}

QString DataConditionWords(uint8_t condition, uint32_t language) {
    const cardfacts::DataBlockRights r = cardfacts::dataBlockRights(condition);
    // The placeholders are filled in order: read, write, increment, then
    // decrement/transfer/restore.
    return Words(language, "读: %1, 写: %2, 加值: %3, 减值/传送/恢复: %4",
                "read: %1, write: %2, increment: %3, decrement/transfer/restore: %4")
        .arg(WhoWords(r.read, language), WhoWords(r.write, language), WhoWords(r.increment, language),
             WhoWords(r.decrementTransferRestore, language));
}

QString TrailerConditionWords(uint8_t condition, uint32_t language) {
    const cardfacts::TrailerRights r = cardfacts::trailerRights(condition);
    return Words(language, "A密钥 读: %1, 写: %2; 访问位 读: %3, 写: %4; B密钥 读: %5, 写: %6",
                "key A read: %1, write: %2; access bits read: %3, write: %4; key B read: %5, write: %6")
        .arg(WhoWords(r.keyARead, language), WhoWords(r.keyAWrite, language), WhoWords(r.accessBitsRead, language),
             WhoWords(r.accessBitsWrite, language), WhoWords(r.keyBRead, language), WhoWords(r.keyBWrite, language));
}

QString DataConditionChoice(uint8_t condition, uint32_t language) {
    // Two spaces separate the bits from the words, for example "011  read: ...".
    return Bits(condition) + QStringLiteral("  ") + DataConditionWords(condition, language);
}

QString TrailerConditionChoice(uint8_t condition, uint32_t language) {
    return Bits(condition) + QStringLiteral("  ") + TrailerConditionWords(condition, language);
}

// A sector of 4 blocks has a group a data block; one of 16 blocks groups
// its data blocks by five.
QString GroupName(int blocksInSector, int group, uint32_t language) {
    // The trailer is the sector's last block: 3 in a 4-block sector, 15 in a 16-block one.
    const int trailer = blocksInSector - 1;
    if (group >= 3) return Words(language, "控制块 (块 %1)", "trailer (block %1)").arg(trailer);
    // Any sector size other than 4 takes groups of five; group 2 of a 16-block sector gives first
    // 10, last 14, "blocks 10-14".
    const int perGroup = blocksInSector == 4 ? 1 : 5;
    const int first = group * perGroup, last = first + perGroup - 1;
    if (first == last) return Words(language, "块 %1", "block %1").arg(first);
    return Words(language, "块 %1-%2", "blocks %1-%2").arg(first).arg(last);
}

QString InconsistentWords(uint32_t language) {
    return Words(language, "访问位与其反码不符: 卡会把这个扇区永久锁死",
                "the access bits do not match their inverted copies: the card blocks the sector for good");
}

QString KeyBReadableWords(uint32_t language) {
    return Words(language, "B密钥可以读出, 用B密钥认证后的一切访问都会被拒绝",
                "key B can be read: every access after an authentication with key B is refused");
}

QStringList SectorAccessWords(int blocksInSector, const std::array<uint8_t, 3> &accessBytes, uint32_t language) {
    const std::optional<cardfacts::AccessConditions> ac = cardfacts::AccessConditions::decode(accessBytes.data());
    // When decode finds the bits and their inverted copies disagree, this single line replaces
    // every other.
    if (!ac) return {InconsistentWords(language)};
    QStringList lines;
    for (int g = 0; g < 3; ++g)
        lines << GroupName(blocksInSector, g, language) + QStringLiteral(": ") +
                     DataConditionWords(ac->condition(g), language);
    lines << GroupName(blocksInSector, 3, language) + QStringLiteral(": ") +
                 TrailerConditionWords(ac->condition(3), language);
    // The key B note comes last, and only when the trailer lets key B be read.
    if (ac->keyBReadable()) lines << KeyBReadableWords(language);
    return lines;
}

} // namespace classic_words
