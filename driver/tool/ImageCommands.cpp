#include "driver/tool/ImageCommands.h"
#include "driver/tool/ToolFiles.h"

#include "cardfiles/ImageFormats.h"
#include "driver/src/cards/CardImages.h"
#include "driver/src/bench/FileProblem.h"
#include "driver/src/cards/BlankCard.h"
#include "driver/src/common/Hex.h"

namespace vorlix {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

struct Outcome {
    int status;
    std::string message;
};

// A card's name as the bench's names go: letters, digits, ".", "_" and "-".
bool validName(const std::string &name) {
    return !name.empty() && name.size() <= 64 && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                                        "0123456789._-") == std::string::npos;
}

Outcome importImage(BenchStore &store, const std::vector<std::string> &args) {
    std::string file = args[1];
    std::optional<std::string> typeName, name, placeWord;
    for (size_t i = 2; i < args.size(); ++i) {
        if ((args[i] == "--type" || args[i] == "--name") && i + 1 < args.size()) {
            (args[i] == "--type" ? typeName : name) = args[i + 1];
            ++i;
        } else if (!placeWord && args[i].rfind("--", 0) != 0) {
            placeWord = args[i];
        } else {
            return {kUsage, "import FILE [--type TYPE] [--name NAME] [PLACE]: \"" + args[i] + "\" is not expected"};
        }
    }
    std::optional<CardType> named;
    if (typeName) {
        named = cardTypeNamed(*typeName);
        if (!named) return {kUsage, "unknown card type \"" + *typeName + "\" (vorlix-bench --help lists them)"};
        if (!imageKindOf(*named)) return {kUsage, *typeName + " is no memory card: no image makes one"};
    }
    Place where = Place::Shelf;
    if (placeWord) {
        std::optional<Place> p = placeNamed(*placeWord);
        if (!p) return {kUsage, "unknown place \"" + *placeWord + "\": field, contact, sam or shelf"};
        where = *p;
    }
    if (name && !validName(*name))
        return {kUsage, "a card's name is 1 to 64 letters, digits, \".\", \"_\" or \"-\""};

    std::string problem;
    std::optional<std::string> content = readRegularFile(file, cardfiles::kMaxImageFile, "a card image", problem);
    if (!content) return {kFailed, problem};
    std::optional<cardfiles::CardKind> kind = named ? imageKindOf(*named) : std::nullopt;
    cardfiles::LoadedImage loaded = cardfiles::loadImage(*content, file, kind);
    if (!loaded.image) {
        std::string why = cardfiles::englishText(loaded.error);
        if (loaded.error.problem == cardfiles::ImageProblem::NoKind) why = "a raw image does not say which card it is: name the type (--type TYPE)";
        return {kFailed, file + " is no card image this tool takes: " + why + "; the bench is left as it was"};
    }
    CardFromImage made = cardFromImage(*loaded.image, named);
    if (!made.type || !made.error.empty()) return {kFailed, file + ": " + made.error + "; the bench is left as it was"};
    const CardTypeInfo &info = cardTypeInfo(*made.type);
    if (!placeFits(where, info.contactless()))
        return {kUsage, std::string(info.name) + (info.contactless() ? " is a contactless card: it goes in the field or on the shelf"
                                                                     : " is a contact card: it goes in the contact or SAM slot or on the shelf")};

    std::string done;
    bool usage = false;
    std::string error = store.update([&](Bench &bench) -> std::string {
        std::mt19937 random(std::random_device{}());
        std::vector<uint8_t> uid = made.uid.empty() ? freshUid(*made.type, bench.cards, random) : made.uid;
        std::string cardName = name ? *name : freshName(*made.type, bench.cards);
        usage = true;
        if (bench.cardNamed(cardName)) return "a card named " + cardName + " lies on the bench already: name another (--name)";
        for (const CardRecord &other : bench.cards)
            if (other.uid == uid) return other.name + " has the UID " + toHex(uid) + " already";
        if (where == Place::Contact || where == Place::Sam)
            if (const CardRecord *there = bench.cardIn(where))
                return "the " + std::string(placeName(where)) + " slot holds " + there->name +
                       " already, and a slot takes one card: take it out first (vorlix-bench remove " + there->name + ")";
        CardRecord card;
        card.name = cardName;
        card.type = *made.type;
        card.uid = uid;
        size_t unknown = 0;
        card.memory = memoryFromImage(*loaded.image, *made.type, uid, unknown);
        card.place = where;
        if (info.checkMemory && where != Place::Shelf)
            if (std::string damage = info.checkMemory(card); !damage.empty())
                return cardName + " has a damaged image and cannot lie " + placeInWords(where) + ": " + damage;
        usage = false;
        done = "Made " + cardName + ", a " + std::string(info.name) + " card with UID " + toHex(uid) + ", from " + file +
               ", " + placeInWords(where) + ".";
        if (unknown > 0)
            done += " The " + std::to_string(unknown) + " bytes the image does not know are those of a blank card.";
        bench.cards.push_back(std::move(card));
        return std::string();
    });
    if (!error.empty()) return {usage ? kUsage : kFailed, error};
    return {kDone, done};
}

Outcome exportImage(BenchStore &store, const std::string &cardName, const std::string &file) {
    std::optional<cardfiles::ImageFormat> format = cardfiles::formatForName(file);
    if (!format) return {kUsage, file + ": the name ends in .bin, .mfd, .dump, .eml, .mct or .json, which says the format"};
    std::string error;
    std::optional<Bench> bench = store.load(error);
    if (!bench) return {kFailed, error};
    const CardRecord *card = bench->findCard(cardName);
    if (!card) return {kUsage, "no card \"" + cardName + "\" on the bench (vorlix-bench list names them)"};
    std::optional<cardfiles::CardKind> kind = imageKindOf(card->type);
    if (!kind) return {kUsage, card->name + " is a " + std::string(card->type.name()) + " card: no image holds its memory"};
    if (!cardfiles::formatHolds(*format, *kind))
        return {kUsage, "a ." + file.substr(file.find_last_of('.') + 1) + " file holds no image of a " +
                            std::string(card->type.name()) + " card"};
    std::string text = cardfiles::saveImage(imageOfCard(*card), *format);
    // A new file only, the writer's alone (a Classic image holds the keys).
    if (std::string problem = writeNewFile(file, text); !problem.empty()) return {kFailed, problem};
    return {kDone, "The memory of " + card->name + " is written to " + file + "."};
}

} // namespace

int runImageCommand(BenchStore &store, const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    Outcome outcome{kUsage, "import FILE [--type TYPE] [--name NAME] [PLACE], or export CARD FILE"};
    if (args[0] == "import" && args.size() >= 2) outcome = importImage(store, args);
    else if (args[0] == "export" && args.size() == 3) outcome = exportImage(store, args[1], args[2]);
    (outcome.status == kDone ? out : err) << (outcome.status == kDone ? "" : "vorlix-bench: ") << outcome.message << "\n";
    return outcome.status;
}

} // namespace vorlix
