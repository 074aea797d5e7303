// What a card operating system's answer says: the status bytes split off
// the data and explained in words. ISO 7816-4 cards end every answer with
// SW1 SW2; the DESFire-class card answers a native command with its status
// byte first, and a command wrapped in class byte 90h with the data and
// then 91h and its status byte.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace card_answers {

enum class Framing {
    Iso7816,   // data, then SW1 SW2
    Desfire,   // native commands: status byte, then data; CLA 90h: data, then 91h status
};

enum class Verdict {
    Done,     // carried out
    MoreData, // 61xx, or the DESFire card's additional frame (AFh)
    Warning,  // carried out with a warning (62xx, 63xx)
    Refused,  // the card refused the command (64xx to 6Fxx; a DESFire error code)
    Unknown,  // no status, or one this program cannot judge (9xxx but 9000, an unknown DESFire byte)
};

struct Answer {
    QByteArray data;
    QByteArray status; // SW1 SW2, or the DESFire card's one status byte; empty when none
    bool desfireNative = false; // the status byte came first
    bool desfire = false;       // the DESFire-class card's status bytes (a native answer, or 91h xx)
};

Answer Split(const QByteArray &command, const QByteArray &answer, Framing framing);
Verdict VerdictOf(const Answer &answer);
// What the status means, in the language; empty when the status is not one
// this program knows.
QString Meaning(const Answer &answer, uint32_t language);
// The status in hex followed by its meaning: "6A82 (file or application not found)".
QString StatusText(const Answer &answer, uint32_t language);
// The GET RESPONSE command that fetches what a 61xx answer announces.
QByteArray GetResponseFor(const QByteArray &command, const Answer &answer);

} // namespace card_answers
