/*
 * Maps each unit to the divisor and precision the window shows it with, and to its label. Length
 * and speed follow the chosen length unit through UnitScales, and the aux level follows whether
 * the output is an LED.
 */
#include "config/units.h"

namespace config {

UnitScales UnitScales::forUnit(bool inch)
{
    // Inch lengths get two decimals and inch speeds three, so a stored length of 508 shows as 2.00
    // inch; mm lengths get none and mm speeds two.
    if (inch)
        return {kInchLengthDivisor, 100, kInchSpeedDivisor, 1000};
    return {kMmLengthDivisor, 1, kMmSpeedDivisor, 100};
}

Scale scaleOf(Unit unit, const UnitScales& s, bool ledOutput)
{
    switch (unit) {
    case Unit::None:
    case Unit::Count: return {1.0, 1};
    case Unit::Length: return {s.lengthDivisor, s.lengthPrecision};
    case Unit::Speed: return {s.speedDivisor, s.speedPrecision};
    case Unit::SpeedLengthPrecision: return {s.speedDivisor, s.lengthPrecision};
    case Unit::Volt: return {kVoltDivisor, 10};
    case Unit::Percent: return {kPercentDivisor, 10};
    case Unit::Minutes: return {kMinutesDivisor, 100};
    case Unit::Period: return {kPeriodDivisor, 10};
    case Unit::ForcedSeconds: return {kForcedSecondsDivisor, 1};
    case Unit::Custom: return {kCustomDivisor, 10};
    // An LED output's level divides by 1.28, so a stored 128 shows as 100.0 %; any other output
    // shows volts.
    case Unit::AuxLevel: return ledOutput ? Scale{kPercentDivisor, 10} : Scale{kVoltDivisor, 10};
    }
    // Reached only for a value outside the enum: the number as stored.
    return {1.0, 1};
}

QString unitName(Unit unit, bool inch, bool ledOutput)
{
    switch (unit) {
    case Unit::Length: return inch ? QStringLiteral("inch") : QStringLiteral("mm");
    case Unit::Speed:
    case Unit::SpeedLengthPrecision: return inch ? QStringLiteral("inch/s") : QStringLiteral("mm/s");
    case Unit::Volt: return QStringLiteral("V");
    case Unit::Percent: return QStringLiteral("%");
    case Unit::AuxLevel: return ledOutput ? QStringLiteral("%") : QStringLiteral("V");
    case Unit::Minutes: return QStringLiteral("min");
    case Unit::Period:
    case Unit::ForcedSeconds: return QStringLiteral("s");
    case Unit::None:
    case Unit::Count:
    // No label for these: they fall to the empty string below.
    case Unit::Custom: break;
    }
    return {};
}

} // namespace config
