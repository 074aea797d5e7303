// CBackgroundDlg: the modal dialog in which the operator picks the picture
// that tiles every panel: the 32 pictures by name in list 1062, the chosen
// one tiled as a preview in frame 312.
#pragma once

#include "ui/settings/T153_BackgroundIds.h"

#include "ui/shell/TemplateDialog.h"

#include <QPixmap>

#include <optional>

class QListWidget;

class CBackgroundDlg : public TemplateDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = ids::background::kTemplate;
    static constexpr int kPictureList = ids::background::kPictureList;
    static constexpr int kPreviewFrame = ids::background::kPreviewFrame;

    // current: the background index in force, selected when the dialog opens.
    CBackgroundDlg(CShellContext &context, int current, QWidget *parent = nullptr);

    // The index selected in the list.
    int SelectedIndex() const { return m_index; }
    const QPixmap &Preview() const { return m_preview; }
    // The area the preview is tiled over: frame 312 less 3 pixels on every side.
    QRect PreviewArea() const;

    // Runs the dialog modally; the chosen index when it ended with OK.
    static std::optional<int> Choose(CShellContext &context, QWidget *parent, int current);

    // "背景 01" .. "背景 32".
    static QString PictureName(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void FillList();
    void OnSelectionChanged(int row);
    void LoadPreview(int index);

    QListWidget *m_list = nullptr;
    int m_index = 0;
    QPixmap m_preview;
};
