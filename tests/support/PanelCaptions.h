// The caption check every panel's tests make: the panel made in Chinese and
// then in English, each listed control showing the text of that language.
#pragma once

#include "app/Settings.h"
#include "support/TestContext.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace testing_support {

struct CaptionCase {
    int id;
    const char *chinese;
    const char *english;
};

// `more` checks what else the panel shows in that language (0 Chinese,
// 1 English). The language is Chinese again afterwards.
template <class Dlg>
void ExpectCaptionsInBothLanguages(std::initializer_list<CaptionCase> cases,
                                   const std::function<void(const Dlg &, int)> &more = {}) {
    for (int lang : {0, 1}) {
        testing_support::TestContext().SetLanguage(lang);
        Dlg dlg;
        ASSERT_TRUE(dlg.Create(testing_support::TestContext()));
        for (const CaptionCase &c : cases)
            EXPECT_EQ(dlg.GetDlgItemText(c.id), QString::fromUtf8(lang ? c.english : c.chinese))
                << "control " << c.id << ", language " << lang;
        if (more) more(dlg, lang);
    }
    testing_support::TestContext().SetLanguage(0);
}

} // namespace testing_support
