// The bench's cards as card images and back: which kind of image each memory
// card type has, its memory as an image (UID, ATQA and SAK, a label's system
// data and locks), and the card an image makes.
#pragma once

#include "cardfiles/CardImage.h"
#include "driver/src/bench/Bench.h"

#include <optional>
#include <string>

namespace vorlix {

// Nothing for a type whose memory no image holds (the smart cards).
std::optional<cardfiles::CardKind> imageKindOf(CardType type);

cardfiles::CardImage imageOfCard(const CardRecord &card);

struct CardFromImage {
    std::optional<CardType> type; // nothing when no card fits
    std::vector<uint8_t> memory; // the image's bytes, a blank card's where it does not know them
    std::vector<uint8_t> uid;    // empty: the image has none, the bench gives a fresh one
    size_t unknownBytes = 0;
    std::string error; // why no card of the bench fits the image (and no type)
};

// The card type is `named` when given (the image must fit it), else the one
// the image's kind and size say.
CardFromImage cardFromImage(const cardfiles::CardImage &image, std::optional<CardType> named);

// The card's memory for the UID: the blank card's, then the image's known bytes.
std::vector<uint8_t> memoryFromImage(const cardfiles::CardImage &image, CardType type, const std::vector<uint8_t> &uid,
                                     size_t &unknownBytes);

} // namespace vorlix
