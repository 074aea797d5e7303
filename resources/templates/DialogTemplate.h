// Dialog templates: a panel's controls as data (id, kind, rectangle,
// caption, style, limit). Templates are defined in resources/templates and
// found by their resource number.
#pragma once

#include <QRect>

#include <cstdint>
#include <span>
#include <vector>

enum class CtlKind {
    Static,      // QLabel
    GroupBox,    // a group box (panels usually turn it into a CGroupFrame)
    Button,      // QPushButton
    CheckBox,    // QCheckBox
    Radio,       // QRadioButton; CtlStyle::Group starts a new group
    Edit,        // QLineEdit (limit = characters)
    HexEdit,     // CHexEdit (limit = bytes)
    DecimalEdit, // CDecimalEdit (limit = characters)
    ComboList,   // QComboBox, drop-down list, not editable
    ListBox,     // QListWidget
    ResultList,  // CResultList
    HexView,     // CHexView
    ScrollBar,   // vertical QScrollBar
    MultiEdit,   // QPlainTextEdit
    ProgressBar, // QProgressBar (the dialog sets its range)
};

enum CtlStyle : unsigned {
    kNone = 0,
    kGroup = 1u << 0,     // first control of a radio group
    kDisabled = 1u << 1,
    kHidden = 1u << 2,
    kReadOnly = 1u << 3,
    kCenter = 1u << 4,    // centred text (statics)
    kRight = 1u << 5,     // right-aligned text (statics)
    kBold = 1u << 6,
    kHorizontal = 1u << 7, // scroll bar orientation
};

inline constexpr int IDC_STATIC = -1;

struct CtlSpec {
    int id;            // IDC_STATIC for controls nobody addresses
    CtlKind kind;
    int x, y, w, h;    // dialog units
    const char *text;  // caption, UTF-8 ("" for none)
    unsigned style = kNone;
    int limit = 0;     // byte capacity (HexEdit) or characters (Edit, DecimalEdit); 0 = none
};

// A caption: the control it names and its text in each language (UTF-8).
// A template's captions are its rows of these; a control they name carries
// no text of its own in the template.
struct Caption {
    int id;
    const char *zh; // language 0
    const char *en; // language 1
};

// The caption's text in a language (0 Chinese, 1 English; another: Chinese).
constexpr const char *CaptionText(const Caption &caption, uint32_t language) {
    return language == 1 ? caption.en : caption.zh;
}

struct DialogTemplate {
    int id;
    int w, h;            // dialog units
    std::vector<CtlSpec> controls;
    std::vector<Caption> captions = {};
};

// Pixels of a dialog-unit rectangle (4 horizontal units = 6 px, 8 vertical units = 13 px).
QRect DluToPixels(int x, int y, int w, int h);

// The template with these caption rows added to those it has: each control
// a row names takes the row's Chinese text (the template types none), and
// the panel that shows it gives it the text of its language. Throws
// std::invalid_argument for a row that names no control or lacks a text.
DialogTemplate WithCaptions(DialogTemplate t, std::span<const Caption> captions = {});
