// CAccessConditionsDlg: what a Mifare Classic trailer's access bits allow, a
// choice of the eight conditions in words for each group of data blocks and
// for the trailer, starting at the conditions the bits hold. The bits the
// choices make are consistent by construction: each bit goes in once plainly
// and once inverted. Bits whose inverted copies do not match are said to be
// so, and the choices start at the transport configuration.
#pragma once

#include "ui/shell/TemplateDialog.h"

#include <array>
#include <cstdint>
#include <optional>

class CAccessConditionsDlg : public TemplateDialog {
    Q_OBJECT
public:
    // accessBytes: bytes 6..8 of the trailer, or nothing when the panel does
    // not know them (no trailer read or typed).
    CAccessConditionsDlg(CShellContext &context, int sector, int blocksInSector, std::optional<std::array<uint8_t, 3>> accessBytes,
                         QWidget *owner);

    // The three access bytes of the conditions chosen.
    std::array<uint8_t, 3> ChosenBytes() const;
    // The condition C1 C2 C3 chosen for group 0..2, or the trailer's (3).
    int ChosenCondition(int group) const;
    // Operator actions, as the event loop would deliver them (tests use these).
    void Choose(int group, int condition);
    void Click(int id);

private:
    std::array<uint8_t, 4> ChosenConditions() const;
    void ShowChosenBits();
    bool m_bInconsistent = false;
};
