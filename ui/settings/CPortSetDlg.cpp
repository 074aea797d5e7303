#include "ui/settings/CPortSetDlg.h"

#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "platform/Gbk.h"
#include "platform/Host.h"
#include "ui/settings/T135_PortSetIds.h"
#include "ui/shell/CDisplayOnlyFilter.h"
#include "ui/settings/ReaderClock.h"
#include "ui/settings/SupportCards.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"
#include "ui/shell/StatusWords.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

using namespace ids::port_set;

namespace {
constexpr int kPortCount = 8;
// The light colours, index as the reader takes it; the same in both languages.
const char *const kLightColours[] = {"熄灭", "红", "绿", "黄"};

// Shown when the reader's clock record names no real date or time.
const char *const kInvalidClock[2] = {"读取的时钟数据无效", "The reader's clock data is not valid"};

// Short English names: the long ones do not fit the picker the template gives.
const char *const kDateFormats[2] = {"yyyy年M月d日", "ddd, MMM d, yyyy"};
} // namespace

CPortSetDlg::CPortSetDlg(QWidget *parent, ReaderLister lister)
    : CCardPanel(Template135(), parent), m_lister(std::move(lister)) {}

void CPortSetDlg::OnInitDialog() {
    FillLists();
    RefreshReaders();
    m_readerPoll = new QTimer(this);
    m_readerPoll->setInterval(kReaderPollMs);
    connect(m_readerPoll, &QTimer::timeout, this, &CPortSetDlg::RefreshReaders);
    m_readerPoll->start();
    CheckDlgButton(kAntennaOn, true);
    CreateClockPickers();
    ShowWeekday(platform::host().today().dayOfWeek());
    for (int id = kFirstGroup; id <= kLastGroup; ++id) MakeGroupFrame(id);
    MakeSupportBoxesDisplayOnly();
    SetScrollHeight(height());
}


void CPortSetDlg::FillLists() {
    const Settings &settings = TheSettings();
    std::vector<std::pair<QString, int>> ports;
    for (int port = 1; port <= kPortCount; ++port) ports.emplace_back(QStringLiteral("COM%1").arg(port), port);
    // A port beyond the usual eight (a reader set up on COM12) is the one in
    // use: the list shows it and offers it again. Port 0 (none chosen yet)
    // leaves the list without a selection.
    const int current = static_cast<int>(settings.ComPort);
    if (current > kPortCount) ports.emplace_back(QStringLiteral("COM%1").arg(current), current);
    FillCombo(kPort, ports, current > kPortCount ? kPortCount : current - 1);
    m_serialItems = static_cast<int>(ports.size());

    std::vector<std::pair<QString, int>> rates;
    for (int index = 0; index < int(std::size(kBaudTable)); ++index)
        rates.emplace_back(QString::number(kBaudTable[index]), index);
    FillCombo(kBaud, rates, static_cast<int>(settings.BaudRate));

    std::vector<std::pair<QString, int>> colours;
    for (int index = 0; index < int(std::size(kLightColours)); ++index)
        colours.emplace_back(QString::fromUtf8(kLightColours[index]), index);
    FillCombo(kLightColour, colours, 0);
}

void CPortSetDlg::RefreshReaders() {
    ReaderListing listing = m_lister ? m_lister() : ListDriverReaders(Context().Driver());
    if (m_listed && listing == m_listing) return; // nothing changed: the list stays as the operator sees it
    m_listing = std::move(listing);
    m_listed = true;
    ShowReaders();
}

// The readers replace those listed before; the chosen one stays chosen, and
// stays listed, marked, while it is not there (unplugged), so that the
// choice is never changed behind the operator's back.
void CPortSetDlg::ShowReaders() {
    QComboBox *ports = Combo(kPort);
    if (!ports) return;
    const QSignalBlocker quiet(ports);
    const int current = ports->currentIndex();
    while (ports->count() > m_serialItems) ports->removeItem(ports->count() - 1);
    const bool offered = m_listing.state != ReaderListing::State::NoChoice;
    const QString &chosen = TheSettings().PcscReader;
    if (offered) {
        for (const QString &name : m_listing.names) ports->addItem(name, name);
        if (!chosen.isEmpty() && !m_listing.names.contains(chosen))
            ports->addItem(chosen + QLatin1Char(' ') + Msg(MsgId::PcscReaderAbsent), chosen);
    }
    if (offered && !chosen.isEmpty())
        ports->setCurrentIndex(ports->findData(chosen));
    else if (current < m_serialItems)
        ports->setCurrentIndex(current);
    // A reader's name is longer than the list is wide: the open list is as
    // wide as its longest entry, and the closed one tells the whole name.
    ports->view()->setMinimumWidth(ports->view()->sizeHintForColumn(0) + 2 * ports->view()->frameWidth());
    ports->setToolTip(ports->currentIndex() >= m_serialItems ? ports->currentText() : QString());
    SetDlgItemText(kPcscState, ReaderStateText());
}

QString CPortSetDlg::ReaderStateText() const {
    switch (m_listing.state) {
    case ReaderListing::State::Listed:
        return m_listing.names.isEmpty() ? Msg(MsgId::PcscNoReader)
                                         : MsgF(MsgId::PcscReadersListed, m_listing.names.size());
    case ReaderListing::State::NoService: return Msg(MsgId::PcscNoService);
    case ReaderListing::State::NoChoice: return Msg(MsgId::PcscNoChoice);
    case ReaderListing::State::Failed:
        return Msg(MsgId::PcscListFailed) + QStringLiteral(": ") + StatusWithWords(m_listing.status, Language());
    }
    return QString();
}

void CPortSetDlg::CreateClockPickers() {
    m_datePicker = new QDateEdit(platform::host().today(), this);
    m_datePicker->setDisplayFormat(QString::fromUtf8(kDateFormats[Language()]));
    m_datePicker->setGeometry(GetDlgItem(kClockDate)->geometry());
    m_datePicker->setObjectName(QString::number(kClockDate));
    connect(m_datePicker, &QDateEdit::dateChanged, this, &CPortSetDlg::OnDatePicked);

    m_timePicker = new QTimeEdit(QTime::currentTime(), this);
    m_timePicker->setDisplayFormat(QStringLiteral("H:mm:ss"));
    m_timePicker->setGeometry(GetDlgItem(kClockTime)->geometry());
    m_timePicker->setObjectName(QString::number(kClockTime));
}

void CPortSetDlg::MakeSupportBoxesDisplayOnly() {
    auto *filter = new CDisplayOnlyFilter(this);
    for (int i = 0; i < kSupportCardCount; ++i)
        if (QWidget *box = GetDlgItem(kFirstSupportCardId + i)) box->installEventFilter(filter);
}

void CPortSetDlg::ShowWeekday(int weekday) { SetDlgItemText(kWeekday, MsgF(MsgId::Weekday, weekday)); }

void CPortSetDlg::OnDatePicked(const QDate &date) { ShowWeekday(date.dayOfWeek()); }

void CPortSetDlg::OnCommand(int id) {
    switch (id) {
    case kConnect: Connect(); break;
    case kGetInfo: GetReaderInformation(); break;
    case kReadMark: ReadDeviceMark(); break;
    case kWriteMark: WriteDeviceMark(); break;
    case kBeep: Beep(); break;
    case kAntenna: SetAntenna(); break;
    case kLight: SetLight(); break;
    case kReadClock: ReadClock(); break;
    case kWriteClock: WriteClock(); break;
    default: break;
    }
}

void CPortSetDlg::OnSelChange(int id) {
    if (id == kPort || id == kBaud) StorePortAndBaud();
}

// Both lists are read at once; they take effect at the next Connect. A list
// without a selection (no port chosen yet) keeps its stored value rather
// than storing the list's "no item" answer. A PC/SC reader is kept by its
// name beside the serial port, which stays as it was; choosing a serial
// port again forgets the reader.
void CPortSetDlg::StorePortAndBaud() {
    Settings &settings = TheSettings();
    const QComboBox *ports = Combo(kPort);
    const QVariant port = ports && ports->currentIndex() >= 0 ? ports->currentData() : QVariant();
    if (port.typeId() == QMetaType::QString) {
        settings.PcscReader = port.toString();
    } else if (port.isValid()) {
        settings.ComPort = static_cast<uint32_t>(port.toInt());
        settings.PcscReader.clear();
    }
    if (ports) Combo(kPort)->setToolTip(settings.PcscReader.isEmpty() ? QString() : ports->currentText());
    const int baud = SelectedData(kBaud);
    if (baud >= 0) settings.BaudRate = static_cast<uint32_t>(baud);
}

void CPortSetDlg::Connect() {
    DeviceOp op(Context(), DeviceOp::NoPortCheck);
    CReaderPort &port = Context().Port();
    if (port.IsOpen()) {
        port.Close();
        ReportErrorText(Msg(MsgId::ConnectFailed));
    }
    const Settings &settings = TheSettings();
    const int status =
        port.Open(Context().Sink(), static_cast<int>(settings.ComPort), BaudOfIndex(settings.BaudRate), settings.PcscReader);
    if (!op.record<&CReaderDriver::rf_init_com>(status)) return;
    op.succeed(MsgId::Connected);
}

void CPortSetDlg::GetReaderInformation() {
    DeviceOp op(Context());
    if (!op.started()) return;
    unsigned char text[1024] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::rf_get_model>(kDev, text, &length)) return;
    const QByteArray model(reinterpret_cast<const char *>(text), length);
    // The text ends at its first zero byte, if any.
    SetDlgItemText(kModel, platform::FromGbk(model.left(qstrnlen(model.constData(), length))));
    ShowSupportedCards(model);

    uint32_t version = 0;
    if (!op.call<&CReaderDriver::lib_ver>(&version)) return;
    SetDlgItemText(kLibVersion, QStringLiteral("%1.0").arg(static_cast<int32_t>(version)));
    op.succeed(MsgId::ReaderInfoRead);
}

void CPortSetDlg::ShowSupportedCards(const QByteArray &modelText) {
    const SupportCardFlags flags = SupportedCards(modelText);
    for (int i = 0; i < kSupportCardCount; ++i) CheckDlgButton(kFirstSupportCardId + i, flags[i]);
}

void CPortSetDlg::ReadDeviceMark() {
    DeviceOp op(Context());
    if (!op.started()) return;
    unsigned char mark[2] = {};
    if (!op.call<&CReaderDriver::rf_get_device_number>(mark)) return;
    Hex(kDeviceMark)->SetBytes(mark, 2);
    op.succeed(MsgId::DeviceMarkRead);
}

void CPortSetDlg::WriteDeviceMark() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray mark = Hex(kDeviceMark)->GetBytes();
    if (mark.size() != 2) {
        ReportRefusedInput(this, Msg(MsgId::DeviceMarkLength));
        return;
    }
    // The first byte of the field is the low byte of the mark.
    const auto number = static_cast<uint16_t>(static_cast<unsigned char>(mark[0]) +
                                              256 * static_cast<unsigned char>(mark[1]));
    if (!op.call<&CReaderDriver::rf_init_device_number>(number)) return;
    op.succeed(MsgId::DeviceMarkWritten);
}

// The duration is in units of 10 ms; an empty field sounds nothing but still
// counts as done.
void CPortSetDlg::Beep() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray duration = Hex(kBeepTime)->GetBytes();
    if (!duration.isEmpty() &&
        !op.call<&CReaderDriver::rf_beep>(kDev, static_cast<unsigned char>(duration[0])))
        return;
    op.succeed(MsgId::BeepSet);
}

void CPortSetDlg::SetAntenna() {
    const bool on = IsChecked(kAntennaOn);
    DeviceOp op(Context());
    if (!op.started()) return;
    if (!op.call<&CReaderDriver::rf_antenna_sta>(kDev, static_cast<unsigned char>(on ? 1 : 0))) return;
    op.succeed(MsgId::AntennaSet);
}

void CPortSetDlg::SetLight() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const int colour = SelectedData(kLightColour);
    if (!op.call<&CReaderDriver::rf_light>(kDev, static_cast<unsigned char>(colour))) return;
    op.succeed(MsgId::LightSet);
}

// The clock works without the port check: a closed port shows as the
// driver's own failure.
void CPortSetDlg::ReadClock() {
    DeviceOp op(Context(), DeviceOp::NoPortCheck);
    unsigned char answer[256] = {};
    unsigned char length = 0;
    if (!op.call<&CReaderDriver::ReadTime>(kDev, answer, &length)) return;
    ClockRecord record;
    std::copy_n(answer, record.size(), record.begin());
    const ClockReading reading = DecodeClockRecord(record);
    if (!reading.date.isValid() || !reading.time.isValid()) {
        ReportErrorText(QString::fromUtf8(kInvalidClock[Language()]));
        return;
    }
    {
        // Setting the pickers is not the operator's choice of a date.
        const QSignalBlocker blockDate(m_datePicker);
        m_datePicker->setDate(reading.date);
        m_timePicker->setTime(reading.time);
    }
    ShowWeekday(reading.weekday);
}

void CPortSetDlg::WriteClock() {
    const ClockRecord record = EncodeClockRecord(m_datePicker->date(), m_timePicker->time());
    DeviceOp op(Context(), DeviceOp::NoPortCheck);
    op.call<&CReaderDriver::WriteTime>(kDev, record.data());
}
