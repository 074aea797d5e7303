// The PC/SC readers the port settings offer beside the serial ports: what
// the driver lists, or why there is none to offer. The panel asks through
// a ReaderLister, so that tests give it readers of their own.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CReaderDriver;

struct ReaderListing {
    enum class State {
        Listed,     // the service runs; names holds its readers (perhaps none)
        NoService,  // the PC/SC service (pcscd) does not run
        NoChoice,   // the driver library is older than the PC/SC choice
        Failed,     // the driver's list failed otherwise; status says how
    };
    State state = State::NoChoice;
    QStringList names;
    int status = 0;

    bool operator==(const ReaderListing &) const = default;
};

using ReaderLister = std::function<ReaderListing()>;

// The readers as the bound driver lists them (rf_pcsc_readers).
ReaderListing ListDriverReaders(CReaderDriver &driver);

// The names of a list as the driver writes it: each name ended by a zero
// byte, the list by an empty name; nothing is read beyond `size` bytes,
// and a list without its end keeps the names that ended within them.
QStringList ReaderNamesOf(const char *list, int size);
