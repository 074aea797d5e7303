// CPortSetDlg: the port and reader settings panel. The operator picks the
// serial port and baud rate, or a PC/SC reader, and connects, and queries or sets the reader
// itself: model and library version, device mark, beeper, antenna,
// indicator light and real-time clock. The support-card boxes show which
// card families the connected model serves.
//
// The PC/SC readers present stand in the port list after the serial ports,
// by their names, and the list follows readers plugged in and out while
// the panel is open: it asks again every kReaderPollMs (the driver's list
// does not wait), and changes the list only when the readers changed. The
// line under the list says how many readers there are, or why there is
// none (no service, no reader, a driver without the choice).
#pragma once

#include "ui/settings/PcscReaderList.h"
#include "ui/shell/CCardPanel.h"

class QDate;
class QDateEdit;
class QTimeEdit;
class QTimer;

class CPortSetDlg : public CCardPanel {
    Q_OBJECT
public:
    static constexpr int kReaderPollMs = 1000;

    // The lister gives the PC/SC readers; none: the context's driver lists them.
    explicit CPortSetDlg(QWidget *parent = nullptr, ReaderLister lister = {});

    // Asks the lister again and shows what changed (the poll's step).
    void RefreshReaders();

    // The clock pickers stand where the template marks 1188 and 1190.
    QDateEdit *DatePicker() const { return m_datePicker; }
    QTimeEdit *TimePicker() const { return m_timePicker; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSelChange(int id) override;

private:
    void FillLists();
    void ShowReaders();
    QString ReaderStateText() const;
    void CreateClockPickers();
    void MakeSupportBoxesDisplayOnly();
    void ShowWeekday(int weekday);
    void OnDatePicked(const QDate &date);

    void StorePortAndBaud();
    void Connect();
    void GetReaderInformation();
    void ShowSupportedCards(const QByteArray &modelText);
    void ReadDeviceMark();
    void WriteDeviceMark();
    void Beep();
    void SetAntenna();
    void SetLight();
    void ReadClock();
    void WriteClock();

    QDateEdit *m_datePicker = nullptr;
    QTimeEdit *m_timePicker = nullptr;

    ReaderLister m_lister;
    QTimer *m_readerPoll = nullptr;
    ReaderListing m_listing;
    bool m_listed = false;  // m_listing holds an answer
    int m_serialItems = 0;  // the port list's serial ports come first
};
