#pragma once

// The units the window shows stored values in: one enum of scales, and every divisor and unit name
// in one place. A stored value divided by its unit's divisor is the number the window shows, with
// as many decimals as the precision gives (10 is one decimal).

#include <QString>

#include <cstdint>

namespace config {

enum class Unit : uint8_t {
    None, // the value as stored
    Length, // the length divisor and precision of the unit scales
    Speed, // the speed divisor and precision
    SpeedLengthPrecision, // the speed divisor with the length precision (RQ9 speeds)
    Count, // 1, precision 1
    Volt, // massage and aux volts
    Percent, // an LED output's level
    Minutes, // time-outs
    Period, // massage cycle times
    ForcedSeconds, // the forced initialisation time
    Custom, // the custom parameters
    AuxLevel, // percent for an LED output, else volts
};

// Stored lengths are tenths of a millimetre, or 1/254 inch; speeds 1/163.84 mm/s.
inline constexpr double kMmLengthDivisor = 10.0;
inline constexpr double kInchLengthDivisor = 254.0;
inline constexpr double kMmSpeedDivisor = 163.84;
inline constexpr double kInchSpeedDivisor = 4161.536;
inline constexpr double kVoltDivisor = 9.90328820116054;
inline constexpr double kPercentDivisor = 1.28;
inline constexpr double kMinutesDivisor = 60.0;
inline constexpr double kPeriodDivisor = 0.5;
inline constexpr double kForcedSecondsDivisor = 2000.0;
inline constexpr double kCustomDivisor = 10.0;
// One volt as the massage limits step it (1 / kVoltDivisor, as the limits are written).
inline constexpr double kVoltStep = 0.1009765625;

// Divisors and precisions that follow the length unit.
struct UnitScales
{
    double lengthDivisor = kMmLengthDivisor;
    int lengthPrecision = 1;
    double speedDivisor = kMmSpeedDivisor;
    int speedPrecision = 100;

    static UnitScales forUnit(bool inch);
};

// Divisor and precision of a unit under the current unit scales.
struct Scale
{
    double divisor = 1;
    int precision = 1;
};
Scale scaleOf(Unit unit, const UnitScales& scales, bool ledOutput = false);

// The unit's name as the window's labels give it ("mm", "inch/s", "V"); empty for a plain number.
QString unitName(Unit unit, bool inch, bool ledOutput = false);

} // namespace config
