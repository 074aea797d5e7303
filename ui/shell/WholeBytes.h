// Fields that hold bytes take two digits per byte. An odd digit count is
// refused before anything is sent, rather than read with its last digit as
// a byte of its own ("ABC" is not AB 0C): a half-typed password or code
// would otherwise reach the card and spend one of its attempts.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CHexEdit;
class CCardPanel;

// True when the text is an even number of characters (empty included).
bool HoldsWholeBytes(const QString &hexText);
// The field's bytes; nullopt, after an error box that says the last byte is
// only half typed, when its digit count is odd.
// The panel reports the refusal in its language.
std::optional<QByteArray> WholeFieldBytes(CCardPanel *panel, const CHexEdit *field);
// The same error box, for callers that check several fields first.
void ReportHalfByte(CCardPanel *panel);
