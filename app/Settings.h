// The persisted settings, read from the registry at start-up and written
// back at exit. Other parts change them in memory only.
#pragma once

#include <QString>

#include <cstdint>

struct Settings {
    uint32_t CurCard = 1;   // card type code of the panel shown; 255 = settings panel
    uint32_t ComPort = 0;   // serial port number passed to rf_init_com
    uint32_t BaudRate = 1;  // index into kBaudTable
    uint32_t CurBitmap = 0; // background picture index (bitmap 201 + index)
    uint32_t Language = 0;  // interface language: 0 Chinese, 1 English
    // The PC/SC reader chosen in the port settings, by its name; empty: the
    // serial port ComPort. Only a driver that offers the choice uses it.
    QString PcscReader;
};

inline constexpr int kBaudTable[7] = {9600, 14400, 19200, 28800, 38400, 57600, 115200};
inline constexpr uint32_t kLanguageCount = 2;

// Bits per second of a baud rate index; an index outside the table gives
// the default rate (index 1).
inline int BaudOfIndex(uint32_t index) { return index < 7 ? kBaudTable[index] : kBaudTable[1]; }

// The process-wide settings, owned by the application object.
Settings &TheSettings();
