#include "platform/Host.h"

#include <QApplication>
#include <QDesktopServices>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QUrl>

namespace platform {
namespace {

Host g_defaultHost;
Host *g_host = &g_defaultHost;
std::function<ButtonTexts()> g_buttonTexts;

void Relabel(QMessageBox &box, QMessageBox::StandardButton which, const QString &text) {
    if (QAbstractButton *button = box.button(which); button && !text.isEmpty()) button->setText(text);
}

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(unsigned style) {
    switch (style & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

} // namespace

int Host::messageBox(QWidget *parent, const QString &text, const QString &caption,
                     unsigned style) {
    QMessageBox box(IconOf(style), caption, text, ButtonsOf(style), parent);
    labelStandardButtons(box);
    return AnswerOf(box.exec());
}

void setButtonTextsSource(std::function<ButtonTexts()> source) { g_buttonTexts = std::move(source); }

void labelStandardButtons(QMessageBox &box) {
    if (!g_buttonTexts) return;
    const ButtonTexts texts = g_buttonTexts();
    Relabel(box, QMessageBox::Ok, texts.ok);
    Relabel(box, QMessageBox::Cancel, texts.cancel);
    Relabel(box, QMessageBox::Yes, texts.yes);
    Relabel(box, QMessageBox::No, texts.no);
}

void Host::beep(unsigned) { QApplication::beep(); }

void Host::sleep(unsigned milliseconds) { QThread::msleep(milliseconds); }

void Host::beginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void Host::endWaitCursor() { QApplication::restoreOverrideCursor(); }

QSize Host::screenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QDate Host::today() { return QDate::currentDate(); }

bool Host::shellOpen(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString Host::saveFileName(QWidget *parent, const QString &caption, const QString &suggestedName) {
    return QFileDialog::getSaveFileName(parent, caption, suggestedName);
}

QString Host::openFileName(QWidget *parent, const QString &caption) {
    return QFileDialog::getOpenFileName(parent, caption);
}

Host &host() { return *g_host; }

void setHost(Host *replacement) { g_host = replacement ? replacement : &g_defaultHost; }

} // namespace platform
