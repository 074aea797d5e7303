// The key the form offers when it opens. It is a setting, not a constant of
// the program: [Form1] InitialKey in m1sample.ini of the user's Tolvane
// config folder; with no such setting the sample's demonstration key.
#pragma once

#include <QString>

namespace m1sample {

QString initialKeyText();

} // namespace m1sample
