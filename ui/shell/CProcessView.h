// CProcessView: the log pane. It lists, for the operation in progress, each
// reader call with its name and outcome, drawn on an off-screen surface over
// a blue-grey gradient that fades to white; the surface scrolls vertically.
#pragma once

#include "ui/shell/CLogSurface.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

class CShellContext;

class CProcessView : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct LogLine {
        QString name;
        int status;
    };

    static constexpr int kLinePitch = 22; // font height 20 plus 2
    static constexpr int kMinScrollHeight = 100;
    static constexpr int kScrollWidth = 100;

    // The lines speak the context's language.
    explicit CProcessView(const CShellContext &context, QWidget *parent = nullptr);

    void ClearLog();
    void AddLogLine(const QString &name, int status);

    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // The height the view scrolls over: 100 up to four lines, then 22 per line plus 24.
    int ScrollHeight() const { return m_nScrollHeight; }
    // The surface as the window shows it (null before the first ClearLog or AddLogLine).
    QImage Surface() const { return m_surface.ToImage(); }

    // A whole surface drawn from scratch: the background, then every line.
    QImage RenderSurface(int width, int height, const std::vector<LogLine> &lines) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static QFont LogFont();
    void DrawLines(CLogSurface &surface, const std::vector<LogLine> &lines, size_t from) const;

    int ClientWidth() const;
    void SetScrollHeight(int height);
    void ShowNewestLine();
    void UpdateScrollBars();

    std::vector<LogLine> m_lines;
    int m_nScrollHeight = kMinScrollHeight;
    CLogSurface m_surface;
    const CShellContext &m_context;
};
