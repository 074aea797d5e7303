/*
 * Saves and loads card images for a card panel, on the memories its CardMemories() names and its
 * ImageOffers() describes. ImageFileFilters turns the offers into dialog filters, each carrying
 * the index of its offer; Ask shows them through the installed chooser or the Qt file dialog, and
 * the chosen index is looked up again in ImageOffers(), so the panel must return the same offers
 * in the same order between the two calls. Saving goes memory to ImageOfMemory to DescribeImage to
 * cardfiles::saveImage to the file; loading goes from a size-capped read through
 * cardfiles::loadImage and ImageFitsMemory before PutImageIntoMemory and TakeImage change
 * anything, so a rejected file leaves the memory as it was.
 */
#include "ui/shell/CardImageFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Host.h"
#include "platform/RegularFile.h"
#include "ui/shell/CCardMemory.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/ShellContext.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

using cardfiles::CardImage;
using cardfiles::CardKind;
using cardfiles::ImageError;
using cardfiles::ImageFormat;
using cardfiles::ImageProblem;

namespace {

// A function-local static, empty until SetImageFileChooser installs one; while it is empty Ask
// falls back to AskWithFileDialog.
ImageFileChooser &InstalledChooser() {
    static ImageFileChooser chooser;
    return chooser;
}

// The file dialog: Qt's own asks before a file is replaced.
std::optional<ImageFileChoice> AskWithFileDialog(QWidget *parent, bool save, const QString &caption,
                                                 const std::vector<ImageFileFilter> &filters) {
    QStringList texts;
    for (const ImageFileFilter &f : filters) texts << f.text;
    // The first filter is preselected. If the dialog hands back a filter text not in the list,
    // indexOf gives -1 and the max turns it into 0; the min keeps the index in range. Ask never
    // calls this with an empty list, which the size() - 1 relies on.
    QString selected = texts.value(0);
    const QString path = save ? QFileDialog::getSaveFileName(parent, caption, QString(), texts.join(";;"), &selected)
                              : QFileDialog::getOpenFileName(parent, caption, QString(), texts.join(";;"), &selected);
    if (path.isEmpty()) return std::nullopt;
    const auto index = static_cast<std::size_t>(std::max<qsizetype>(0, texts.indexOf(selected)));
    const ImageFileFilter &chosen = filters.at(std::min(index, filters.size() - 1));
    return ImageFileChoice{path, chosen.offer, chosen.format};
}

QString Patterns(ImageFormat format) {
    switch (format) {
    case ImageFormat::Raw: return QStringLiteral("*.bin *.mfd *.dump");
    case ImageFormat::Eml: return QStringLiteral("*.eml");
    case ImageFormat::Mct: return QStringLiteral("*.mct");
    case ImageFormat::Json: return QStringLiteral("*.json");
    }
    // Reached only for a value outside the listed formats.
    return QStringLiteral("*");
}

// The format's first pattern with its leading '*' dropped.
QString Extension(ImageFormat format) { return Patterns(format).section(' ', 0, 0).mid(1); }

MsgId FormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Raw: return MsgId::ImageFilterRaw;
    case ImageFormat::Eml: return MsgId::ImageFilterEml;
    case ImageFormat::Mct: return MsgId::ImageFilterMct;
    case ImageFormat::Json: return MsgId::ImageFilterJson;
    }
    return MsgId::ImageFilterRaw;
}

QString N(std::size_t value) { return QString::number(value); }
QString Text(const std::string &text) { return QString::fromStdString(text); }

// The card kinds an error names, in the current language where they are words.
QString KindWords(uint32_t language, const std::string &kind) {
    // Only the raw kind's name is replaced by words in the language; every other kind is shown as
    // cardfiles spells it.
    if (kind == cardfiles::kindName(CardKind::Raw)) return MessageString(language, MsgId::MemoryCardKind);
    return Text(kind);
}

// " (detail)" after a reason, when the error has one.
QString InParentheses(const std::string &detail) {
    return detail.empty() ? QString() : QStringLiteral(" (%1)").arg(Text(detail));
}

// An offer's imageSize wins; otherwise a block size rounds the memory down to whole blocks (1030
// bytes in blocks of 4 gives 1028); otherwise the whole memory.
std::size_t ImageBytesOf(const ImageOffer &offer, const CCardMemory &memory) {
    if (offer.imageSize) return offer.imageSize;
    if (offer.blockSize) return memory.size() / offer.blockSize * offer.blockSize;
    return memory.size();
}

// The offer the operator chose and the memory it names; nothing when the
// panel has no such offer or memory.
struct OfferedMemory {
    ImageOffer offer;
    CCardMemory *memory = nullptr;
};

// Returns nothing when the index is past the offers or when no named memory with a non-null
// pointer carries the offer's key; the first such match is used.
std::optional<OfferedMemory> OfferedMemoryOf(CCardPanel &panel, std::size_t index) {
    const std::vector<ImageOffer> offers = panel.ImageOffers();
    if (index >= offers.size()) return std::nullopt;
    for (const NamedCardMemory &named : panel.CardMemories())
        if (named.name == offers[index].memory && named.memory) return OfferedMemory{offers[index], named.memory};
    return std::nullopt;
}

// The most blocks an ISO 15693 label addresses.
constexpr std::size_t kMaxLabelBlocks = 256;

} // namespace

void SetImageFileChooser(ImageFileChooser chooser) { InstalledChooser() = std::move(chooser); }

std::vector<ImageFileFilter> ImageFileFilters(uint32_t language, const std::vector<ImageOffer> &offers, bool save) {
    const auto Msg = [language](MsgId id) { return MessageString(language, id); };
    std::vector<ImageFileFilter> filters;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const ImageOffer &offer = offers[i];
        // With several offers the zone name prefixes each filter so the operator can tell the
        // memories apart.
        const QString zone = offer.zone ? Msg(*offer.zone) + QStringLiteral(": ") : QString();
        if (!save && offer.formats.size() > 1) {
            QStringList all;
            for (ImageFormat format : offer.formats) all << Patterns(format);
            filters.push_back({zone + QStringLiteral("%1 (%2)").arg(Msg(MsgId::ImageFilterAll), all.join(' ')), i,
                               std::nullopt});
        }
        for (ImageFormat format : offer.formats)
            filters.push_back({zone + QStringLiteral("%1 (%2)").arg(Msg(FormatName(format)), Patterns(format)), i, format});
    }
    if (!save && !offers.empty())
        filters.push_back({QStringLiteral("%1 (*)").arg(Msg(MsgId::ImageFilterAnyFile)), 0, std::nullopt});
    return filters;
}

// Each problem picks the fields its message needs; None gives an empty text.
QString ImageErrorText(uint32_t language, const ImageError &e) {
    const auto Msg = [language](MsgId id) { return MessageString(language, id); };
    switch (e.problem) {
    case ImageProblem::None: return QString();
    case ImageProblem::TooLarge: return Msg(MsgId::ImageTooLarge).arg(N(e.found), N(e.expected));
    case ImageProblem::Empty: return Msg(MsgId::ImageEmpty);
    case ImageProblem::RawSize: return Msg(MsgId::ImageRawSize).arg(KindWords(language, e.detail), Text(e.subject), N(e.found));
    case ImageProblem::NoKind: return Msg(MsgId::ImageNoKind);
    case ImageProblem::WrongKind: return Msg(MsgId::ImageWrongKind).arg(KindWords(language, e.detail), KindWords(language, e.subject));
    case ImageProblem::NotText: return Msg(MsgId::ImageNotText).arg(N(e.offset));
    case ImageProblem::LineLength: return Msg(MsgId::ImageLineLength).arg(N(e.line), N(e.expected), N(e.found));
    case ImageProblem::LineDigits:
        return Msg(MsgId::ImageLineDigits).arg(N(e.line), N(e.column), InParentheses(e.detail));
    case ImageProblem::LineCount: return Msg(MsgId::ImageLineCount).arg(N(e.found), Text(e.subject));
    case ImageProblem::SectorHeader: return Msg(MsgId::ImageSectorHeader).arg(N(e.line));
    case ImageProblem::SectorNumber:
        // expected holds a count, so the highest allowed number is expected - 1 (16 sectors allow
        // 0 to 15), and 0 when the count is 0.
        return Msg(MsgId::ImageSectorNumber).arg(N(e.line), N(e.found), N(e.expected ? e.expected - 1 : 0));
    case ImageProblem::SectorRepeated: return Msg(MsgId::ImageSectorRepeated).arg(N(e.line), N(e.found));
    case ImageProblem::SectorBlocks: return Msg(MsgId::ImageSectorBlocks).arg(N(e.line), N(e.found), N(e.expected));
    case ImageProblem::BlockOutsideSector: return Msg(MsgId::ImageBlockOutsideSector).arg(N(e.line));
    case ImageProblem::JsonSyntax: return Msg(MsgId::ImageJsonSyntax).arg(N(e.offset), Text(e.detail));
    case ImageProblem::JsonMember: return Msg(MsgId::ImageJsonMember).arg(Text(e.subject));
    case ImageProblem::JsonType: return Msg(MsgId::ImageJsonType).arg(Text(e.subject), Text(e.detail));
    case ImageProblem::JsonFileType: return Msg(MsgId::ImageJsonFileType).arg(Text(e.detail));
    case ImageProblem::JsonTwice: return Msg(MsgId::ImageJsonTwice).arg(Text(e.subject));
    case ImageProblem::JsonDepth: return Msg(MsgId::ImageJsonDepth).arg(N(e.expected));
    case ImageProblem::FormatKind: return Msg(MsgId::ImageFormatKind).arg(Text(e.subject), KindWords(language, e.detail));
    case ImageProblem::BlockNumber:
        return Msg(MsgId::ImageBlockNumber).arg(Text(e.subject), N(e.expected ? e.expected - 1 : 0));
    case ImageProblem::BlockValue: return Msg(MsgId::ImageBlockValue).arg(N(e.block), N(e.expected), Text(e.detail));
    case ImageProblem::Geometry: return Msg(MsgId::ImageGeometry).arg(Text(e.subject), InParentheses(e.detail));
    case ImageProblem::KeyFileLine:
        return Msg(MsgId::ImageKeyFileLine)
            .arg(N(e.line), e.detail.empty() ? QString() : Msg(MsgId::ImageFoundSuffix).arg(Text(e.detail)));
    case ImageProblem::KeyListSize: return Msg(MsgId::ImageKeyListSize).arg(N(e.found));
    case ImageProblem::CardSize: return Msg(MsgId::ImageCardSize).arg(N(e.found), N(e.expected));
    }
    // Reached only for a problem value outside the switch; the cardfiles English text stands in.
    return Text(cardfiles::englishText(e));
}

// Bytes and known flags are sized to the image, and only bytes the memory knows are copied, so
// when imageSize exceeds the memory (a trailing system block) the rest stays zero and unknown.
CardImage ImageOfMemory(const ImageOffer &offer, const CCardMemory &memory) {
    CardImage image;
    image.kind = offer.kind;
    const std::size_t size = ImageBytesOf(offer, memory);
    image.bytes.assign(size, 0);
    image.known.assign(size, false);
    for (std::size_t i = 0; i < size && i < memory.size(); ++i)
        if (memory.known(i)) image.set(i, &memory.image()[i], 1);
    // blockSize must be set before locked is sized, since blockCount() is taken from it; every
    // block starts unlocked.
    if (offer.kind == CardKind::Iso15693) {
        image.blockSize = offer.blockSize;
        image.locked.assign(image.blockCount(), false);
    }
    return image;
}

// The error is prepared as CardSize with found and expected filled in and returned for every
// misfit; a default ImageError means the image fits, and callers test it as a condition.
ImageError ImageFitsMemory(const ImageOffer &offer, const CardImage &image, const CCardMemory &memory) {
    ImageError error{ImageProblem::CardSize};
    error.found = image.bytes.size();
    error.expected = ImageBytesOf(offer, memory);
    // A label panel takes 1 to 256 whole blocks of its own block size: 28 bytes in blocks of 4 is
    // 7 blocks and fits, 30 bytes does not.
    if (offer.kind == CardKind::Iso15693 && offer.takesImageBlocks) {
        // A label of any size, in blocks of the panel's size.
        if (image.blockSize == offer.blockSize && image.blockCount() >= 1 && image.blockCount() <= kMaxLabelBlocks &&
            image.bytes.size() == image.blockCount() * image.blockSize)
            return {};
        return error;
    }
    // Any other ISO 15693 image must share the panel's block size, then every image must have
    // exactly ImageBytesOf bytes.
    if (offer.kind == CardKind::Iso15693 && image.blockSize != offer.blockSize) return error;
    if (image.bytes.size() != error.expected) return error;
    return {};
}

std::size_t PutImageIntoMemory(const ImageOffer &offer, const CardImage &image, CCardMemory &memory) {
    // A label memory is first reset to the image's size, so the memory takes the block count of
    // the image.
    if (offer.takesImageBlocks && memory.size() != image.bytes.size()) memory.reset(image.bytes.size());
    std::size_t changed = 0;
    // Comparison stops at the shorter of image and memory.
    const std::size_t end = std::min(image.bytes.size(), memory.size());
    std::size_t i = 0;
    while (i < end) {
        // A byte counts as a change only when the image knows it, it lies outside every notLoaded
        // range, and the memory either does not know it or holds a different value.
        auto differs = [&](std::size_t k) {
            for (const CCardMemory::Range &r : offer.notLoaded)
                if (k >= r.offset && k < r.offset + r.length) return false;
            return image.known[k] && (!memory.known(k) || memory.byte(k) != image.bytes[k]);
        };
        if (!differs(i)) {
            ++i;
            continue;
        }
        // Each run of consecutive changed bytes goes to the memory in one edit: if bytes 4 to 6
        // differ and 3 and 7 do not, edit(4, ..., 3) is called and 3 is added to the count.
        std::size_t run = i;
        while (run < end && differs(run)) ++run;
        memory.edit(i, image.bytes.data() + i, run - i);
        changed += run - i;
        i = run;
    }
    return changed;
}

bool SaveCardImageTo(CCardPanel &panel, const ImageFileChoice &choice) {
    CShellContext &context = panel.Context();
    const std::optional<OfferedMemory> offered = OfferedMemoryOf(panel, choice.offer);
    // An offer or memory that is gone ends the save silently with false.
    if (!offered) return false;
    const ImageOffer &offer = offered->offer;
    const CCardMemory *memory = offered->memory;
    context.ClearHint();
    CardImage image = ImageOfMemory(offer, *memory);
    // The panel sees the image before it is written and may add to it for the file.
    panel.DescribeImage(offer, image);
    // The filter's format; else the one the name says, when the card has it.
    ImageFormat format = offer.formats.empty() ? ImageFormat::Raw : offer.formats.front();
    const std::optional<ImageFormat> named = cardfiles::formatForName(choice.path.toStdString());
    auto hasFormat = [&offer](ImageFormat f) {
        return std::find(offer.formats.begin(), offer.formats.end(), f) != offer.formats.end();
    };
    if (choice.format && hasFormat(*choice.format)) format = *choice.format;
    else if (named && hasFormat(*named)) format = *named;
    QString path = choice.path;
    // Only a name with no suffix gets the format's extension; a name with any suffix is written as
    // typed, whatever the format.
    if (QFileInfo(path).suffix().isEmpty()) {
        // The dialog asked about the name as typed, not about this one.
        path += QLatin1Char('.') + Extension(format);
        // The extended name may hit an existing file the dialog never asked about, so the operator
        // is asked here; any answer but yes ends the save with false.
        if (QFileInfo::exists(path) &&
            platform::MessageBox(&panel, context.Msg(MsgId::ImageReplaceQuestion).arg(QDir::toNativeSeparators(path)),
                                 context.Msg(MsgId::SaveCardData).remove(QStringLiteral("...")),
                                 platform::MB_YESNO | platform::MB_ICONWARNING) != platform::IDYES)
            return false;
    }
    const std::string content = cardfiles::saveImage(image, format);
    // A failed write is reported as refused input naming the path, and the save returns false.
    if (!platform::WriteFileAtomically(path, QByteArray::fromStdString(content))) {
        context.ReportRefusedInput(&panel, context.Msg(MsgId::ImageFileNotWritten).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    context.ReportStatusText(context.Msg(MsgId::ImageSaved).arg(QDir::toNativeSeparators(path)));
    return true;
}

bool LoadCardImageFrom(CCardPanel &panel, const ImageFileChoice &choice) {
    CShellContext &context = panel.Context();
    const std::optional<OfferedMemory> offered = OfferedMemoryOf(panel, choice.offer);
    if (!offered) return false;
    const ImageOffer &offer = offered->offer;
    CCardMemory *memory = offered->memory;
    context.ClearHint();
    const QString shown = QDir::toNativeSeparators(choice.path);
    const QString name = QFileInfo(choice.path).fileName();
    // Every rejection of the content is shown with the file's name and the error text in the
    // current language, and makes the load return false.
    auto refuse = [&](const ImageError &error) {
        context.ReportRefusedInput(&panel, context.Msg(MsgId::ImageRefused).arg(name, ImageErrorText(context.Language(), error)));
        return false;
    };
    // Never read more than an image can hold, whatever lies there.
    const platform::RegularFileRead file = platform::ReadRegularFileUpTo(choice.path, cardfiles::kMaxImageFile);
    // A file past kMaxImageFile is refused with its size and the limit; any other failed read is
    // reported as a file that could not be read.
    if (file.status == platform::RegularFileRead::TooLarge) {
        ImageError tooLarge{ImageProblem::TooLarge};
        tooLarge.expected = cardfiles::kMaxImageFile;
        tooLarge.found = file.size;
        return refuse(tooLarge);
    }
    if (file.status != platform::RegularFileRead::Read) {
        context.ReportRefusedInput(&panel, context.Msg(MsgId::ImageFileNotRead).arg(shown));
        return false;
    }
    const cardfiles::LoadedImage loaded =
        cardfiles::loadImage(std::string_view(file.data.constData(), static_cast<std::size_t>(file.data.size())),
                             name.toStdString(), offer.kind);
    // A result with neither an error nor an image is refused as empty.
    if (loaded.error || !loaded.image) return refuse(loaded.error ? loaded.error : ImageError{ImageProblem::Empty});
    // The fit check runs before anything is changed, so a misfitting image leaves the memory
    // untouched.
    if (const ImageError misfit = ImageFitsMemory(offer, *loaded.image, *memory)) return refuse(misfit);
    const std::size_t changed = PutImageIntoMemory(offer, *loaded.image, *memory);
    panel.TakeImage(offer, *loaded.image);
    // The status line gives the file name and how many bytes changed, which is 0 when the image
    // matched the memory.
    context.ReportStatusText(context.Msg(MsgId::ImageLoaded).arg(name).arg(changed));
    return true;
}

namespace {

// Filters are built from the panel's current offers; with none there is nothing to ask. The
// caption is the menu text without its trailing "...".
std::optional<ImageFileChoice> Ask(CCardPanel &panel, bool save) {
    CShellContext &context = panel.Context();
    const std::vector<ImageFileFilter> filters = ImageFileFilters(context.Language(), panel.ImageOffers(), save);
    if (filters.empty()) return std::nullopt;
    QString caption = context.Msg(save ? MsgId::SaveCardData : MsgId::LoadCardData);
    caption.remove(QStringLiteral("..."));
    const ImageFileChooser &chooser = InstalledChooser();
    return chooser ? chooser(&panel, save, caption, filters) : AskWithFileDialog(&panel, save, caption, filters);
}

} // namespace

void SaveCardImage(CCardPanel &panel) {
    // The bool is dropped: a cancelled dialog does nothing, and SaveCardImageTo reports its own
    // failures.
    if (const std::optional<ImageFileChoice> choice = Ask(panel, true)) SaveCardImageTo(panel, *choice);
}

void LoadCardImage(CCardPanel &panel) {
    // As for saving: a cancel does nothing, and LoadCardImageFrom reports every rejected file.
    if (const std::optional<ImageFileChoice> choice = Ask(panel, false)) LoadCardImageFrom(panel, *choice);
}
