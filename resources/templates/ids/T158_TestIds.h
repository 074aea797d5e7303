// Control ids of template 158, the raw transceive test panel: the bytes to
// send, the CRC choice, Send, the response list and Clear.
#pragma once

namespace ids::test {

inline constexpr int kTemplate = 158;

inline constexpr int kDataLabel = 1218;
inline constexpr int kData = 1244;
inline constexpr int kCrc = 1243;
inline constexpr int kSend = 1241;
inline constexpr int kResultsLabel = 1219;
inline constexpr int kResults = 1062;
inline constexpr int kClear = 1068;

} // namespace ids::test
