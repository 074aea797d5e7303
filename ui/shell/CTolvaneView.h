// CTolvaneView: the upper pane of the main window. It hosts one card panel
// at a time, created through the panel factory for a card type code and
// placed by the panel's rule; it scrolls vertically only when the panel is
// taller than the pane, and tiles the background picture behind it.
#pragma once

#include "ui/shell/PanelFactory.h"

#include <QAbstractScrollArea>
#include <QPixmap>

class CShellContext;

class CCardPanel;

class CTolvaneView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Its panels are created with the context.
    CTolvaneView(CShellContext &context, PanelFactory factory, QWidget *parent = nullptr);
    ~CTolvaneView() override;

    // Replaces the current panel with the panel of this code; a code with no
    // panel leaves the pane empty.
    void ShowPanel(int code);
    // Replaces the current panel with the port settings panel, centred.
    void ShowSettingsPanel();
    // Makes the current panel anew (its captions in the language now in
    // force), showing what the old one showed.
    void ReloadPanel();

    CCardPanel *Panel() const { return m_panel; }
    int PanelCode() const { return m_code; }
    // Scroll sizes: width 100, and the panel's height when it is taller than the pane.
    QSize ScrollSizes() const { return m_scrollSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ReplacePanel(int code, bool alwaysCentred);
    void DestroyPanel();
    void PlacePanel(PanelPlacement placement, int screenWidth);
    void UpdateScrollSizes();
    void SetScrollSizes(int width, int height);

    CShellContext &m_context;
    PanelFactory m_factory;
    CCardPanel *m_panel = nullptr; // owned; a child of the viewport
    int m_code = -1;
    int m_panelTop = 0;            // the panel's top with the view scrolled to 0
    QSize m_scrollSize{100, 100};
    QPixmap m_background;
};
