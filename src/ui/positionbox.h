#pragma once

// A memory position in a value box: shown in the unit, and read back as it was shown while the user
// has not edited it.

#include "rules/memorytable.h"

#include <cstdint>

class QComboBox;

namespace rules {

// The position's text, or its item for a special position.
void showPosition(QComboBox* box, uint16_t value, const PositionUnit& unit);
// The position a box holds: the one it was shown with while the user has not edited it, else its
// text as a position.
uint16_t storePosition(const QComboBox* box, const PositionUnit& unit);

} // namespace rules
