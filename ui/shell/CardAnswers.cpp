/*
 * Splits a card's answer into data and status bytes and turns the status into a verdict, words in
 * the operator's language, or the GET RESPONSE command it calls for. Split decides the framing
 * once and records it in Answer.desfireNative and Answer.desfire; VerdictOf, Meaning, StatusText
 * and GetResponseFor all read those two flags rather than looking at the command again. The status
 * words come from two ordered tables, searched first match wins, so a specific entry must stand
 * before the masked entry that would also match it.
 */
#include "ui/shell/CardAnswers.h"

#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"

namespace card_answers {

namespace {

constexpr unsigned char kDesfireWrapClass = 0x90;
constexpr unsigned char kDesfireWrapStatus = 0x91;
constexpr unsigned char kDesfireOk = 0x00;
constexpr unsigned char kDesfireAdditionalFrame = 0xAF;
constexpr unsigned char kMoreData = 0x61;
constexpr unsigned char kFirstErrorClass = 0x64;
constexpr unsigned char kLastErrorClass = 0x6F;

// The mask lets one entry stand for a whole family: 63C2 & FFF0 is 63C0, so "verification failed"
// matches before the broader 6300 entry further down.
struct StatusMeaning {
    int status; // SW1 SW2, or the DESFire status byte
    int mask;   // the bits of status that must match (SW1 alone for 61xx, 63Cx, 6Cxx)
    const char *zh;
    const char *en;
};

// ISO 7816-4 status words, the most specific first.
constexpr StatusMeaning kIsoWords[] = {
    {0x9000, 0xFFFF, "正常结束", "normal processing"},
    {0x6100, 0xFF00, "还有响应数据, 可用GET RESPONSE取回", "more response data, to be fetched by GET RESPONSE"},
    {0x6281, 0xFFFF, "警告: 返回的数据可能有误", "warning: part of the returned data may be corrupted"},
    {0x6282, 0xFFFF, "警告: 未读到所需长度就已到文件末尾", "warning: end of file reached before reading all bytes"},
    {0x6283, 0xFFFF, "警告: 选择的文件已失效", "warning: selected file invalidated"},
    {0x6284, 0xFFFF, "警告: 文件控制信息格式不符", "warning: file control information not formatted as expected"},
    {0x6200, 0xFF00, "警告: 非易失存储器未改变", "warning: non-volatile memory unchanged"},
    {0x63C0, 0xFFF0, "校验失败, 低4位为剩余尝试次数", "verification failed; the low digit counts the tries left"},
    {0x6300, 0xFF00, "警告: 非易失存储器已改变 (如校验失败)", "warning: non-volatile memory changed (verification failed)"},
    {0x6400, 0xFF00, "执行出错, 存储器未改变", "execution error, memory unchanged"},
    {0x6581, 0xFFFF, "存储器故障", "memory failure"},
    {0x6500, 0xFF00, "执行出错, 存储器已改变", "execution error, memory changed"},
    {0x6700, 0xFF00, "长度错误", "wrong length"},
    {0x6881, 0xFFFF, "不支持逻辑通道", "logical channel not supported"},
    {0x6882, 0xFFFF, "不支持安全报文", "secure messaging not supported"},
    {0x6800, 0xFF00, "不支持CLA中的功能", "functions in CLA not supported"},
    {0x6981, 0xFFFF, "命令与文件结构不符", "command incompatible with the file structure"},
    {0x6982, 0xFFFF, "安全状态不满足", "security status not satisfied"},
    {0x6983, 0xFFFF, "认证方法已锁定", "authentication method blocked"},
    {0x6984, 0xFFFF, "引用的数据已失效", "referenced data invalidated"},
    {0x6985, 0xFFFF, "使用条件不满足", "conditions of use not satisfied"},
    {0x6986, 0xFFFF, "命令不允许 (没有当前EF)", "command not allowed (no current EF)"},
    {0x6987, 0xFFFF, "缺少安全报文数据对象", "expected secure messaging data objects missing"},
    {0x6988, 0xFFFF, "安全报文数据对象不正确", "incorrect secure messaging data objects"},
    {0x6900, 0xFF00, "命令不允许", "command not allowed"},
    {0x6A80, 0xFFFF, "数据域参数不正确", "incorrect parameters in the data field"},
    {0x6A81, 0xFFFF, "不支持该功能", "function not supported"},
    {0x6A82, 0xFFFF, "未找到文件或应用", "file or application not found"},
    {0x6A83, 0xFFFF, "未找到记录", "record not found"},
    {0x6A84, 0xFFFF, "文件存储空间不足", "not enough memory space in the file"},
    {0x6A85, 0xFFFF, "Lc与TLV结构不符", "Lc inconsistent with the TLV structure"},
    {0x6A86, 0xFFFF, "参数P1 P2不正确", "incorrect parameters P1 P2"},
    {0x6A87, 0xFFFF, "Lc与P1 P2不符", "Lc inconsistent with P1 P2"},
    {0x6A88, 0xFFFF, "未找到引用的数据", "referenced data not found"},
    {0x6A00, 0xFF00, "参数P1 P2错误", "wrong parameters P1 P2"},
    {0x6B00, 0xFF00, "参数P1 P2错误", "wrong parameters P1 P2"},
    {0x6C00, 0xFF00, "Le长度错误, SW2为正确的长度", "wrong length Le; SW2 gives the exact length"},
    {0x6D00, 0xFF00, "指令码不支持或无效", "instruction code not supported or invalid"},
    {0x6E00, 0xFF00, "不支持该类别 (CLA)", "class not supported"},
    {0x6F00, 0xFF00, "无精确诊断", "no precise diagnosis"},
};

// The DESFire-class card's status bytes.
constexpr StatusMeaning kDesfireWords[] = {
    {0x00, 0xFF, "操作成功", "operation OK"},
    {0x0C, 0xFF, "无改变", "no changes"},
    {0x0E, 0xFF, "存储空间不足", "out of EEPROM memory"},
    {0x1C, 0xFF, "非法命令码", "illegal command code"},
    {0x1E, 0xFF, "数据完整性错误 (CRC或MAC)", "integrity error (CRC or MAC)"},
    {0x40, 0xFF, "无此密钥", "no such key"},
    {0x7E, 0xFF, "命令长度错误", "length error"},
    {0x9D, 0xFF, "无权限", "permission denied"},
    {0x9E, 0xFF, "参数错误", "parameter error"},
    {0xA0, 0xFF, "未找到应用", "application not found"},
    {0xA1, 0xFF, "应用完整性错误", "application integrity error"},
    {0xAE, 0xFF, "认证错误", "authentication error"},
    {0xAF, 0xFF, "还有后续数据帧", "additional frame expected"},
    {0xBE, 0xFF, "越界", "boundary error"},
    {0xC1, 0xFF, "卡完整性错误", "PICC integrity error"},
    {0xCA, 0xFF, "命令被中止", "command aborted"},
    {0xCD, 0xFF, "卡已停用", "PICC disabled"},
    {0xCE, 0xFF, "应用或文件数量已满", "count error"},
    {0xDE, 0xFF, "重复 (应用或文件已存在)", "duplicate error"},
    {0xEE, 0xFF, "存储器错误", "EEPROM error"},
    {0xF0, 0xFF, "未找到文件", "file not found"},
    {0xF1, 0xFF, "文件完整性错误", "file integrity error"},
};

// Walks the table in order and returns the first entry whose masked bits equal its status, or null
// when none does; the tables' order is therefore their priority.
template <size_t N>
const StatusMeaning *Find(const StatusMeaning (&table)[N], int status) {
    for (const StatusMeaning &w : table)
        if ((status & w.mask) == w.status) return &w;
    return nullptr;
}

// Joins the status bytes big-endian into one number: 6A 82 gives 0x6A82. An empty array gives 0.
int StatusValue(const QByteArray &status) {
    int value = 0;
    for (char b : status) value = (value << 8) | static_cast<unsigned char>(b);
    return value;
}

// The DESFire status byte of an answer: the last byte after 91h, or the
// first byte of a native answer.
int DesfireStatus(const Answer &answer) { return static_cast<unsigned char>(answer.status.back()); }

} // namespace

// A command counts as native DESFire only under Desfire framing, when it is not empty and its
// first byte is neither 90h (wrapped) nor 00h (an ISO command). A native answer "AF 01 02" gives
// status AF and data 01 02; a wrapped answer "01 02 91 AF" gives data 01 02 and status 91 AF, with
// desfire set because SW1 is 91h.
Answer Split(const QByteArray &command, const QByteArray &answer, Framing framing) {
    Answer parts;
    const bool native = framing == Framing::Desfire && !command.isEmpty() &&
                        static_cast<unsigned char>(command[0]) != kDesfireWrapClass &&
                        static_cast<unsigned char>(command[0]) != 0x00;
    if (native) {
        parts.desfireNative = parts.desfire = true;
        // An empty native answer keeps both DESFire flags but has no status, so VerdictOf calls it
        // Unknown and Meaning is empty.
        if (answer.isEmpty()) return parts;
        parts.status = answer.left(1);
        parts.data = answer.mid(1);
        return parts;
    }
    // An answer shorter than two bytes cannot hold SW1 SW2, so it is kept whole as data with no
    // status.
    if (answer.size() < 2) {
        parts.data = answer;
        return parts;
    }
    parts.data = answer.left(answer.size() - 2);
    parts.status = answer.right(2);
    parts.desfire = framing == Framing::Desfire && static_cast<unsigned char>(parts.status[0]) == kDesfireWrapStatus;
    return parts;
}

Verdict VerdictOf(const Answer &answer) {
    if (answer.status.isEmpty()) return Verdict::Unknown;
    if (answer.desfire) {
        const int status = DesfireStatus(answer);
        // 0Ch ("no changes") counts as success alongside 00h.
        if (status == kDesfireOk || status == 0x0C) return Verdict::Done;
        if (status == kDesfireAdditionalFrame) return Verdict::MoreData;
        // Only the card's own error codes are refusals; another byte is data
        // this program cannot judge.
        return Find(kDesfireWords, status) ? Verdict::Refused : Verdict::Unknown;
    }
    // ISO path: 9000 is Done, any 61xx asks for more, 62xx and 63xx are warnings, 64xx to 6Fxx are
    // refusals (so 6A82 is Refused), and anything else, such as 9001, is Unknown.
    const int sw1 = static_cast<unsigned char>(answer.status[0]);
    if (sw1 == 0x90 && answer.status[1] == 0) return Verdict::Done;
    if (sw1 == kMoreData) return Verdict::MoreData;
    if (sw1 == 0x62 || sw1 == 0x63) return Verdict::Warning;
    if (sw1 >= kFirstErrorClass && sw1 <= kLastErrorClass) return Verdict::Refused;
    return Verdict::Unknown;
}

// A DESFire status is looked up by its last byte (91 AE gives "authentication error"); an ISO
// status by its two bytes as one number.
QString Meaning(const Answer &answer, uint32_t language) {
    if (answer.status.isEmpty()) return {};
    const StatusMeaning *words = answer.desfire ? Find(kDesfireWords, DesfireStatus(answer))
                                                 : Find(kIsoWords, StatusValue(answer.status));
    if (words == nullptr) return {};
    return Words(language, words->zh, words->en);
}

// With no known meaning only the hex is returned; with no status at all the result is whatever
// BytesToHex gives for empty bytes.
QString StatusText(const Answer &answer, uint32_t language) {
    const QString hex = BytesToHex(answer.status);
    const QString meaning = Meaning(answer, language);
    return meaning.isEmpty() ? hex : hex + QStringLiteral(" (") + meaning + u')';
}

// Only a two-byte ISO status with SW1 61h yields a command; a native DESFire answer, a 91xx status
// or any other status yields an empty array.
QByteArray GetResponseFor(const QByteArray &command, const Answer &answer) {
    if (answer.desfireNative || answer.status.size() != 2 || static_cast<unsigned char>(answer.status[0]) != kMoreData)
        return {};
    // The logical channel bits of the class byte carry over; the rest is the
    // interindustry class.
    QByteArray getResponse(5, '\0');
    // The command is 5 bytes: CLA, INS C0h, P1 and P2 zero, and Le taken as SW2 unchanged. A
    // command with CLA 01h answered 61 10 gives 01 C0 00 00 10.
    getResponse[0] = command.isEmpty() ? char(0) : static_cast<char>(command[0] & 0x03);
    getResponse[1] = static_cast<char>(0xC0);
    getResponse[4] = answer.status[1];
    return getResponse;
}

} // namespace card_answers
