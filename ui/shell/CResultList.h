// CResultList: the list of response and command lines of the command-sending
// panels. Each added line becomes the only selected one; long lines are cut
// with " ... " and, once tips are enabled, a click shows the clicked line
// whole in a tip window. A double click hands the nearest line to the owner.
#pragma once

#include <QListWidget>

class CTipWindow;

class CResultList : public QListWidget {
    Q_OBJECT
public:
    // The message number owners know this notification by.
    static constexpr int kMsgResultLine = 0x464;

    explicit CResultList(QWidget *parent = nullptr);
    ~CResultList() override;

    void AddLine(const QString &text);
    void ClearLines();
    void EnableTips();

    int LineCount() const { return count(); }
    QString LineAt(int row) const;
    // Line row as its row shows it (cut with " ... " when too wide).
    QString DisplayedText(int row) const;
    // The tip window; nullptr until tips are enabled.
    const CTipWindow *Tip() const { return m_tip; }

signals:
    // A line was double-clicked: the text of the line nearest to the point.
    void LineDoubleClicked(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int NearestRow(const QPoint &viewportPos) const;
    int FirstSelectedRow() const;
    void ShowTip(const QString &text, const QPoint &globalPos);
    void HideTip();

    CTipWindow *m_tip = nullptr; // owned as a child window
    bool m_bTips = false;
};
