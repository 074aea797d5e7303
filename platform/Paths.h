// Folders the program uses: its own (where the driver, the pictures and the
// information file lie), and the user's config and data folders.
#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, without a trailing slash.
QString ExecutableDir();
// Tests point the program at another folder; an empty text restores the real one.
void SetExecutableDirForTesting(const QString &dir);

// $TOLVANE_CONFIG_DIR, else $XDG_CONFIG_HOME/Tolvane, else ~/.config/Tolvane.
QString ConfigDir();
// Where locks that die with the process lie: $TOLVANE_CONFIG_DIR, else
// $XDG_RUNTIME_DIR, else the config folder.
QString RuntimeDir();
// $XDG_DATA_HOME/Tolvane, else ~/.local/share/Tolvane.
QString DataDir();

// Where a writable file of the program goes: beside the executable when that
// folder is writable, else in the data folder (created when needed).
QString WritableFilePath(const QString &fileName);

} // namespace platform
