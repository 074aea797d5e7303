#include "ui/shell/CStatusPanelBar.h"

#include "ui/shell/ShellContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
struct FieldSpec {
    int labelId;
    const char *label[2]; // language 0, language 1
    int valueId;
    int valueMinWidth;    // pixels; the hint takes what is left
};

constexpr FieldSpec kFields[] = {
    {1227, {"端口:", "Port:"}, CStatusPanelBar::kPortValue, 60},
    {1228, {"波特率:", "Baud:"}, CStatusPanelBar::kBaudValue, 60},
    {1231, {"卡类型:", "Card type:"}, CStatusPanelBar::kCardTypeValue, 130},
    {1232, {"提示:", "Memo:"}, CStatusPanelBar::kHintValue, 0},
};

// The port's label while a PC/SC reader is in use.
const char *const kReaderLabel[2] = {"读卡器:", "Reader:"};
constexpr int kPortLabelId = 1227;
constexpr int kBaudLabelId = 1228;

const QColor kLabelColour{0, 0, 0};
const QColor kLineColour{145, 145, 145};
constexpr int kLineInset = 4;
} // namespace

CStatusPanelBar::CStatusPanelBar(uint32_t language, QWidget *parent) : QWidget(parent), m_language(language) {
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 2);
    row->setSpacing(4);
    for (const FieldSpec &f : kFields) {
        row->addWidget(AddField(f.labelId, QString(), kLabelColour));
        QLabel *value = AddField(f.valueId, QString(), kValueColour);
        value->setMinimumWidth(f.valueMinWidth);
        const bool isHint = f.valueId == kHintValue;
        // A hint longer than the field is cut by the field; it never widens the window.
        if (isHint) value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(value, isHint ? 1 : 0);
        if (!isHint) row->addSpacing(12);
    }
    ApplyLanguage(m_language);
}

void CStatusPanelBar::ApplyLanguage(uint32_t languageIndex) {
    m_language = languageIndex;
    const int language = languageIndex == 1 ? 1 : 0;
    for (const FieldSpec &f : kFields) SetValueText(f.labelId, QString::fromUtf8(f.label[language]));
    if (m_showsReader) SetValueText(kPortLabelId, QString::fromUtf8(kReaderLabel[language]));
}

void CStatusPanelBar::ShowPort(int port) {
    m_showsReader = false;
    SetValueText(kPortValue, QStringLiteral("COM%1").arg(port));
    for (int id : {kBaudLabelId, kBaudValue}) Control(id)->setVisible(true);
    ApplyLanguage(m_language);
}

void CStatusPanelBar::ShowReader(const QString &name) {
    m_showsReader = true;
    SetValueText(kPortValue, name);
    for (int id : {kBaudLabelId, kBaudValue}) Control(id)->setVisible(false);
    ApplyLanguage(m_language);
}

QLabel *CStatusPanelBar::AddField(int id, const QString &text, const QColor &colour) {
    auto *field = new QLabel(text, this);
    field->setObjectName(QString::number(id));
    field->setProperty("ctlId", id);
    // The bar's button-face background would make the text role ButtonText.
    field->setForegroundRole(QPalette::WindowText);
    QPalette p = field->palette();
    p.setColor(QPalette::WindowText, colour);
    field->setPalette(p);
    field->setAutoFillBackground(false); // the bar's colour shows through
    m_controls[id] = field;
    return field;
}

QLabel *CStatusPanelBar::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

void CStatusPanelBar::SetValueText(int id, const QString &text) {
    if (QLabel *field = Control(id)) field->setText(text);
}

QString CStatusPanelBar::ValueText(int id) const {
    QLabel *field = Control(id);
    return field ? field->text() : QString();
}

// A grey line along the top edge with a white one under it separates the
// bar from the menu.
void CStatusPanelBar::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const int right = width() - 1 - kLineInset;
    painter.setPen(kLineColour);
    painter.drawLine(kLineInset, 0, right, 0);
    painter.setPen(Qt::white);
    painter.drawLine(kLineInset, 1, right, 1);
}
