/*
 * Holds the fixed catalog of parameter records. Each Row gives a stored parameter's name, the
 * control that shows it, how its number becomes text, its fallback, the conditions under which it
 * is read and written, the entry rule of its box and a hint key. A '#' in a name or control stands
 * for a number, and kTables gives each table the count of such copies: four for the reference rows
 * and the aux outputs. The accessors hand out the tables as spans. rowOfControl maps a control
 * back to its record, and entryRules and recordHints flatten all tables once into lists keyed by
 * control. The last helpers build parameter and box names from numbers.
 */
#include "config/catalog.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace config {

namespace {

using K = Kind;
using U = Unit;
using W = When;
using C = Composite;

using F = EntryFilter;
using X = ExitRule;

// A value box: its entry filter, and the rule run when it is left with the unit its limits are in.
constexpr Entry box(EntryFilter filter, ExitRule exit = ExitRule::None, Unit limitsUnit = Unit::None)
{
    // Sets box to true and the three given fields; every other field of Entry keeps its default.
    return Entry{.box = true, .onChange = filter, .onExit = exit, .limitsUnit = limitsUnit};
}
// At most `digits` digits in a row and `decimals` after the separator.
constexpr Entry digits(int digits, int decimals, ExitRule exit, Unit limitsUnit)
{
    // limitsUnit is the unit the exit rule's limits are given in. The stroke boxes use digits(4,
    // 1, ...): at most four digits, with one after the separator.
    Entry e = box(EntryFilter::Digits, exit, limitsUnit);
    e.digits = digits;
    e.decimals = decimals;
    return e;
}
// The numeric filter also runs when an item of the list is chosen.
constexpr Entry onClick(Entry e)
{
    // These modifiers take and return an Entry by value. They can therefore nest in a constant
    // expression, as in colourFirst(onClick(digits(...))), with each adding its own flag.
    e.numericOnClick = true;
    return e;
}
// A change restores the normal window colour first and leaves "Default" alone.
constexpr Entry colourFirst(Entry e)
{
    // Sets only colourFirst, so the filter, digits and exit rule of the wrapped entry are kept as
    // they were.
    e.colourFirst = true;
    return e;
}

// Per reference: read for all four rows, written for each row whose actuator list is enabled.
constexpr Row kReference[] = {
    {.name = "auto_init_plug", .control = "cmbInitPlug#", .kind = K::Composite, .fallback = 0,
     .write = W::VariousInitLock, .composite = C::InitPlug, .hint = "ServiceToolReq"},
    {.name = "stroke_max", .control = "cmbStroke#", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .entry = digits(4, 1, X::Limits, U::Length), .hint = "Stroke"},
    {.name = "stroke_min", .control = "cmbLower#", .kind = K::Scaled, .unit = U::Length, .marker = 0, .fallback = 0,
     .entry = onClick(digits(4, 1, X::Limits, U::Length)), .hint = "Lower"},
    {.name = "speed_up", .control = "cmbSpeed#", .kind = K::Scaled, .unit = U::Speed, .fallback = 65535,
     .entry = colourFirst(onClick(digits(3, 2, X::Speed, U::Speed))), .hint = "Speed"},
    {.name = "speed_dw", .control = "cmbSpeedDown#", .kind = K::Scaled, .unit = U::Speed, .fallback = 65535,
     .entry = colourFirst(onClick(digits(3, 2, X::Speed, U::Speed))), .hint = "SpeedDown"},
    {.name = "ac_disabled", .control = "cmbAcEnable#", .kind = K::Composite, .fallback = 0, .read = W::GroupBox9,
     .write = W::SlsTabGroupBox9, .composite = C::AcEnable, .hint = "AcEnable"},
    {.name = "ac_limit_up", .control = "cmbActUp#", .kind = K::Scaled, .unit = U::Count, .marker = 255, .fallback = 255,
     .read = W::GroupBox9, .write = W::SlsTabGroupBox9, .entry = box(F::Numeric), .hint = "ActUp"},
    {.name = "ac_limit_dw", .control = "cmbActDw#", .kind = K::Scaled, .unit = U::Count, .marker = 255, .fallback = 255,
     .read = W::GroupBox9, .write = W::SlsTabGroupBox9, .entry = box(F::Numeric), .hint = "ActDw"},
    {.name = "sls_up", .control = "cbxIgnUp#", .kind = K::InvertedFlag, .fallback = 0, .write = W::SlsTab,
     .hint = "IgnUp"},
    {.name = "sls_dw", .control = "cbxIgnDw#", .kind = K::InvertedFlag, .fallback = 0, .write = W::SlsTab,
     .hint = "IgnDw"},
    {.name = "sls_accelerate", .control = "", .kind = K::Composite, .fallback = 0, .write = W::SlsTab,
     .composite = C::SlsAccelerate},
    {.name = "return_sls_up", .control = "cmbSlsRetUp#", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .write = W::SlsTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SlsRetUp"},
    {.name = "return_sls_dw", .control = "cmbSlsRetDw#", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .write = W::SlsTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SlsRetDw"},
    {.name = "return_eop_up", .control = "cmbEopRetUp#", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .read = W::EopReturn, .write = W::SlsTabEopReturn, .entry = box(F::Numeric, X::Limits, U::Length),
     .hint = "EopRetUp"},
    {.name = "return_eop_dw", .control = "cmbEopRetDw#", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .read = W::EopReturn, .write = W::SlsTabEopReturn, .entry = box(F::Numeric, X::Limits, U::Length),
     .hint = "EopRetDw"},
    {.name = "safety_stroke_max", .control = "cmbSafeStrokeMax#", .kind = K::Scaled, .unit = U::Length,
     .fallback = 65535, .write = W::StopMaxTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SafeStrokeMax"},
    {.name = "safety_stroke_min", .control = "cmbSafeStrokeMin#", .kind = K::Scaled, .unit = U::Length,
     .fallback = 65535, .write = W::StopMinTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SafeStrokeMin"},
    {.name = "safety_speed_up", .control = "cmbSafeSpeedUp#", .kind = K::Scaled, .unit = U::Speed, .fallback = 65535,
     .write = W::StopMaxTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SafeSpeedUp"},
    {.name = "safety_speed_dw", .control = "cmbSafeSpeedDw#", .kind = K::Scaled, .unit = U::Speed, .fallback = 65535,
     .write = W::StopMinTab, .entry = box(F::Numeric, X::Limits, U::Length), .hint = "SafeSpeedDw"},
    {.name = "safety_stop_max_up", .control = "cbxSafeMaxUp#", .kind = K::Flag, .fallback = 0, .write = W::StopMaxTab,
     .hint = "SafeMaxUp"},
    {.name = "safety_stop_max_dw", .control = "cbxSafeMaxDw#", .kind = K::Flag, .fallback = 0, .write = W::StopMaxTab,
     .hint = "SafeMaxDw"},
    {.name = "safety_stop_min_up", .control = "cbxSafeMinUp#", .kind = K::Flag, .fallback = 0, .write = W::StopMinTab,
     .hint = "SafeMinUp"},
    {.name = "safety_stop_min_dw", .control = "cbxSafeMinDw#", .kind = K::Flag, .fallback = 0, .write = W::StopMinTab,
     .hint = "SafeMinDw"},
    {.name = "safety_speed_max_up", .control = "cbxSafeSpeedMaxUp#", .kind = K::Flag, .fallback = 0,
     .write = W::StopMaxTab, .hint = "SafeSpeedMaxUp"},
    {.name = "safety_speed_max_dw", .control = "cbxSafeSpeedMaxDw#", .kind = K::Flag, .fallback = 0,
     .write = W::StopMaxTab, .hint = "SafeSpeedMaxDw"},
    {.name = "safety_speed_min_up", .control = "cbxSafeSpeedMinUp#", .kind = K::Flag, .fallback = 0,
     .write = W::StopMinTab, .hint = "SafeSpeedMinUp"},
    {.name = "safety_speed_min_dw", .control = "cbxSafeSpeedMinDw#", .kind = K::Flag, .fallback = 0,
     .write = W::StopMinTab, .hint = "SafeSpeedMinDw"},
    {.name = "safety_lock_max", .control = "cbxUnlockMax#", .kind = K::Flag, .fallback = 0, .write = W::StopMaxTab,
     .hint = "SafeUnlockMax"},
    {.name = "safety_lock_min", .control = "cbxUnlockMin#", .kind = K::Flag, .fallback = 0, .write = W::StopMinTab,
     .hint = "SafeUnlockMin"},
    {.name = "no_impulse_key", .control = "cbxImpUp#", .kind = K::Composite, .fallback = 0, .write = W::VariousImpulse,
     .composite = C::ImpulseKeys},
};

// The RQ9 tab: row 1 the backrest (ref1_), row 2 the legrest (ref2_).
constexpr Row kRq9[] = {
    {.name = "ref1_stroke_max", .control = "cmbRq9BMax", .kind = K::Angle, .defaultText = "68", .fallback = 819,
     .entry = onClick(box(F::None, X::Angle)), .hint = "Rq9BackMax"},
    {.name = "ref1_stroke_min", .control = "cmbRq9BMin", .kind = K::Angle, .defaultText = "0", .fallback = 65535,
     .entry = onClick(box(F::None, X::Angle)), .hint = "Rq9BackMin"},
    {.name = "ref1_speed_up", .control = "cmbRq9BSpeedUp", .kind = K::Scaled, .unit = U::SpeedLengthPrecision,
     .fallback = 65535, .entry = onClick(box(F::None, X::Limits, U::Speed)), .hint = "Rq9BackSpeedUp"},
    {.name = "ref1_speed_dw", .control = "cmbRq9BSpeedDw", .kind = K::Scaled, .unit = U::SpeedLengthPrecision,
     .fallback = 65535, .entry = onClick(box(F::None, X::Limits, U::Speed)), .hint = "Rq9BackSpeedDown"},
    {.name = "ref2_stroke_max", .control = "cmbRq9LMax", .kind = K::Angle, .defaultText = "45", .fallback = 548,
     .entry = onClick(box(F::None, X::Angle)), .hint = "Rq9LegMax"},
    {.name = "ref2_stroke_min", .control = "cmbRq9LMin", .kind = K::Angle, .defaultText = "0", .fallback = 65535,
     .entry = onClick(box(F::None, X::Angle)), .hint = "Rq9LegMin"},
    {.name = "ref2_speed_up", .control = "cmbRq9LSpeedUp", .kind = K::Scaled, .unit = U::SpeedLengthPrecision,
     .fallback = 65535, .entry = onClick(box(F::None, X::Limits, U::Speed)), .hint = "Rq9LegSpeedUp"},
    {.name = "ref2_speed_dw", .control = "cmbRq9LSpeedDw", .kind = K::Scaled, .unit = U::SpeedLengthPrecision,
     .fallback = 65535, .entry = onClick(box(F::None, X::Limits, U::Speed)), .hint = "Rq9LegSpeedDown"},
    {.name = "dcout1_timeout", .control = "cmbRq9UblTO", .kind = K::Scaled, .unit = U::Minutes, .marker = 4095,
     .fallback = 4095, .entry = onClick(box(F::None, X::AuxTimeout, U::Minutes)), .hint = "Rq9UblTimeout"},
};

// The MZ40 tab; the last two on the advanced Various tab.
constexpr Row kMz40[] = {
    {.name = "power_led", .control = "cmbPowerLED", .kind = K::ItemIndex, .fallback = 0, .read = W::Mz40,
     .write = W::Mz40},
    {.name = "pairing_blink", .control = "cmbPairingBlink", .kind = K::ItemIndex, .fallback = 0, .read = W::Mz40,
     .write = W::Mz40},
    {.name = "impulse_toggle_disabled", .control = "cmbImpulseToggle", .kind = K::ItemIndex, .fallback = 0,
     .read = W::Mz40, .write = W::Mz40},
    {.name = "impulse_toggle_state", .control = "cmbImpulseToggleState", .kind = K::ItemIndex, .fallback = 0,
     .read = W::Mz40, .write = W::Mz40},
    {.name = "under_bed_light", .control = "cmbUblToggle", .kind = K::ItemIndex, .fallback = 0, .read = W::Mz40,
     .write = W::Mz40},
    {.name = "pwm_duty", .control = "cmbPwmDuty", .kind = K::Composite, .fallback = 90, .read = W::Mz40Standard,
     .write = W::Mz40Standard, .composite = C::PwmDuty},
    {.name = "dcout1_timeout_enlarged", .control = "ComboBoxUblTimeout", .kind = K::Composite, .fallback = 0,
     .read = W::Mz40Advanced, .write = W::Mz40Advanced, .composite = C::UblTimeoutEnlarged,
     .entry = box(F::WholeNumber, X::Limits)},
    {.name = "snore_speed", .control = "cmbSnoreSpeed", .kind = K::Scaled, .unit = U::Speed, .fallback = 65535,
     .read = W::Mz40Advanced, .write = W::Mz40Advanced},
    {.name = "snore_time", .control = "cmbSnoreTime", .kind = K::ItemIndex, .fallback = 0, .read = W::Mz40Advanced,
     .write = W::Mz40Advanced},
    {.name = "snore_memory", .control = "cmbSnoreMemory", .kind = K::Composite, .fallback = 0, .read = W::Mz40Advanced,
     .write = W::Mz40Advanced, .composite = C::SnoreMemory},
    {.name = "chirps_disabled", .control = "cmbChirps", .kind = K::ItemIndex, .fallback = 0, .read = W::Mz40Advanced,
     .write = W::Mz40Advanced},
    {.name = "ref_always_parallel", .control = "", .kind = K::Composite, .fallback = 0, .read = W::Mz40Advanced,
     .write = W::Mz40Advanced, .composite = C::RefAlwaysParallel},
    {.name = "reset_only_parallel", .control = "ComboBoxResetOnlyParallel", .kind = K::ItemIndex, .fallback = 0,
     .read = W::Mz40Advanced, .write = W::Mz40Advanced},
};

// The massage groups: read while the Aux/Massage tab is shown, written while gbMassageModes is.
constexpr Row kMassage[] = {
    {.name = "massage_mode_hard_wave", .control = "cbxHardWave", .kind = K::Flag, .fallback = 0, .read = W::AuxTab,
     .write = W::MassageModes, .hint = "HardWave"},
    {.name = "massage_mode_soft_wave", .control = "cbxSoftWave", .kind = K::Flag, .fallback = 0, .read = W::AuxTab,
     .write = W::MassageModes, .hint = "SoftWave"},
    {.name = "massage_mode_hard_puls", .control = "cbxHardPulse", .kind = K::Flag, .fallback = 0, .read = W::AuxTab,
     .write = W::MassageModes, .hint = "HardPulse"},
    {.name = "massage_mode_soft_puls", .control = "cbxSoftPulse", .kind = K::Flag, .fallback = 0, .read = W::AuxTab,
     .write = W::MassageModes, .hint = "SoftPulse"},
    {.name = "massage_mode_constant", .control = "cbxCont", .kind = K::Flag, .fallback = 0, .read = W::AuxTab,
     .write = W::MassageModes, .hint = "Constant"},
    {.name = "massage_mode_next_restore", .control = "cbxMasNextIsWave", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "NextIsWave"},
    {.name = "massage_volt_min", .control = "cmbMasIntLow", .kind = K::Scaled, .unit = U::Volt, .marker = 255,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Intensity, U::Volt),
     .hint = "MasIntLow"},
    {.name = "massage_volt_max", .control = "cmbMasIntHi", .kind = K::Scaled, .unit = U::Volt, .marker = 255,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Intensity, U::Volt),
     .hint = "MasIntHi"},
    {.name = "massage_volt_step", .control = "cmbMasIntStep", .kind = K::Scaled, .unit = U::Volt, .marker = 255,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Intensity, U::Volt),
     .hint = "MasIntStep"},
    {.name = "massage_volt_low", .control = "cmbMasWaveMin", .kind = K::Scaled, .unit = U::Volt, .marker = 255,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Intensity, U::Volt),
     .hint = "MasWaveMin"},
    {.name = "massage_vol_stop_up", .control = "cbxMasIntCirUp", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "MasIntCirUp"},
    {.name = "massage_vol_stop_dw", .control = "cbxMasIntCirDw", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "MasIntCirDw"},
    {.name = "massage_no_vol_off_dw", .control = "cbxMasIntStop", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "MasIntStop"},
    {.name = "massage_period_max", .control = "cmbMasCycleHi", .kind = K::Scaled, .unit = U::Period, .marker = 15,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Cycle, U::Period),
     .hint = "MasCycleHi"},
    {.name = "massage_period_min", .control = "cmbMasCycleLow", .kind = K::Scaled, .unit = U::Period, .marker = 15,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Cycle, U::Period),
     .hint = "MasCycleLow"},
    {.name = "massage_period_step", .control = "cmbMasCycleStep", .kind = K::Scaled, .unit = U::Period, .marker = 15,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Cycle, U::Period),
     .hint = "MasCycleStep"},
    {.name = "massage_per_stop_up", .control = "cbxMasCycleCirUp", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "MasCycleCirUp"},
    {.name = "massage_per_stop_dw", .control = "cbxMasCycleCirDw", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxTab, .write = W::MassageModes, .hint = "MasCycleCirDw"},
    {.name = "massage_timeout", .control = "cmbMasTO", .kind = K::Scaled, .unit = U::Minutes, .marker = 4095,
     .fallback = 65535, .read = W::AuxTab, .write = W::MassageModes, .entry = digits(3, 1, X::Cycle, U::Period),
     .hint = "MasTO"},
};

// One aux output N, read and written while gbAuxOutputs is shown.
constexpr Row kAux[] = {
    {.name = "dcout#_timeout", .control = "cmbAuxTO#", .kind = K::Scaled, .unit = U::Minutes, .marker = 4095,
     .defaultText = "Off", .fallback = 4095, .read = W::AuxOutputs, .write = W::AuxOutputs,
     .entry = digits(2, 2, X::AuxTimeout, U::Minutes), .hint = "AuxTO"},
    {.name = "dcout#_type", .control = "cmbAuxType#", .kind = K::Composite, .fallback = 0, .read = W::AuxOutputs,
     .write = W::AuxOutputs, .composite = C::AuxType, .hint = "AuxType"},
    {.name = "dcout#_voltmax", .control = "cmbAuxMax#", .kind = K::Scaled, .unit = U::AuxLevel, .marker = 255,
     .fallback = 65535, .read = W::AuxOutputs, .write = W::AuxOutputs, .entry = digits(3, 1, X::AuxRange, U::AuxLevel),
     .hint = "AuxMax"},
    {.name = "dcout#_voltmin", .control = "cmbAuxMin#", .kind = K::Scaled, .unit = U::AuxLevel, .marker = 255,
     .fallback = 65535, .read = W::AuxOutputs, .write = W::AuxOutputs, .composite = C::AuxVoltMin,
     .entry = digits(3, 1, X::AuxRange, U::AuxLevel), .hint = "AuxMin"},
    {.name = "dcout#_step", .control = "cmbAuxStep#", .kind = K::Scaled, .unit = U::AuxLevel, .marker = 255,
     .fallback = 65535, .read = W::AuxOutputs, .write = W::AuxOutputs, .entry = digits(3, 1, X::AuxRange, U::AuxLevel),
     .hint = "AuxStep"},
    {.name = "dcout#_vol_stop_up", .control = "cbxAuxCirUp#", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxOutputs, .write = W::AuxOutputs, .hint = "AuxCirUp"},
    {.name = "dcout#_vol_stop_dw", .control = "cbxAuxCirDw#", .kind = K::InvertedFlag, .fallback = 0,
     .read = W::AuxOutputs, .write = W::AuxOutputs, .hint = "AuxCirDw"},
    {.name = "dcout#_vol_off_dw", .control = "cbxAuxCirStop#", .kind = K::Flag, .fallback = 0, .read = W::AuxOutputs,
     .write = W::AuxOutputs, .hint = "AuxCirStop"},
};

// The aux outputs as a whole.
constexpr Row kAuxCommon[] = {
    {.name = "extern_ubl", .control = "cbxExternUBL", .kind = K::Flag, .fallback = 0, .read = W::AuxOutputs,
     .write = W::AuxOutputs, .hint = "ExternUBL"},
};

// The Various and Custom tabs.
constexpr Row kVarious[] = {
    {.name = "forced_init_time", .control = "cmbForced", .kind = K::TruncatedScaled, .unit = U::ForcedSeconds,
     .fallback = 65535, .read = W::VariousTab, .write = W::VariousForcedInit, .entry = digits(2, 0, X::Limits, U::None),
     .hint = "Forced"},
    {.name = "default_power", .control = "cmbPowerSetting", .kind = K::Composite, .fallback = 0, .read = W::VariousTab,
     .write = W::VariousPowerSettings, .composite = C::PowerSetting, .entry = box(F::None), .hint = "PowerSetting"},
    {.name = "goto_standby", .control = "cbxDisableZero", .kind = K::InvertedFlag, .fallback = 0, .read = W::VariousTab,
     .write = W::ZeroPower, .hint = "DisableZeroPower"},
    {.name = "plug_type", .control = "cmbPlugUse", .kind = K::Composite, .fallback = 0, .read = W::VariousTab,
     .write = W::VariousPlugUsage, .composite = C::PlugType, .hint = "PlugUse"},
    {.name = "impulse_stop_same", .control = "rbImpStopAll", .kind = K::Composite, .fallback = 0, .read = W::VariousTab,
     .write = W::VariousImpulse, .composite = C::ImpulseStopSame},
    {.name = "custom1", .control = "cmbPar1", .kind = K::Scaled, .unit = U::Custom, .marker = 0, .fallback = 0,
     .read = W::VariousTab, .write = W::CustomTab, .entry = box(F::Numeric), .hint = "Par1"},
    {.name = "custom2", .control = "cmbPar2", .kind = K::Scaled, .unit = U::Custom, .marker = 0, .fallback = 0,
     .read = W::VariousTab, .write = W::CustomTab, .entry = box(F::Numeric), .hint = "Par2"},
    {.name = "custom3", .control = "cmbPar3", .kind = K::Scaled, .unit = U::Custom, .marker = 0, .fallback = 0,
     .read = W::VariousTab, .write = W::CustomTab, .entry = box(F::Numeric), .hint = "Par3"},
    {.name = "custom4", .control = "cmbPar4", .kind = K::Scaled, .unit = U::Custom, .marker = 0, .fallback = 0,
     .read = W::VariousTab, .write = W::CustomTab, .entry = box(F::Numeric), .hint = "Par4"},
};

// The Reset tab's impulse boxes of the two reset drives.
constexpr Row kReset[] = {
    {.name = "mem7_inv_impulse", .control = "cbxImpResDw", .kind = K::InvertedFlag, .fallback = 0, .read = W::ResetTab,
     .write = W::ResetTab, .hint = "ImpulseDw"},
    {.name = "mem7_impulse", .control = "cbxImpResDw", .kind = K::Composite, .fallback = 0, .read = W::Never,
     .write = W::ResetTab, .composite = C::ResetImpulse},
    {.name = "mem8_inv_impulse", .control = "cbxImpResUp", .kind = K::InvertedFlag, .fallback = 0, .read = W::ResetTab,
     .write = W::ResetTab, .hint = "ImpulseUp"},
    {.name = "mem8_impulse", .control = "cbxImpResUp", .kind = K::Composite, .fallback = 0, .read = W::Never,
     .write = W::ResetTab, .composite = C::ResetImpulse},
};

// The Settings tab of the standard view.
constexpr Row kStandardReference[] = {
    {.name = "stroke_max", .control = "cmbStrokeLt", .kind = K::Scaled, .unit = U::Length, .fallback = 65535,
     .entry = box(F::Numeric, X::Limits, U::Length)},
    {.name = "stroke_min", .control = "cmbLowerLt", .kind = K::Scaled, .unit = U::Length, .marker = 0, .fallback = 0,
     .entry = box(F::Numeric, X::Limits, U::Length)},
    {.name = "safety_stroke_min", .control = "cmbSafeStrokeMinLt", .kind = K::Scaled, .unit = U::Length,
     .fallback = 65535, .entry = box(F::Numeric, X::Limits, U::Length)},
};
// A lone record for the standard view's forced-init box. It shares its parameter name with the
// Various tab's record but has its own control, so lookups by control reach each separately. Its
// entry gives no limits unit.
constexpr Row kStandardForced{.name = "forced_init_time", .control = "cmbForcedLt", .kind = K::TruncatedScaled,
                              .unit = U::ForcedSeconds, .fallback = 65535, .entry = box(F::Numeric, X::Limits),
                              .hint = "Forced"};

// The value boxes that store no parameter of their own.
constexpr EntryRule kValueBoxes[] = {
    {"cmbEopUp#", 4, box(F::None, X::Limits, U::Length)},
    {"cmbEopDw#", 4, box(F::None, X::Limits, U::Length)},
    {"cmbRefUp#", 8, box(F::None, X::ResetDrive)},
    {"cmbRefDown#", 8, box(F::None, X::ResetDrive)},
};

// Every table of records, each with the count of its '#' controls.
struct Table
{
    // A view of one of the constexpr arrays above.
    std::span<const Row> rows;
    // How many numbered copies the table's '#' controls have; 1 for tables without them.
    int count;
};
// The order counts. rowOfControl returns the first match and entryRules keeps the first rule per
// control, both walking this array from the start. kStandardForced is a single Row, so it is
// wrapped as a span of one.
constexpr Table kTables[] = {{kReference, 4}, {kRq9, 1},      {kMz40, 1},  {kMassage, 1},
                             {kAux, 4},       {kAuxCommon, 1}, {kVarious, 1}, {kReset, 1},
                             {kStandardReference, 1}, {std::span<const Row>(&kStandardForced, 1), 1}};

} // namespace

// The arrays have static storage, so these spans stay valid for the whole run.
std::span<const Row> referenceRows() { return kReference; }
std::span<const Row> rq9Rows() { return kRq9; }
std::span<const Row> mz40Rows() { return kMz40; }
std::span<const Row> massageRows() { return kMassage; }
std::span<const Row> auxRows() { return kAux; }
std::span<const Row> variousRows() { return kVarious; }
std::span<const Row> resetRows() { return kReset; }

// Returns the record whose control pattern fits `control`, or nullptr when none does.
const Row* rowOfControl(const QString& control)
{
    const auto matches = [&control](const char* pattern) {
        const QLatin1String p(pattern);
        // Records with no control, such as sls_accelerate, never match.
        if (p.isEmpty())
            return false;
        if (!p.endsWith(u'#'))
            return control == p;
        // A '#' pattern matches a name of the same length that ends in any digit. "cmbStroke#"
        // matches "cmbStroke3", but not "cmbStroke12" or "cmbStrokeLt". The digit is not checked
        // against the table's count.
        return control.size() == p.size() && control.back().isDigit() && control.startsWith(p.chopped(1));
    };
    // The first match wins. "cbxImpResDw" is the control of two Reset records, and
    // mem7_inv_impulse, the first of them, is returned.
    for (const Table& table : kTables)
        for (const Row& row : table.rows)
            if (matches(row.control))
                return &row;
    return nullptr;
}

// Same static arrays as the accessors above.
std::span<const Row> auxCommonRows() { return kAuxCommon; }
std::span<const Row> standardReferenceRows() { return kStandardReference; }
// Returned by reference to the static record, not as a span.
const Row& standardForcedRow() { return kStandardForced; }
// One EntryRule per control of a record that has a box, followed by the value boxes that store no
// parameter.
std::span<const EntryRule> entryRules()
{
    // Built on the first call and kept. A function-local static is initialised only once, even
    // when first calls run concurrently.
    static const std::vector<EntryRule> rules = [] {
        std::vector<EntryRule> all;
        for (const Table& table : kTables)
            for (const Row& row : table.rows)
                if (row.entry.box && std::none_of(all.begin(), all.end(), [&row](const EntryRule& r) {
                        // Controls are compared by content, so the same control text in two tables
                        // gives one rule: the first in kTables order.
                        return std::strcmp(r.control, row.control) == 0;
                    }))
                    all.push_back({row.control, table.count, row.entry});
        // kValueBoxes are added after the records and are not checked against them.
        all.insert(all.end(), std::begin(kValueBoxes), std::end(kValueBoxes));
        return all;
    }();
    return rules;
}

// One hint per record that has one, in kTables order, with duplicates kept.
std::span<const RecordHint> recordHints()
{
    static const std::vector<RecordHint> hints = [] {
        std::vector<RecordHint> all;
        for (const Table& table : kTables)
            for (const Row& row : table.rows)
                if (row.hint)
                    all.push_back({row.control, std::strchr(row.control, '#') ? table.count : 0, row.hint});
        return all;
    }();
    return hints;
}

// For example, referencePrefix(2) gives "ref2_".
QString referencePrefix(int n)
{
    return QStringLiteral("ref%1_").arg(n);
}

// For example, channelParameter(3) gives "channel3".
QString channelParameter(int n)
{
    return QStringLiteral("channel%1").arg(n);
}

// The stem is read as Latin-1. For example, memoryParameter(7, "impulse") gives "mem7_impulse".
QString memoryParameter(int memory, const char* stem)
{
    return QStringLiteral("mem%1_").arg(memory) + QString::fromLatin1(stem);
}

// The slot counts from 0 while the position counts down from 8 as the column rises. Slot 0, column
// 0 gives "mem1_pos8"; slot 2, column 5 gives "mem3_pos3".
QString memoryPositionParameter(int slot, int column)
{
    return QStringLiteral("mem%1_pos%2").arg(slot + 1).arg(8 - column);
}

const char* resetDriveBoxPattern(int memory)
{
    // Memory 8 takes the Up box, and every other number, not only 7, takes the Down one; the two
    // functions below choose the same way.
    return memory == 8 ? "cmbRefUp#" : "cmbRefDown#";
}

const char* resetOrderBox(int memory)
{
    return memory == 8 ? "cmbRefOrderUp" : "cmbRefOrderDown";
}

const char* resetPairBox(int memory)
{
    return memory == 8 ? "cmbRefPairUp" : "cmbRefPairDown";
}

// For example, stepParameter(7, 2) gives "priority_memory7_ref2".
QString stepParameter(int memory, int reference)
{
    return QStringLiteral("priority_memory%1_ref%2").arg(memory).arg(reference);
}

// The messages name a mode by the tag its files carry.
QString productNameOfMode(int mode)
{
    // The tag's bytes are read as Latin-1.
    return QString::fromLatin1(productTag(mode));
}

// Modes 0 to 4 each have their own tag. Any other mode, negatives included, gets mode 0's tag.
const char* productTag(int mode)
{
    // A static array of pointers to literals, so the returned pointer stays valid after the call.
    static const char* const tags[] = {"KVR5E", "WZQ", "RQ9", "MZ40STD", "MZ40ADV"};
    return tags[(mode >= 0 && mode <= 4) ? mode : 0];
}

} // namespace config
