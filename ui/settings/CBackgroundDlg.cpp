#include "ui/settings/CBackgroundDlg.h"

#include "ui/shell/Background.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>

namespace {
constexpr int kPreviewInset = 3;
}

CBackgroundDlg::CBackgroundDlg(CShellContext &context, int current, QWidget *parent)
    : TemplateDialog(Template153(), context, parent), m_list(Item<QListWidget>(kPictureList)), m_index(current) {
    setWindowTitle(QStringLiteral("选择背景"));
    if (auto *frame = Item<QLabel>(kPreviewFrame)) frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    FillList();
    LoadPreview(m_index);
}

std::optional<int> CBackgroundDlg::Choose(CShellContext &context, QWidget *parent, int current) {
    CBackgroundDlg dlg(context, current, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.SelectedIndex();
}

QString CBackgroundDlg::PictureName(int index) {
    return QStringLiteral("背景 %1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

void CBackgroundDlg::FillList() {
    if (!m_list) return;
    for (int i = 0; i < kBackgroundCount; ++i) m_list->addItem(PictureName(i));
    m_list->setCurrentRow(m_index);
    connect(m_list, &QListWidget::currentRowChanged, this, &CBackgroundDlg::OnSelectionChanged);
}

void CBackgroundDlg::OnSelectionChanged(int row) {
    if (row < 0 || row == m_index) return;
    m_index = row;
    LoadPreview(row);
    update();
}

// A missing picture leaves the preview empty; the index can still be chosen.
void CBackgroundDlg::LoadPreview(int index) { m_preview = LoadBackgroundPicture(index); }

QRect CBackgroundDlg::PreviewArea() const {
    const QWidget *frame = Control(kPreviewFrame);
    if (!frame) return QRect();
    return frame->geometry().adjusted(kPreviewInset, kPreviewInset, -kPreviewInset, -kPreviewInset);
}

void CBackgroundDlg::paintEvent(QPaintEvent *event) {
    TemplateDialog::paintEvent(event);
    QPainter painter(this);
    const QRect area = PreviewArea();
    painter.setClipRect(area);
    TileBackground(painter, area, m_preview);
}
