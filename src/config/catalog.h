#pragma once

// The parameter catalog: one record per parameter the window moves, with its control, how its value
// is converted and when it is read and written, the rules of its value box and its hint key. The
// transfers walk these tables; the entry-rule wiring and the hint binding are derived from them.

#include "config/conversions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace config {

enum class Kind : uint8_t {
    Scaled, // showScaled / storeScaled
    TruncatedScaled, // showScaled / storeTextScaled: the stored value is cut, not rounded
    Angle, // showAngle / storeAngle
    Flag, // checked when not 0; 1/0
    InvertedFlag, // checked when 0; 0/1
    ItemIndex, // showListValue by index; the selected index
    Composite, // handled by its own rule
};

enum class Composite : uint8_t {
    None,
    InitPlug, // auto_init_plug + use_init_plug in cmbInitPlug#
    AcEnable, // ac_disabled + ac_plug in cmbAcEnable#
    SlsAccelerate, // remembered per row
    ImpulseKeys, // no_impulse_key + the three keys
    PwmDuty,
    UblTimeoutEnlarged,
    SnoreMemory,
    RefAlwaysParallel,
    AuxType,
    AuxVoltMin, // written from the min box only when the output is variable
    PowerSetting,
    PlugType,
    ImpulseStopSame,
    ResetImpulse, // mem7/mem8 impulse: written only, the flag of the box
};

// When a row is moved; evaluated by the transfers against the window.
enum class When : uint8_t {
    Always,
    Never,
    GroupBox9, // GroupBox9 shown
    EopReturn, // the row's cmbEopRetUp# shown
    SlsTab,
    SlsTabGroupBox9,
    SlsTabEopReturn,
    StopMaxTab,
    StopMinTab,
    VariousTab,
    VariousInitLock, // Various tab and gbInitLock
    VariousImpulse, // Various tab and gbImpulseDrive
    VariousForcedInit,
    VariousPowerSettings,
    VariousPlugUsage,
    ZeroPower, // gbZeroPower itself shown
    CustomTab,
    ResetTab,
    Mz40, // the MZ40 tab shown
    Mz40Standard, // and mode 3
    Mz40Advanced, // and mode 4
    AuxTab,
    MassageModes, // gbMassageModes shown
    AuxOutputs, // gbAuxOutputs shown
};

// What cleans a box's text while the user types.
enum class EntryFilter : uint8_t {
    None,
    Digits, // at most `digits` digits in a row and `decimals` after the decimal separator
    Numeric, // digits and one decimal separator; a word becomes the box's "Default"
    WholeNumber, // a typed text keeps only its leading whole number
};

// What runs when the user leaves a box.
enum class ExitRule : uint8_t {
    None, // nothing
    Limits, // the limits check with the factor
    Speed, // the limits check, then the pair of speed boxes of the reference mirrored
    AuxTimeout, // the limits check in minutes; a time of 0 then selects the box's first item
    AuxRange, // an aux output's setting, minimum and step kept in order
    Intensity, // the massage intensities, their step and the wave minimum kept in order
    Cycle, // the massage cycle times and their step kept in order
    Angle, // an RQ9 angle against its stroke limits; backrest and legrest in order
    ResetDrive, // a reset drive's positions: a value slot taken or given back
};

// How the user types into a parameter's value box and what runs when the box is left.
struct Entry
{
    bool box = false; // the control is a value box with these rules
    EntryFilter onChange = EntryFilter::None;
    int digits = 0;
    int decimals = 0;
    bool numericOnClick = false; // the numeric filter also runs when an item is chosen
    bool colourFirst = false; // a change restores the normal window colour first and leaves "Default" alone
    ExitRule onExit = ExitRule::None;
    Unit limitsUnit = Unit::None; // the shown value times its divisor is what the limits file speaks of
};

// One parameter: its name, the control that shows it, how its value is converted and when it is
// moved, how its box takes typing, and the key of its hint in the hint file.
struct Row
{
    const char* name; // a full name, or the stem after a reference prefix, or with '#' for an aux output
    const char* control; // the control; '#' stands for the row or output number
    Kind kind;
    Unit unit = Unit::None;
    uint16_t marker = kDefaultMarker;
    const char* defaultText = "Default";
    uint16_t fallback = kDefaultMarker;
    When read = When::Always;
    When write = When::Always;
    Composite composite = Composite::None;
    Entry entry{};
    const char* hint = nullptr; // its control's key in the hint file; null: the hint table has it
};

// Per reference row ("ref" + N + "_" + name; control pattern with the row number).
std::span<const Row> referenceRows();
// The RQ9 tab (mode 2).
std::span<const Row> rq9Rows();
// The MZ40 tab and the MZ40 advanced Various tab.
std::span<const Row> mz40Rows();
// The massage groups of the Aux/Massage tab.
std::span<const Row> massageRows();
// Per aux output N ('#' = N in names and controls).
std::span<const Row> auxRows();
// The Various and Custom tabs.
std::span<const Row> variousRows();
// The Reset tab.
std::span<const Row> resetRows();

// The row that stores a control's value ('#' in a row's control stands for the control's last
// digit); nothing for a control that no row stores.
const Row* rowOfControl(const QString& control);

// The Settings tab of the standard view: one reference ("ref" + N + "_" + name) with its actuator
// list, and the forced-initialisation time under its own name.
inline constexpr const char* kStandardActuatorList = "cmbActLt";
std::span<const Row> standardReferenceRows();
const Row& standardForcedRow();

// The parameters of the aux outputs as a whole (while the aux outputs are shown).
std::span<const Row> auxCommonRows();

// The prefix of reference N's parameters: "ref" + N + "_".
QString referencePrefix(int n);

// Channel N (1-4): its parameter, and the patterns ('#' the number, as ui::FormView's
// resolvedControl takes them) of the box of its A port (its reference or function) and of its B
// port; the Reset tab's reference labels (1-8).
QString channelParameter(int n);
inline constexpr const char* kChannelBoxPattern = "cmbChan#";
inline constexpr const char* kChannelPortBBoxPattern = "cmbChan#B";
inline constexpr const char* kReferenceLabelPattern = "lblRef#";

// The nine flags of memory N ("mem" + N + "_" + stem), as the transfers read them: the memory's
// check boxes position, massage, aux 1-4 in that order, then impulse, inv_impulse, write_enabled.
inline constexpr std::array<const char*, 9> kMemoryFlags = {"use_position", "use_massage", "use_dc1",     "use_dc2", "use_dc3",
                                                            "use_dc4",      "impulse",     "inv_impulse", "write_enabled"};
QString memoryParameter(int memory, const char* stem);
// The position of column (8 - i) of value slot K: "mem" + K + "_pos" + (8 - i).
QString memoryPositionParameter(int slot, int column);
// The reset order's step of a memory for a reference: "priority_memory" + N + "_ref" + R.
QString stepParameter(int memory, int reference);
// The Reset tab's boxes of the reset drives (memory 7 down, memory 8 up): the position of each
// column (a pattern of ui::FormView's resolvedControl, the number column + 1), the order of the
// references and their pairing.
const char* resetDriveBoxPattern(int memory);
const char* resetOrderBox(int memory);
const char* resetPairBox(int memory);
// The memory order's priorities, in the order of the memory order dialog's four choices (aux on,
// aux off, massage on, massage off).
inline constexpr std::array<const char*, 4> kPriorities = {"priority_dc_on", "priority_dc_off", "priority_massage_on",
                                                            "priority_massage_off"};

// The product tag written to "ConfType" for a mode.
const char* productTag(int mode);
// Product names used in messages about a box or file of another mode, by mode.
QString productNameOfMode(int mode);

// The value boxes and their entry rules, from the parameters' records and the boxes that store no
// parameter of their own (the EOP positions, the reset drives' columns); '#' stands for 1 to count.
struct EntryRule
{
    const char* control;
    int count;
    Entry entry;
};
std::span<const EntryRule> entryRules();

// The hint keys of the records' controls ('#' for 1 to count), in record order.
struct RecordHint
{
    const char* control;
    int count;
    const char* key;
};
std::span<const RecordHint> recordHints();

} // namespace config
