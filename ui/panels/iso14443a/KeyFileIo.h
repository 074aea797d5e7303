// Key files on the Mifare Classic panels: a key file read into a list of
// keys, with a refusal in the panel's language that names the line; the keys
// found on a card written as a key file or as the binary key list, each as a
// whole file or not at all.
#pragma once

#include "cardfiles/KeyFiles.h"

#include <QString>

#include <optional>
#include <vector>

class CShellContext;

class QWidget;

namespace key_files {

// The keys of the file, each once; nothing (after telling the operator
// why) when the file is no regular file, too large, holds a line that is no
// key, or holds no key at all.
std::optional<std::vector<cardfiles::Key>> ReadKeyFile(CShellContext &context, QWidget *parent, const QString &path);

enum class MapFormat { KeyFile, KeyList };
// Asks where (the file dialog under this caption), then writes the map;
// false when the operator cancelled or the write failed (said so).
bool SaveKeyMap(CShellContext &context, QWidget *parent, const cardfiles::KeyMap &map, MapFormat format, const QString &caption);

} // namespace key_files
