// For tests that run the program in a subprocess, where no one can answer a
// message box: with TOLVANE_AUTO_ANSWER=1 every box is printed on standard
// error ("message box: <caption>: <text>") and answered at once with its
// first button (OK or Yes). Everything else stays with the default host.
#pragma once

#include "platform/Host.h"

class AutoAnswerHost : public platform::Host {
public:
    // Installs the host when TOLVANE_AUTO_ANSWER is 1; removes it when destroyed.
    AutoAnswerHost();
    ~AutoAnswerHost() override;

    int messageBox(QWidget *parent, const QString &text, const QString &caption, unsigned style) override;

private:
    bool m_installed = false;
};
