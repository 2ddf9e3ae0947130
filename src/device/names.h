#pragma once

// Fixed names for device library statuses and box hardware IDs.

#include <QString>

#include <cstdint>

namespace device {

// The text of a device library status; "Unknown error code" for a status without a name.
QString statusName(int16_t status);

// The designation of a box hardware ID; "UNKNOWN" for an ID without an entry.
QString hardwareDesignation(uint8_t hardwareId);

// How many hardware IDs have a designation.
int hardwareDesignationCount();

} // namespace device
