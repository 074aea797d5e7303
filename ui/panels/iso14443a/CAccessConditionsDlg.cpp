#include "ui/panels/iso14443a/CAccessConditionsDlg.h"

#include "cardfacts/ClassicAccess.h"
#include "ui/panels/iso14443a/T161_AccessConditionsIds.h"
#include "ui/panels/iso14443a/ClassicAccessWords.h"
#include "ui/shell/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace ids::access_conditions;
using namespace classic_words;

namespace {
// Data blocks free to everyone with a key, the trailer's keys and bits
// writable with key A: the conditions of a card as it leaves the factory.
constexpr std::array<uint8_t, 4> kTransportConditions{0, 0, 0, 1};

QString HexOfBytes(const std::array<uint8_t, 3> &bytes) {
    return QStringLiteral("%1 %2 %3")
        .arg(bytes[0], 2, 16, QLatin1Char('0'))
        .arg(bytes[1], 2, 16, QLatin1Char('0'))
        .arg(bytes[2], 2, 16, QLatin1Char('0'))
        .toUpper();
}

int ComboOf(int group) { return group < 3 ? kGroups[group] : kTrailer; }
} // namespace

CAccessConditionsDlg::CAccessConditionsDlg(CShellContext &context, int sector, int blocksInSector,
                                           std::optional<std::array<uint8_t, 3>> accessBytes, QWidget *owner)
    : TemplateDialog(Template161(), context, owner) {
    const uint32_t language = Context().Language();
    setWindowTitle(QString::fromUtf8(CaptionText(kTitleCaption, language)));
    std::optional<cardfacts::AccessConditions> decoded;
    if (accessBytes) decoded = cardfacts::AccessConditions::decode(accessBytes->data());

    QString heading = Words(language, "扇区 %1", "Sector %1").arg(sector);
    if (accessBytes)
        heading += Words(language, ", 访问位 %1", ", access bits %1").arg(HexOfBytes(*accessBytes));
    else
        heading += Words(language, ": 尚未读出或输入控制块", ": no trailer read or typed yet");
    Item<QLabel>(kSector)->setText(heading);

    for (int group = 0; group < 4; ++group) {
        Item<QLabel>(group < 3 ? kGroupLabels[group] : kTrailerLabel)->setText(GroupName(blocksInSector, group, language));
        QComboBox *combo = Item<QComboBox>(ComboOf(group));
        for (uint8_t c = 0; c < 8; ++c)
            combo->addItem(group < 3 ? DataConditionChoice(c, language) : TrailerConditionChoice(c, language), c);
        const uint8_t start = decoded ? decoded->condition(group) : kTransportConditions[group];
        combo->setCurrentIndex(combo->findData(start));
        combo->setToolTip(combo->currentText());
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
            combo->setToolTip(combo->currentText());
            ShowChosenBits();
        });
    }
    m_bInconsistent = accessBytes && !decoded;
    if (m_bInconsistent) Item<QLabel>(kState)->setStyleSheet(QStringLiteral("color: #b00000"));
    Item<QLabel>(kState)->setWordWrap(true);
    ShowChosenBits();
}

int CAccessConditionsDlg::ChosenCondition(int group) const {
    return Item<QComboBox>(ComboOf(group))->currentData().toInt();
}

std::array<uint8_t, 4> CAccessConditionsDlg::ChosenConditions() const {
    std::array<uint8_t, 4> conditions{};
    for (int group = 0; group < 4; ++group) conditions[group] = static_cast<uint8_t>(ChosenCondition(group));
    return conditions;
}

std::array<uint8_t, 3> CAccessConditionsDlg::ChosenBytes() const {
    return cardfacts::AccessConditions(ChosenConditions()).encode();
}

void CAccessConditionsDlg::ShowChosenBits() {
    const uint32_t language = Context().Language();
    const std::array<uint8_t, 3> bytes = ChosenBytes();
    Item<QLabel>(kBits)->setText(
        Words(language, "所选条件的访问位: %1", "Bits of these choices: %1").arg(HexOfBytes(bytes)));
    QStringList state;
    if (m_bInconsistent) state << InconsistentWords(language);
    if (cardfacts::AccessConditions(ChosenConditions()).keyBReadable()) state << KeyBReadableWords(language);
    Item<QLabel>(kState)->setText(state.join(QLatin1Char('\n')));
}

void CAccessConditionsDlg::Choose(int group, int condition) {
    QComboBox *combo = Item<QComboBox>(ComboOf(group));
    combo->setCurrentIndex(combo->findData(condition));
}

void CAccessConditionsDlg::Click(int id) {
    if (auto *button = Item<QPushButton>(id)) button->click();
}
