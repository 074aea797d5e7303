// The file system of a card running CardOs, as vorlix-bench shows it: the
// header, then the tree from the MF, each file with its identifier, kind,
// size and access conditions, keys and PINs with their counters, and each
// EF's contents under it.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace vorlix {

void showCosFileSystem(std::ostream &out, const std::vector<uint8_t> &memory);

} // namespace vorlix
