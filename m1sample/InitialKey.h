// The key the form offers when it opens. It is a setting, not a constant of
// the program: [Form1] InitialKey in m1sample.ini of the user's Tolvane
// config folder; with no such setting the transport key FFFFFFFFFFFF that
// every new Mifare Classic card (the demo bench's card too) carries, so that
// Find card then Read succeed on a fresh machine.
#pragma once

#include <QString>

namespace m1sample {

QString initialKeyText();

} // namespace m1sample
