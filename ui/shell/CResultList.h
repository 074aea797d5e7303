// CResultList: the list of response and command lines of the command-sending
// panels. Each added line becomes the only selected one; long lines are cut
// with " ... " and, once tips are enabled, a click shows the clicked line
// whole in a tip window. A double click hands the nearest line to the owner.
// The lines can be copied (Ctrl+C or the menu) and saved as a text file.
#pragma once

#include "ui/shell/Messages.h"

#include <QListWidget>

class CShellContext;
class CTipWindow;

class CResultList : public QListWidget {
    Q_OBJECT
public:
    // The message number owners know this notification by.
    static constexpr int kMsgResultLine = 0x464;

    explicit CResultList(QWidget *parent = nullptr);
    // Where a refusal is reported and which language the control speaks
    // (nullptr: nowhere, Chinese); the panel that builds it hands its own.
    void SetContext(CShellContext *context) { m_context = context; }
    ~CResultList() override;

    void AddLine(const QString &text);
    // A line that shows a card's answer in words; AnswerAt gives the answer's
    // bare hex back.
    void AddAnswerLine(const QString &text, const QString &answerHex);
    void ClearLines();
    void EnableTips();

    int LineCount() const { return count(); }
    QString LineAt(int row) const;
    // The bare answer of a line added by AddAnswerLine; the line's text otherwise.
    QString AnswerAt(int row) const;
    // The selected lines, or every line when none is selected, one a line.
    QString LinesAsText() const;
    void CopyLines() const;
    // Asks where, then writes every line to that file as text.
    void SaveLinesAsText();
    // An action the owner adds to the list's menu, below Copy and Save.
    void AddMenuAction(QAction *action);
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
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int NearestRow(const QPoint &viewportPos) const;
    int FirstSelectedRow() const;
    void ShowTip(const QString &text, const QPoint &globalPos);
    void HideTip();

    CTipWindow *m_tip = nullptr; // owned as a child window
    QList<QAction *> m_menuActions;
    bool m_bTips = false;
    // A text of the message table in the context's language.
    QString Text(MsgId id) const;
    CShellContext *m_context = nullptr;
};
