// What the contact memory cards share on the bench: a serial number of their
// own to tell them apart (the chips have no UID), and their memory shown by
// vorlix-bench as rows of 16 bytes under their addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

namespace vorlix {

std::vector<uint8_t> randomSerial(size_t size, std::mt19937 &random);

// Rows of 16 bytes (fewer in the last) from `data`, each after its address
// counted from 0, under a title line when one is given.
void showRows(std::ostream &out, const uint8_t *data, size_t size, std::string_view title = {});

} // namespace vorlix
