#pragma once

// Channels and references: the code of "channel1" to "channel4" and the reference selection
// presets, as numbers. The window's boxes and buttons for them are in form/channelcontrols.h.

#include <array>
#include <cstdint>

namespace config {

inline constexpr uint16_t kAutomaticChannel = 65535;

// aIndex/bIndex are the item indexes of the A and B port boxes.
uint16_t encodeChannel(int aIndex, int aTag, int bIndex, int mode);
struct DecodedChannel
{
    int a = 0;
    int b = 0;
    bool ok = true;
};
DecodedChannel decodeChannel(uint16_t code, int mode);

enum class Selection { PnP, OneRef, TwoPar, TwoPlusTwo, ThreePar, Single, Custom };
Selection selectionForCodes(const std::array<uint16_t, 4>& codes, int mode);

} // namespace config
