// m1sample: finds a Mifare Classic card, authenticates, reads, writes and
// halts it through the reader driver, in one window.
#include "m1sample/InitialKey.h"
#include "m1sample/TForm1.h"
#include "m1sample/VorlixReader.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    m1sample::VorlixReader reader;
    m1sample::TForm1 form(reader, m1sample::initialKeyText());
    form.show();
    return app.exec();
}
