// CPortSetDlg: the port and reader settings panel. The operator picks the
// serial port and baud rate and connects, and queries or sets the reader
// itself: model and library version, device mark, beeper, antenna,
// indicator light and real-time clock. The support-card boxes show which
// card families the connected model serves.
#pragma once

#include "ui/shell/CCardPanel.h"

class QDate;
class QDateEdit;
class QTimeEdit;

class CPortSetDlg : public CCardPanel {
    Q_OBJECT
public:
    explicit CPortSetDlg(QWidget *parent = nullptr);

    // The clock pickers stand where the template marks 1188 and 1190.
    QDateEdit *DatePicker() const { return m_datePicker; }
    QTimeEdit *TimePicker() const { return m_timePicker; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSelChange(int id) override;

private:
    void FillLists();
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
};
