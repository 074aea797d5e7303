// Which card families a reader model supports, read from its model text.
#pragma once

#include "ui/settings/T135_PortSetIds.h"

#include <QByteArray>

#include <array>

// The fourteen support-card boxes, in id order.
inline constexpr int kFirstSupportCardId = ids::port_set::kFirstSupportCard;
using ids::port_set::kSupportCardCount;

using SupportCardFlags = std::array<bool, kSupportCardCount>;

// The sixth character of the model text names the reader's family; a text
// shorter than six characters (up to its first zero byte) names none.
SupportCardFlags SupportedCards(const QByteArray &modelText);
