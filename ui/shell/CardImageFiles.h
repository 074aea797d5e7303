// Card images on the panels: what a memory card's panel offers to save and
// load, the file dialog that asks for the file (replaceable, so that tests
// answer it), and the save and the load themselves, done alike for every
// panel on the memories it names in CardMemories().
//
// Saving writes the known bytes as they are and marks the others as the
// format does; loading takes a whole file or nothing, puts its known bytes
// into the memory as the operator's changes and never writes the card.
#pragma once

#include "cardfiles/CardImage.h"
#include "cardfiles/ImageError.h"
#include "cardfiles/ImageFormats.h"
#include "ui/shell/CCardMemory.h"
#include "ui/shell/Messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CCardPanel;
class QWidget;

// One memory a panel saves and loads as a card image.
struct ImageOffer {
    std::string memory;                           // its key in CardMemories()
    cardfiles::CardKind kind = cardfiles::CardKind::Raw;
    std::vector<cardfiles::ImageFormat> formats;  // the first is the one proposed
    // The bytes of a whole image of the card when the memory holds only the
    // first of them (an SRIX4K's system block follows its 128 blocks); 0:
    // the memory's size.
    std::size_t imageSize = 0;
    // ISO 15693: the bytes of a block, and whether the memory takes the
    // block count of a loaded image (a label whose size the panel learns
    // from the card).
    std::size_t blockSize = 0;
    bool takesImageBlocks = false;
    // The memory's name in the file dialog when a panel offers several.
    std::optional<MsgId> zone;
    // Bytes a load leaves as they are: what the card never gives, so that an
    // image's bytes there are not the card's (the AT88RF020's password page,
    // which a saved raw image holds as zeros).
    std::vector<CCardMemory::Range> notLoaded;
};

// An offer of the memory under this key as images of the kind, in these formats.
inline ImageOffer ImageOfferOf(std::string memory, cardfiles::CardKind kind, std::vector<cardfiles::ImageFormat> formats) {
    ImageOffer offer;
    offer.memory = std::move(memory);
    offer.kind = kind;
    offer.formats = std::move(formats);
    return offer;
}

// What the operator chose in the file dialog: the file, and the offer and
// format of the filter chosen (a load's format is found from the content).
struct ImageFileChoice {
    QString path;
    std::size_t offer = 0;
    std::optional<cardfiles::ImageFormat> format;
};

// One filter of the file dialog: its text and what it stands for.
struct ImageFileFilter {
    QString text;
    std::size_t offer = 0;
    std::optional<cardfiles::ImageFormat> format; // none: any format of the offer
};

// Asks for a file to save (the dialog confirms replacing one) or to load;
// nothing when the operator cancelled.
using ImageFileChooser = std::function<std::optional<ImageFileChoice>(
    QWidget *parent, bool save, const QString &caption, const std::vector<ImageFileFilter> &filters)>;
// Installs a chooser (tests); an empty one restores the file dialog.
void SetImageFileChooser(ImageFileChooser chooser);

// The filters the dialog offers for the panel's offers.
std::vector<ImageFileFilter> ImageFileFilters(uint32_t language, const std::vector<ImageOffer> &offers, bool save);

// The error in the language, from its fields.
QString ImageErrorText(uint32_t language, const cardfiles::ImageError &error);

// The memory as an image of the offer (known bytes, the rest unknown).
cardfiles::CardImage ImageOfMemory(const ImageOffer &offer, const CCardMemory &memory);
// Whether the image fits the offer's memory; the error names what does not.
cardfiles::ImageError ImageFitsMemory(const ImageOffer &offer, const cardfiles::CardImage &image,
                                      const CCardMemory &memory);
// Puts the image's known bytes into the memory as changes, those that
// differ from what it knew and lie outside the offer's notLoaded; returns
// how many bytes changed.
std::size_t PutImageIntoMemory(const ImageOffer &offer, const cardfiles::CardImage &image, CCardMemory &memory);

// The panel's entries: ask for a file and save or load it.
void SaveCardImage(CCardPanel &panel);
void LoadCardImage(CCardPanel &panel);
// The same on a given file (what the entries do once the dialog answered).
bool SaveCardImageTo(CCardPanel &panel, const ImageFileChoice &choice);
bool LoadCardImageFrom(CCardPanel &panel, const ImageFileChoice &choice);
