#include "platform/Host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Shown {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Presses a button of the box that the next messageBox call opens and
// records what the box showed.
void PressWhenShown(QMessageBox::StandardButton button, Shown &shown) {
    QTimer::singleShot(0, [button, &shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(button)->click();
    });
}

} // namespace

TEST(DefaultHost, MessageBoxesShowTheStyleAndAnswerWithTheButtonPressed) {
    using B = QMessageBox;
    struct Case {
        unsigned style;
        B::StandardButton press;
        int answer;
        B::Icon icon;
        B::StandardButtons buttons;
    } cases[] = {
        {MB_OK, B::Ok, IDOK, B::NoIcon, B::Ok},
        {MB_OK | MB_ICONERROR, B::Ok, IDOK, B::Critical, B::Ok},
        {MB_OKCANCEL | MB_ICONWARNING, B::Cancel, IDCANCEL, B::Warning, B::Ok | B::Cancel},
        {MB_OKCANCEL | MB_ICONINFORMATION, B::Ok, IDOK, B::Information, B::Ok | B::Cancel},
        {MB_YESNO | MB_ICONQUESTION, B::Yes, IDYES, B::Question, B::Yes | B::No},
        {MB_YESNO | MB_ICONQUESTION, B::No, IDNO, B::Question, B::Yes | B::No},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        Shown shown;
        PressWhenShown(c.press, shown);
        EXPECT_EQ(MessageBox(nullptr, QStringLiteral("写卡成功"), QStringLiteral("Warning"), c.style), c.answer);
        EXPECT_EQ(shown.caption, QStringLiteral("Warning"));
        EXPECT_EQ(shown.text, QStringLiteral("写卡成功"));
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, c.buttons);
    }
}

TEST(DefaultHost, AnInstalledHostServesUntilRemoved) {
    struct Fixed : Host {
        QSize screenSize() override { return {640, 480}; }
    } fixed;
    Host &defaultHost = host();
    setHost(&fixed);
    EXPECT_EQ(host().screenSize(), QSize(640, 480));
    setHost(nullptr);
    EXPECT_EQ(&host(), &defaultHost);
    EXPECT_FALSE(host().screenSize().isEmpty());
}
