/*
 * Converts between the two port boxes of a channel and its stored 16-bit code, and recognises the
 * reference selection presets from the four codes. encodeChannel and decodeChannel share the
 * layout: codes below 8 are a single reference, 65535 is automatic, and any other code holds the A
 * port in its low byte and the B port in its high byte.
 */
#include "config/channels.h"

namespace config {

uint16_t encodeChannel(int aIndex, int aTag, int bIndex, int mode)
{
    // An A index below 8 whose tag is 65535 or more gives the automatic code, whatever the B box
    // holds.
    if (aTag >= 65535 && aIndex < 8)
        return kAutomaticChannel;
    // Mode 0 keeps the index; other modes reverse it, so index 2 is stored as 5.
    if (aIndex < 8)
        return uint16_t(mode == 0 ? aIndex : 7 - aIndex);
    // Indexes from 12 are pushed past 13-15: 12 becomes 16. B index 0 becomes 8 and 4 becomes 16.
    // So A 8 with B 1 gives 8 + 256 × 9 = 2312.
    const int a = aIndex < 12 ? aIndex : aIndex + 4;
    const int b = bIndex < 4 ? bIndex + 8 : bIndex + 12;
    return uint16_t(a + 256 * b);
}

DecodedChannel decodeChannel(uint16_t code, int mode)
{
    DecodedChannel d;
    if (code < 8) {
        // Here modes 0 and 2 keep the code and the other modes reverse it.
        d.a = (mode == 0 || mode == 2) ? code : 7 - code;
        d.b = 0;
        return d;
    }
    int a = code & 0xFF;
    int b = code >> 8;
    // A byte of 13-15 or 18 and above marks the code not ok and reads as 0.
    auto invalid = [](int v) { return v >= 18 || (v >= 13 && v <= 15); };
    if (invalid(a)) {
        d.ok = false;
        a = 0;
    } else if (a == 16 || a == 17) {
        a -= 4;
    }
    if (invalid(b)) {
        d.ok = false;
        b = 0;
    }
    // The two steps bring B back to an index: 9 gives 1, and 16 gives 8, then 4.
    if (b >= 8)
        b -= 8;
    if (b >= 8)
        b -= 4;
    d.a = a;
    d.b = b;
    return d;
}

Selection selectionForCodes(const std::array<uint16_t, 4>& c, int mode)
{
    bool allAux = true;
    bool anyAuto = false;
    for (uint16_t code : c) {
        allAux = allAux && code >= 8;
        anyAuto = anyAuto || code == 65535;
    }
    // When every code is 8 or more, PnP is chosen only in mode 0 with at least one automatic code.
    if (allAux)
        return (anyAuto && mode == 0) ? Selection::PnP : Selection::Custom;
    auto zeroOrAux = [](uint16_t v) { return v == 0 || v >= 8; };
    if (c[0] == 0 && c[1] == 0 && zeroOrAux(c[2]) && zeroOrAux(c[3]))
        return Selection::OneRef;
    const std::array<uint16_t, 4> twoPar{0, 0, 1, 2}, twoPlusTwo{0, 0, 1, 1}, threePar{0, 0, 0, 1}, single{0, 1, 2, 3};
    if (c == twoPar)
        return Selection::TwoPar;
    if (c == twoPlusTwo)
        return Selection::TwoPlusTwo;
    if (c == threePar)
        return Selection::ThreePar;
    if (c == single)
        return Selection::Single;
    return Selection::Custom;
}

} // namespace config
