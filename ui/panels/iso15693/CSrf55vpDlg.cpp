#include "ui/panels/iso15693/CSrf55vpDlg.h"

#include "app/ReaderDriver.h"
#include "platform/Host.h"
#include "ui/panels/iso15693/MemoryPages.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CardMemoryBytes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/Messages.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"

#include <QStringList>

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

using namespace ids::srf55vp;

namespace {
constexpr int kAnswerSize = 256;
// A read-back that does not match what was written.
constexpr int kMismatch = 1;
// The label's answer with its error flag set: to a write, a locked block.
constexpr int kRefused = 0x08;

// Blocks in ascending order as runs of hex numbers: "00h-02h, 09h".
QString BlockRuns(const std::vector<int> &blocks) {
    QStringList runs;
    for (std::size_t i = 0; i < blocks.size();) {
        std::size_t j = i;
        while (j + 1 < blocks.size() && blocks[j + 1] == blocks[j] + 1) ++j;
        runs << HexRangeText(blocks[i], blocks[j], 2);
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}
} // namespace

CSrf55vpDlg::CSrf55vpDlg(bool large, QWidget *parent)
    : CCardPanel(Template156(), parent), m_bLarge(large), m_uids(*this, kUidRadios, kUidSlots) {}

CHexView *CSrf55vpDlg::View() const { return Item<CHexView>(kMemoryView); }
QScrollBar *CSrf55vpDlg::PageBar() const { return Item<QScrollBar>(kPageScroll); }

void CSrf55vpDlg::OnInitDialog() {
    m_uids.Initialise();
    for (int id : kByteColumn) {
        Hex(id)->setReadOnly(true);
        Hex(id)->SetByteLimit(1);
        ShowItem(id, false);
    }
    memory_pages::FitView(*View(), kBlockSize, *PageBar());
    View()->SetGeometry(kBlocksPerPage, kBlockSize);
    SetScrollHeight(View()->geometry().bottom() + 1 + 50);
    View()->Attach(m_memory);
    memory_pages::Blank(m_memory, Blocks() * kBlockSize, kBlockSize);
    QScrollBar *bar = PageBar();
    bar->setRange(0, Pages() - 1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    connect(bar, &QScrollBar::valueChanged, this, &CSrf55vpDlg::OnPageChanged);
}

void CSrf55vpDlg::OnCommand(int id) {
    switch (id) {
    case kInventory: return m_uids.RunInventory();
    case kRead: return OnRead();
    case kWrite: return OnWrite();
    default: return;
    }
}

// The whole memory, block by block; one log line stands for all the reads.
// A failed read leaves the memory unknown, shown as zeros (its length
// kept): a part of the memory would pass for all of it.
void CSrf55vpDlg::OnRead() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    platform::WaitCursor wait;
    const auto *uid8 = reinterpret_cast<const unsigned char *>(uid.constData());
    QByteArray memory;
    for (int b = 0; b < Blocks(); ++b) {
        unsigned char data[kAnswerSize] = {};
        unsigned char length = 0;
        if (!op.call<&CReaderDriver::Srf55vp_Read>(CallLog::Never, kDev, uid8, static_cast<unsigned char>(b), data,
                                                    &length)) {
            m_memory.reset(m_memory.size());
            return;
        }
        memory.append(reinterpret_cast<const char *>(data), length);
    }
    op.record<&CReaderDriver::Srf55vp_Read>(0);
    memory_pages::ReadInto(m_memory, memory, kBlockSize);
    op.succeed(MsgId::SrfRead);
}

// Every block from the first to the last edited, each read back and
// compared; a block written is the card's again (no longer changed). A
// block the label refuses (locked: the maker locks the first three, the
// operator may lock others) stays changed and the write goes on with the
// next; the outcome then names what was written and what the label
// refused, never success. Any other failure stops the write.
void CSrf55vpDlg::OnWrite() {
    DeviceOp op(Context());
    if (!op.started()) return;
    const QByteArray uid = m_uids.AddressedOrComplain();
    if (uid.isEmpty()) return;
    const auto edited = memory_pages::EditedRowsOrComplain(Context(), m_memory, kBlockSize);
    if (!edited) return;
    const auto [first, last] = *edited;
    std::vector<int> written, refused;
    auto notWritten = [&](int from) {
        QStringList parts;
        if (!refused.empty()) parts << Msg(MsgId::SrfBlocksLocked).arg(BlockRuns(refused));
        if (from <= last) parts << HexRangeText(from, last, 2);
        return parts.join(QStringLiteral("; "));
    };
    for (int b = first; b <= last; ++b) {
        const int status = WriteAndCompare(op, uid, b);
        if (status == 0) {
            written.push_back(b);
        } else if (status == kRefused) {
            refused.push_back(b);
        } else {
            if (!written.empty() || !refused.empty()) ReportErrorText(PartialWriteText(BlockRuns(written), notWritten(b)));
            return;
        }
    }
    if (refused.empty()) return op.succeed(MsgId::SrfWriteReread);
    ReportErrorText(PartialWriteText(BlockRuns(written), notWritten(last + 1)));
}

// The block goes to the label and is read back; a read-back of another
// length or with other bytes counts as a failure with status 1. The block
// read back is what the card holds. A refusal is listed only: the write
// goes on and says so at its end.
int CSrf55vpDlg::WriteAndCompare(DeviceOp &op, const QByteArray &uid, int block) {
    const std::size_t offset = static_cast<std::size_t>(block) * kBlockSize;
    const QByteArray data = MemoryBytes(m_memory, offset, kBlockSize);
    unsigned char readBack[kAnswerSize] = {};
    auto length = static_cast<unsigned char>(data.size());
    int status = op.status<&CReaderDriver::Srf55vp_Write_Reread>(
        kDev, reinterpret_cast<const unsigned char *>(uid.constData()), static_cast<unsigned char>(block),
        reinterpret_cast<const unsigned char *>(data.constData()), readBack, &length);
    if (status == 0 && (length != kBlockSize || data.size() != kBlockSize ||
                        QByteArray(reinterpret_cast<const char *>(readBack), kBlockSize) != data))
        status = kMismatch;
    op.record<&CReaderDriver::Srf55vp_Write_Reread>(status, status == kRefused ? CallLog::LogOnly : CallLog::Always);
    if (status == 0) SetReadBytes(m_memory, offset, data);
    return status;
}

// A page change shows the page and redraws the block labels; the edits
// stay, so what was typed on another page is still written.
void CSrf55vpDlg::OnPageChanged(int page) {
    View()->GoToPage(page);
    update();
}

void CSrf55vpDlg::OnPaintExtra(QPainter &painter) {
    memory_pages::PaintLabels(painter, View()->geometry(), kBlockSize, View()->GetPage());
}
