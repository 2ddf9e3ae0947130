/*
 * Moves a configuration between the open session and the window's controls: showConfiguration
 * reads parameters into controls, and storeConfiguration reopens the configuration and writes the
 * controls back. Both pick a path by standard or advanced view and by product mode, then walk row
 * tables for reference rows, fixed-name rows, aux outputs and memories. Each row is filtered by a
 * When condition on which tabs and group boxes are shown. One Transfer per call carries the unit
 * converter and a decodable flag that any show step clears; that flag becomes state.programmable,
 * which gates Program and Save. readWindowValues, keepWindowValues and windowChanged store the
 * window into a session to take and compare snapshots.
 */
#include "form/transfers.h"

#include "config/access.h"
#include "config/catalog.h"
#include "config/sessionvalues.h"
#include "device/moxtalib.h"
#include "form/actuators.h"
#include "form/auxmassage.h"
#include "form/channelcontrols.h"
#include "form/memorypositions.h"
#include "form/transfer.h"
#include "ui/boxtext.h"
#include "ui/dialogs.h"
#include "ui/formview.h"
#include "ui/positionbox.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace config {

// The converter takes the decimal separator and unit scales once, so later changes to the state's
// unit or separator are not seen by this Transfer.
Transfer::Transfer(ui::FormView& formView, WindowState& windowState)
    : view(formView)
    , state(windowState)
    , conv(windowState.decimalSeparator, UnitScales::forUnit(windowState.inch))
{
}

QString resolve(const char* pattern, int number)
{
    // For example, the pattern "out#_#" with 2 gives "out2_2". A pattern without '#' comes back
    // unchanged.
    return QString::fromLatin1(pattern).replace(u'#', QString::number(number));
}

bool checked(const QWidget* box)
{
    // A null pointer or a widget that is not a check box reads as unchecked.
    auto* c = qobject_cast<const QCheckBox*>(box);
    return c && c->isChecked();
}

void setChecked(QWidget* box, bool on)
{
    // Widgets that are not check boxes are left untouched.
    if (auto* c = qobject_cast<QCheckBox*>(box))
        c->setChecked(on);
}

int indexOf(const QWidget* box)
{
    auto* c = qobject_cast<const QComboBox*>(box);
    // A combo box with nothing selected also gives -1, because that is its current index.
    return c ? c->currentIndex() : -1;
}

void select(QWidget* box, int index)
{
    // An index at or past the item count leaves the current selection as it is.
    if (auto* c = qobject_cast<QComboBox*>(box); c && index < c->count())
        c->setCurrentIndex(index);
}

QString textOf(const QWidget* box)
{
    auto* c = qobject_cast<const QComboBox*>(box);
    return c ? c->currentText() : QString();
}

void showRow(Transfer& t, const Row& row, const QString& name, QWidget* ctrl, bool fromDefaults, bool led)
{
    // box is null when the control is not a combo box. Composite rows do nothing here; callers
    // route them to showComposite.
    auto* box = qobject_cast<QComboBox*>(ctrl);
    switch (row.kind) {
    case Kind::Scaled:
    case Kind::TruncatedScaled: {
        // led switches the scale for aux outputs of LED type; the divisor and precision then come
        // from that scale.
        const Scale s = scaleOf(row.unit, t.conv.units, led);
        t.conv.showScaled(name, box, s.divisor, row.marker, fromDefaults, s.precision, QString::fromLatin1(row.defaultText));
        break;
    }
    case Kind::Angle:
        t.conv.showAngle(name, box, row.marker, fromDefaults, 10, QString::fromLatin1(row.defaultText));
        break;
    case Kind::Flag: setChecked(ctrl, readParameterValue(name) != 0); break;
    // The inverse of Flag: a stored 0 checks the box.
    case Kind::InvertedFlag: setChecked(ctrl, readParameterValue(name) == 0); break;
    case Kind::ItemIndex: t.conv.showListValue(name, box, 0, true, 0, 0); break;
    case Kind::Composite: break;
    }
}

void storeRow(Transfer& t, const Row& row, const QString& name, const QWidget* ctrl, bool led)
{
    // This mirrors showRow. Scaled and Angle pass the row's fallback, while TruncatedScaled goes
    // through storeTextScaled from the box's text without one.
    auto* box = qobject_cast<const QComboBox*>(ctrl);
    switch (row.kind) {
    case Kind::Scaled: t.conv.storeScaled(name, box, scaleOf(row.unit, t.conv.units, led).divisor, row.fallback); break;
    case Kind::TruncatedScaled: t.conv.storeTextScaled(name, box, scaleOf(row.unit, t.conv.units, led).divisor); break;
    case Kind::Angle: t.conv.storeAngle(name, box, row.fallback); break;
    case Kind::Flag: writeParameter(name, checked(ctrl) ? 1 : 0); break;
    case Kind::InvertedFlag: writeParameter(name, checked(ctrl) ? 0 : 1); break;
    // A missing selection or a non-combo control (-1) is clamped to 0 before it is written.
    case Kind::ItemIndex: writeParameter(name, uint16_t(std::max(0, indexOf(ctrl)))); break;
    case Kind::Composite: break;
    }
}

namespace {

bool shown(const QWidget* w)
{
    // isHidden reflects only the widget's own hidden state, so a control on a tab page that is not
    // on screen still counts as shown.
    return w && !w->isHidden();
}

bool controlShown(const ui::FormView& v, const char* name)
{
    return shown(v.resolvedControl(name));
}

// row: the reference row 1-4 for conditions about its own controls.
bool holds(const Transfer& t, When when, int row = 0)
{
    // A row's read or write condition is tested against the window as it is now. The combined
    // cases require both the tab and the group box, and the MZ40 variants also compare the product
    // mode. row is used only by the EopReturn cases; any value outside the switch gives false.
    const ui::FormView& v = t.view;
    switch (when) {
    case When::Always: return true;
    case When::Never: return false;
    case When::GroupBox9: return controlShown(v, "GroupBox9");
    case When::EopReturn: return shown(v.resolvedControl("cmbEopRetUp#", row));
    case When::SlsTab: return v.tabShown("tsSLS");
    case When::SlsTabGroupBox9: return v.tabShown("tsSLS") && controlShown(v, "GroupBox9");
    case When::SlsTabEopReturn: return v.tabShown("tsSLS") && holds(t, When::EopReturn, row);
    case When::StopMaxTab: return v.tabShown("tsSafetyStop1");
    case When::StopMinTab: return v.tabShown("tsSafetyStop2");
    case When::VariousTab: return v.tabShown("tsVarious");
    case When::VariousInitLock: return v.tabShown("tsVarious") && controlShown(v, "gbInitLock");
    case When::VariousImpulse: return v.tabShown("tsVarious") && controlShown(v, "gbImpulseDrive");
    case When::VariousForcedInit: return v.tabShown("tsVarious") && controlShown(v, "gbForcedInit");
    case When::VariousPowerSettings: return v.tabShown("tsVarious") && controlShown(v, "gbPowerSettings");
    case When::VariousPlugUsage: return v.tabShown("tsVarious") && controlShown(v, "gbPlugUsage");
    case When::ZeroPower: return controlShown(v, "gbZeroPower");
    case When::CustomTab: return v.tabShown("tsParameters");
    case When::ResetTab: return v.tabShown("tsReset");
    case When::Mz40: return v.tabShown("tsMZ40");
    case When::Mz40Standard: return v.tabShown("tsMZ40") && t.state.productMode == ModeMz40Standard;
    case When::Mz40Advanced: return v.tabShown("tsMZ40") && t.state.productMode == ModeMz40Advanced;
    case When::AuxTab: return v.tabShown("tsAux");
    case When::MassageModes: return v.tabShown("tsAux") && controlShown(v, "gbMassageModes");
    case When::AuxOutputs: return v.tabShown("tsAux") && controlShown(v, "gbAuxOutputs");
    }
    return false;
}

// ---- Reference rows -------------------------------------------------------------------------

QWidget* referenceControl(const ui::FormView& v, const Row& row, int r)
{
    // A row with an empty control name has no control, so it gets null.
    return *row.control ? v.resolvedControl(row.control, r) : nullptr;
}

// The four safety boxes and ten safety check boxes of a row.
constexpr ui::RefMember kSafetyBoxes[] = {ui::cmbSafeStrokeMax, ui::cmbSafeStrokeMin, ui::cmbSafeSpeedUp, ui::cmbSafeSpeedDw};
constexpr ui::RefMember kSafetyFlags[] = {ui::cbxSafeMaxUp,      ui::cbxSafeMaxDw,      ui::cbxSafeMinUp,
                                         ui::cbxSafeMinDw,      ui::cbxSafeSpeedMaxUp, ui::cbxSafeSpeedMaxDw,
                                         ui::cbxSafeSpeedMinUp, ui::cbxSafeSpeedMinDw, ui::cbxUnlockMax,
                                         ui::cbxUnlockMin};

// First the four channel codes are read and tagged onto the channel boxes, and the selection radio
// button is derived and checked. Custom channels are then decoded into their boxes. Next the codes
// are sorted and deduplicated, and each of the four reference rows is bound to the parameter
// prefix whose reference matches its code. Rows past the distinct codes are shown from defaults.
void showReferenceRows(Transfer& t)
{
    ui::FormView& v = t.view;
    const int mode = t.state.productMode;
    std::array<uint16_t, 4> channels{};
    std::array<QComboBox*, 4> a{};
    std::array<QComboBox*, 4> b{};
    for (int i = 0; i < 4; ++i) {
        channels[std::size_t(i)] = readParameterValue(channelParameter(i + 1));
        a[std::size_t(i)] = v.resolvedControl<QComboBox>(kChannelBoxPattern, i + 1);
        b[std::size_t(i)] = v.resolvedControl<QComboBox>(kChannelPortBBoxPattern, i + 1);
        if (a[std::size_t(i)])
            a[std::size_t(i)]->setProperty("tag", channels[std::size_t(i)]);
    }
    const Selection selection = selectionForCodes(channels, mode);
    if (QRadioButton* rb = selectionButton(v, selection))
        rb->setChecked(true);
    // Checking a preset applies it, as the button's click would: the rows the configuration uses are
    // enabled before they are read, so their impulse keys are not taken for a disabled row's.
    if (selection != Selection::Custom)
        referenceSelectClick(v, t.state);
    // Only a custom selection is decoded box by box; unset channels (65535) first take per-mode
    // substitutes.
    if (selection == Selection::Custom) {
        const bool mz40 = isMz40(mode);
        if (mode == ModeBelmora) {
            const uint16_t defaults[] = {7, 6, 0x1110, 0x0908};
            for (int i = 0; i < 4; ++i)
                if (channels[std::size_t(i)] == 65535)
                    channels[std::size_t(i)] = defaults[i];
        } else if (mz40) {
            // MZ40 uses only the first two channels. The third and fourth are forced unset and are
            // not decoded, because the loop below stops at 2.
            if (channels[0] == 65535)
                channels[0] = 7;
            if (channels[1] == 65535)
                channels[1] = 6;
            channels[2] = channels[3] = 65535;
        }
        // Any channel code that cannot be decoded into its boxes marks the configuration
        // undecodable.
        for (int i = 0; i < (mz40 ? 2 : 4); ++i)
            if (!decodeChannel(channels[std::size_t(i)], a[std::size_t(i)], b[std::size_t(i)], mode))
                t.decodable = false;
        cmbChannelChange(v, t.state);
    }

    // References first in reference order (they count down from 7 outside mode 0), then the rest.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int p = 0; p < 3; ++p) {
            uint16_t& first = channels[std::size_t(p)];
            uint16_t& second = channels[std::size_t(p + 1)];
            // Outside Tavrin a code only moves forward while it is below 8, so unset codes stay
            // behind. For example, {6, 7, 65535, 65535} becomes {7, 6, 65535, 65535}. In Tavrin
            // the codes are sorted ascending.
            const bool swap = mode == ModeTavrin ? second < first : (first < second && second < 8);
            if (swap) {
                std::swap(first, second);
                swapped = true;
            }
        }
    }
    // Equal neighbours are collapsed by shifting the tail left, and distinct counts the leading
    // unique codes. For example, {7, 6, 65535, 65535} gives distinct 3, so row 4 is shown from
    // defaults.
    int distinct = 4;
    for (int i = 0; i < distinct - 1;) {
        if (channels[std::size_t(i)] == channels[std::size_t(i + 1)]) {
            for (int k = i + 1; k < distinct - 1; ++k)
                channels[std::size_t(k)] = channels[std::size_t(k + 1)];
            --distinct;
        } else {
            ++i;
        }
    }

    bool safetyAllDefault = true;
    std::array<QString, 4> prefixes;
    for (int r = 1; r <= 4; ++r) {
        const bool fromDefaults = r > distinct;
        // The six prefixes are searched for one whose reference equals this row's code; without a
        // match the prefix stays at 1, while reference keeps the value read for the sixth prefix.
        QString prefix = referencePrefix(1);
        uint16_t reference = 0;
        for (int n = 1; n <= 6; ++n) {
            reference = readParameterValue(referencePrefix(n) + QStringLiteral("reference"));
            if (reference == channels[std::size_t(r - 1)]) {
                prefix = referencePrefix(n);
                break;
            }
        }
        prefixes[std::size_t(r - 1)] = prefix;
        const auto& controls = v.arrays().refs[std::size_t(r - 1)];
        // storeReferenceRows reads this tag back to write the row's reference.
        if (controls[ui::lblRefRef])
            controls[ui::lblRefRef]->setProperty("tag", reference);

        for (const Row& row : referenceRows()) {
            if (!holds(t, row.read, r))
                continue;
            if (row.composite != Composite::None)
                showComposite(t, row, prefix, r);
            else
                showRow(t, row, prefix + QString::fromLatin1(row.name), referenceControl(v, row, r), fromDefaults);
        }
        // The flag stays true only if every row's four safety boxes read "Default" and all ten
        // safety check boxes are checked. A missing control breaks it, since textOf and checked
        // return empty and false for null.
        for (ui::RefMember m : kSafetyBoxes)
            safetyAllDefault = safetyAllDefault && textOf(controls[m]) == QStringLiteral("Default");
        for (ui::RefMember m : kSafetyFlags)
            safetyAllDefault = safetyAllDefault && checked(controls[m]);
        rules::showActuatorData(v, t.state, prefix, qobject_cast<QComboBox*>(controls[ui::cmbAct]), fromDefaults);
    }
    // In that case every safety flag row of every reference row is re-shown from the catalog
    // default under its row's prefix.
    if (safetyAllDefault) {
        for (int r = 1; r <= 4; ++r)
            for (const Row& row : referenceRows())
                if (row.kind == Kind::Flag && QString::fromLatin1(row.name).startsWith(QStringLiteral("safety_"))) {
                    // The value starts at 0, and that is what is used if readDefault leaves it
                    // unchanged.
                    uint16_t value = 0;
                    readDefault(prefixes[std::size_t(r - 1)] + QString::fromLatin1(row.name), value);
                    setChecked(referenceControl(v, row, r), value != 0);
                }
    }
}

// The channel parameters are written first from the channel boxes. Each reference row then writes
// under its own position's prefix, unlike the show side's search. A row whose actuator box is
// missing or disabled writes nothing, so its parameters keep what the reopened configuration
// holds.
void storeReferenceRows(Transfer& t)
{
    ui::FormView& v = t.view;
    const int mode = t.state.productMode;
    for (int i = 1; i <= 4; ++i) {
        if (isMz40(mode) && i > 2)
            writeParameter(channelParameter(i), 65535);
        else
            writeParameter(channelParameter(i),
                           encodeChannel(v.resolvedControl<QComboBox>(kChannelBoxPattern, i),
                                         v.resolvedControl<QComboBox>(kChannelPortBBoxPattern, i), mode));
    }
    for (int r = 1; r <= 4; ++r) {
        const auto& controls = v.arrays().refs[std::size_t(r - 1)];
        if (!controls[ui::cmbAct] || !controls[ui::cmbAct]->isEnabled())
            continue;
        const QString prefix = referencePrefix(r);
        const int tag = controls[ui::lblRefRef] ? controls[ui::lblRefRef]->property("tag").toInt() : 0;
        // Outside Tavrin the reference is 7 minus the tag: a tag of 0 writes 7 and a tag of 1
        // writes 6. A missing label gives a tag of 0.
        writeParameter(prefix + QStringLiteral("reference"), uint16_t(mode == ModeTavrin ? tag : 7 - tag));
        for (const Row& row : referenceRows()) {
            if (!holds(t, row.write, r))
                continue;
            if (row.composite != Composite::None)
                storeComposite(t, row, prefix, r);
            else
                storeRow(t, row, prefix + QString::fromLatin1(row.name), referenceControl(v, row, r));
        }
        rules::storeActuatorData(t.state, prefix, qobject_cast<QComboBox*>(controls[ui::cmbAct]));
    }
}

// ---- Fixed-name rows ------------------------------------------------------------------------

void showFixedRows(Transfer& t, std::span<const Row> rows)
{
    // Fixed-name rows use no prefix, index 0, and never show from defaults. The snore boxes'
    // enabled state is refreshed when the ref_always_parallel row is reached, before that row is
    // shown.
    for (const Row& row : rows) {
        if (!holds(t, row.read))
            continue;
        if (QString::fromLatin1(row.name) == QStringLiteral("ref_always_parallel"))
            cmbSnoreTimeSelect(t.view);
        if (row.composite != Composite::None)
            showComposite(t, row, QString(), 0);
        else
            showRow(t, row, QString::fromLatin1(row.name), t.view.resolvedControl(row.control), false);
    }
}

void storeFixedRows(Transfer& t, std::span<const Row> rows)
{
    // Rows are filtered by their write condition rather than their read one; there is no snore
    // hook here.
    for (const Row& row : rows) {
        if (!holds(t, row.write))
            continue;
        if (row.composite != Composite::None)
            storeComposite(t, row, QString(), 0);
        else
            storeRow(t, row, QString::fromLatin1(row.name), t.view.resolvedControl(row.control));
    }
}

// ---- Aux outputs ----------------------------------------------------------------------------

void showAuxOutputs(Transfer& t)
{
    // The four outputs each run the aux rows with '#' resolved to the output number. The LED scale
    // is looked up per output from its current type. These rows have no When filter; callers check
    // AuxOutputs first.
    for (int n = 1; n <= 4; ++n)
        for (const Row& row : auxRows()) {
            if (row.composite != Composite::None)
                showComposite(t, row, QString(), n);
            else
                showRow(t, row, resolve(row.name, n), t.view.resolvedControl(row.control, n), false, ledOutput(t.view, n));
        }
    showFixedRows(t, auxCommonRows());
}

// This is the store counterpart; the LED scale again follows each output's current type.
void storeAuxOutputs(Transfer& t)
{
    for (int n = 1; n <= 4; ++n)
        for (const Row& row : auxRows()) {
            if (row.composite != Composite::None)
                storeComposite(t, row, QString(), n);
            else
                storeRow(t, row, resolve(row.name, n), t.view.resolvedControl(row.control, n), ledOutput(t.view, n));
        }
    storeFixedRows(t, auxCommonRows());
}

// ---- Memories -------------------------------------------------------------------------------

// The step numbers the reset order writes, for its order and pair flags.
std::array<int, 8> stepSequence(int orderFlag, int pairFlag)
{
    // The order flag picks counting up from 1 or down from 8. The pair flag advances the value
    // only at steps 3, 5 and 7. Examples: order 1, pair 0 gives 1..8; order 0, pair 0 gives 8..1;
    // order 1, pair 1 gives 1,1,2,2,3,3,4,4; order 0, pair 1 gives 8,8,7,7,6,6,5,5.
    std::array<int, 8> steps{};
    const int step = orderFlag ? 1 : -1;
    int value = orderFlag ? 1 : 8;
    steps[0] = value;
    for (int r = 2; r <= 8; ++r) {
        if (!pairFlag || r == 3 || r == 5 || r == 7)
            value += step;
        steps[std::size_t(r - 1)] = value;
    }
    return steps;
}

// All eight memory records are read. Memories 7 and 8 also drive the Reset tab's order, pair and
// drive boxes.
void showMemories(Transfer& t)
{
    ui::FormView& v = t.view;
    rules::MemoryTable& memory = t.state.memory;
    for (int n = 1; n <= 8; ++n) {
        rules::MemoryRecord& record = memory.records[std::size_t(n - 1)];
        record.valueSlot = readParameterValue(memoryParameter(n, "value_index"));
        std::array<uint16_t, kMemoryFlags.size()> flags{};
        bool unset = true;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            flags[i] = readParameterValue(memoryParameter(n, kMemoryFlags[i]));
            // The record counts as unset only when every flag reads nonzero. In that case every
            // flag except index 6 takes its default, and memories 7 and 8 then clear flags 1 to 5.
            unset = unset && flags[i] != 0;
        }
        if (unset) {
            for (std::size_t i = 0; i < flags.size(); ++i)
                if (i != 6)
                    readDefault(memoryParameter(n, kMemoryFlags[i]), flags[i]);
            if (n >= 7)
                for (std::size_t i = 1; i <= 5; ++i)
                    flags[i] = 0;
        }
        const auto& boxes = v.arrays().mem[std::size_t(n - 1)];
        // The check boxes from memPos to memAux4 take the flags of the same index, so that box
        // order and kMemoryFlags order must stay aligned. The impulse and lock boxes are checked
        // when their flag is zero.
        for (int m = ui::memPos; m <= ui::memAux4; ++m)
            setChecked(boxes[std::size_t(m)], flags[std::size_t(m)] != 0);
        setChecked(boxes[ui::memImp], flags[7] == 0);
        setChecked(boxes[ui::memLock], flags[8] == 0);

        // Bit 7-i of the mask marks position i as stored. For example, a mask of 0x81 reads
        // positions 0 and 7, and the others become kNoPosition.
        if (memory.hasSlot(n - 1)) {
            const int slot = record.valueSlot;
            const uint16_t mask = readParameterValue(memoryParameter(n, "pos_mask"));
            for (int i = 0; i < 8; ++i)
                memory.values[std::size_t(slot)][std::size_t(i)] =
                    (mask >> (7 - i)) & 1 ? readParameterValue(memoryPositionParameter(slot, i)) : rules::kNoPosition;
        }

        std::array<int, 8> p{};
        int sum = 0;
        for (int r = 1; r <= 8; ++r) {
            p[std::size_t(r - 1)] = readParameterValue(stepParameter(n, r));
            sum += p[std::size_t(r - 1)];
        }
        // The order flag is set when step 1 is below step 3. The pair flag is set when the first
        // or last two steps are equal and not 15, or when steps 1 and 3 are both 15.
        record.orderFlag = p[0] < p[2] ? 1 : 0;
        record.pairFlag = ((p[0] == p[1] && p[0] != 15) || (p[7] == p[6] && p[7] != 15) || (p[0] == 15 && p[2] == 15)) ? 1 : 0;
        if (n <= 6) {
            // The last memory read decides.
            for (std::size_t i = 0; i < kPriorities.size(); ++i)
                t.state.memoryOrder[i] = sum / 8 < readParameterValue(QString::fromLatin1(kPriorities[i])) ? 1 : 0;
        } else {
            // The order and pair flags (0 or 1) are used directly as the item indices of the
            // memory's reset boxes.
            select(v.resolvedControl(resetOrderBox(n)), record.orderFlag);
            select(v.resolvedControl(resetPairBox(n)), record.pairFlag);
        }
        // Any step other than 15 that differs from the sequence regenerated from the two flags
        // marks the configuration undecodable, since a store would rewrite it.
        const std::array<int, 8> expected = stepSequence(record.orderFlag, record.pairFlag);
        for (int r = 0; r < 8; ++r)
            if (p[std::size_t(r)] != 15 && p[std::size_t(r)] != expected[std::size_t(r)])
                t.decodable = false;
    }

    const rules::PositionUnit unit = rules::positionUnit(v, t.state);
    for (int n = 7; n <= 8; ++n) {
        const bool hasSlot = memory.hasSlot(n - 1);
        for (int i = 0; i < 8; ++i) {
            // Without a value slot, the first four positions show kDriveDown for memory 7 or
            // kDriveUp for memory 8, and the rest show kNoPosition.
            const uint16_t value = hasSlot ? memory.values[std::size_t(memory.records[std::size_t(n - 1)].valueSlot)][std::size_t(i)]
                                           : (i < 4 ? (n == 7 ? rules::kDriveDown : rules::kDriveUp) : rules::kNoPosition);
            rules::showPosition(v.resolvedControl<QComboBox>(resetDriveBoxPattern(n), i + 1), value, unit);
        }
    }
    if (auto* factory = v.control<QCheckBox>(QStringLiteral("cbxFactoryDefaults")))
        factory->setChecked(device::lib::getConfigResetToDefaults());
    // The row enable rule runs after all memory boxes are set.
    applyRowEnableRule(v);
}

// Steps are regenerated from the two flags on every store, so irregular steps read on show are not
// kept.
void storeMemories(Transfer& t)
{
    const ui::FormView& v = t.view;
    const rules::MemoryTable& memory = t.state.memory;
    for (int n = 1; n <= 8; ++n) {
        const rules::MemoryRecord& record = memory.records[std::size_t(n - 1)];
        // value_index is written even for a record without a slot, as whatever valueSlot holds.
        writeParameter(memoryParameter(n, "value_index"), uint16_t(record.valueSlot));
        const auto& boxes = v.arrays().mem[std::size_t(n - 1)];
        for (int m = ui::memPos; m <= ui::memAux4; ++m)
            if (boxes[std::size_t(m)])
                writeParameter(memoryParameter(n, kMemoryFlags[std::size_t(m)]), checked(boxes[std::size_t(m)]) ? 1 : 0);
        if (boxes[ui::memImp]) {
            writeParameter(memoryParameter(n, "impulse"), checked(boxes[ui::memImp]) ? 1 : 0);
            // impulse and inv_impulse are always written as complements of the one box.
            writeParameter(memoryParameter(n, "inv_impulse"), checked(boxes[ui::memImp]) ? 0 : 1);
        }
        if (boxes[ui::memLock])
            writeParameter(memoryParameter(n, "write_enabled"), checked(boxes[ui::memLock]) ? 0 : 1);
        uint16_t mask = 255;
        if (memory.hasSlot(n - 1)) {
            const int slot = record.valueSlot;
            mask = 0;
            for (int i = 0; i < 8; ++i) {
                const uint16_t value = memory.values[std::size_t(slot)][std::size_t(i)];
                writeParameter(memoryPositionParameter(slot, i), value);
                if (value != rules::kNoPosition)
                    mask |= uint16_t(1u << (7 - i));
            }
        }
        // Memories 1 to 6 always write a mask of 255; only 7 and 8 write the mask built from their
        // stored positions, which is also 255 when they have no slot.
        writeParameter(memoryParameter(n, "pos_mask"), n <= 6 ? 255 : mask);
        const std::array<int, 8> steps = stepSequence(record.orderFlag, record.pairFlag);
        for (int r = 1; r <= 8; ++r)
            writeParameter(stepParameter(n, r), uint16_t(steps[std::size_t(r - 1)]));
    }
    for (std::size_t i = 0; i < kPriorities.size(); ++i)
        writeParameter(QString::fromLatin1(kPriorities[i]), t.state.memoryOrder[i] > 0 ? 9 : 0);
}

// ---- Standard view --------------------------------------------------------------------------

void showStandard(Transfer& t)
{
    // The standard view uses one reference: the first of six prefixes whose reference is 0 or
    // 65535, or prefix 1 if none is.
    QString prefix = referencePrefix(1);
    for (int n = 1; n <= 6; ++n) {
        const uint16_t reference = readParameterValue(referencePrefix(n) + QStringLiteral("reference"));
        if (reference == 0 || reference == 65535) {
            prefix = referencePrefix(n);
            break;
        }
    }
    for (const Row& row : standardReferenceRows())
        showRow(t, row, prefix + QString::fromLatin1(row.name), t.view.resolvedControl(row.control), false);
    const Row& forced = standardForcedRow();
    showRow(t, forced, QString::fromLatin1(forced.name), t.view.resolvedControl(forced.control), false);
    rules::showActuatorData(t.view, t.state, prefix, t.view.resolvedControl<QComboBox>(kStandardActuatorList), false);
}

void storeStandard(Transfer& t)
{
    // The store always uses prefix 1 with channel 1 unset and reference 0, whichever prefix the
    // show found.
    writeParameter(channelParameter(1), 65535);
    const QString prefix = referencePrefix(1);
    writeParameter(prefix + QStringLiteral("reference"), 0);
    for (const Row& row : standardReferenceRows())
        storeRow(t, row, prefix + QString::fromLatin1(row.name), t.view.resolvedControl(row.control));
    const Row& forced = standardForcedRow();
    storeRow(t, forced, QString::fromLatin1(forced.name), t.view.resolvedControl(forced.control));
    rules::storeActuatorData(t.state, prefix, t.view.resolvedControl<QComboBox>(kStandardActuatorList));
}

void writeFactoryDefaultsFlag(const ui::FormView& v)
{
    // A missing factory-defaults box writes false.
    device::lib::setConfigResetToDefaults(checked(v.resolvedControl("cbxFactoryDefaults")));
}

} // namespace

void showConfiguration(ui::FormView& view, WindowState& state)
{
    Transfer t(view, state);
    // programmableBefore is captured before this transfer updates the state. The standard view
    // never clears decodable, so it always ends programmable.
    state.conflictAsked = false;
    const bool programmableBefore = state.programmable;
    auto* factory = view.control<QCheckBox>(QStringLiteral("cbxFactoryDefaults"));

    if (!state.advanced) {
        showStandard(t);
    } else {
        if (state.productMode == ModeRq9)
            showFixedRows(t, rq9Rows());
        else
            showReferenceRows(t);
        showFixedRows(t, mz40Rows());
        if (holds(t, When::AuxTab)) {
            showFixedRows(t, massageRows());
            if (holds(t, When::AuxOutputs))
                showAuxOutputs(t);
        }
        showFixedRows(t, variousRows());
        showFixedRows(t, resetRows());
        if (view.tabShown("tsMemory"))
            showMemories(t);
        // The aux outputs' boxes and units follow their types, after every transfer.
        rules::cmbAuxTypeChange(view, state);

        // No two memories may share a value slot.
        std::array<bool, rules::kValueSlots> used{};
        // Every record is scanned; slots outside 0 to kValueSlots-1 count as no slot and are
        // skipped.
        for (const rules::MemoryRecord& record : state.memory.records)
            if (record.valueSlot >= 0 && record.valueSlot < rules::kValueSlots) {
                if (used[std::size_t(record.valueSlot)])
                    t.decodable = false;
                used[std::size_t(record.valueSlot)] = true;
            }
        // Program and Save are allowed by the previous transfer, or by the factory-defaults box as
        // it stands now: the memories (where the Memory tab is shown) have set it from this
        // configuration.
        if (!t.decodable && (programmableBefore || checked(factory)))
            ui::dialogs().information(view.dialogParent(),
                                      QStringLiteral("Configuration cannot be decoded correctly by configurator.\n\n"
                                                     "Cannot program/save until reset to defaults is performed."));
    }

    // The library's reset-to-defaults flag can only turn the box on here, never off.
    if (factory && device::lib::getConfigResetToDefaults())
        factory->setChecked(true);
    // The decodable result replaces any earlier programmable state before the buttons are updated.
    state.programmable = t.decodable;
    updateProgramSaveState(view, state);
}

void storeConfiguration(ui::FormView& view, WindowState& state)
{
    Transfer t(view, state);
    // The configuration is reopened first, so any parameter these steps do not write holds what
    // openConfig leaves.
    device::lib::closeConfig();
    device::lib::openConfig(state.configurationType);

    if (!state.advanced) {
        storeStandard(t);
    } else {
        if (state.productMode == ModeRq9) {
            // RQ9 has fixed channels and references and no reference-row store.
            writeParameter(channelParameter(1), 7);
            writeParameter(channelParameter(2), 6);
            writeParameter(referencePrefix(1) + QStringLiteral("reference"), 7);
            writeParameter(referencePrefix(2) + QStringLiteral("reference"), 6);
            storeFixedRows(t, rq9Rows());
            writeFactoryDefaultsFlag(view);
        } else {
            storeReferenceRows(t);
        }
        storeFixedRows(t, mz40Rows());
        // This must follow storeReferenceRows, which is where t.memoryImpulse is set. Without the
        // Memory tab, memories 1 to 4 take their impulse pair from it.
        if (!view.tabShown("tsMemory"))
            for (int n = 1; n <= 4; ++n) {
                writeParameter(memoryParameter(n, "inv_impulse"), t.memoryImpulse ? 0 : 1);
                writeParameter(memoryParameter(n, "impulse"), t.memoryImpulse ? 1 : 0);
            }
        // Unlike the show side, massage rows are stored without the AuxTab check; each row's write
        // condition still filters it.
        storeFixedRows(t, massageRows());
        if (holds(t, When::AuxOutputs))
            storeAuxOutputs(t);
        storeFixedRows(t, variousRows());
        storeFixedRows(t, resetRows());
        if (view.tabShown("tsMemory"))
            storeMemories(t);
        writeFactoryDefaultsFlag(view);
    }
    // The product tag is written in both views.
    writeString(QStringLiteral("ConfType"), QString::fromLatin1(productTag(state.productMode)));
}

bool programSaveAllowed(const ui::FormView& view, const WindowState& state)
{
    // Program and Save are allowed when the last show was decodable or the factory-defaults box is
    // checked.
    return state.programmable || checked(view.resolvedControl("cbxFactoryDefaults"));
}

void updateProgramSaveState(ui::FormView& view, const WindowState& state)
{
    auto* program = view.resolvedControl("btnProgramConfig");
    auto* save = view.resolvedControl("btnSaveConfig");
    auto* read = view.resolvedControl("btnReadConfig");
    const bool allowed = programSaveAllowed(view, state);
    if (allowed) {
        // Program is enabled only while Read is enabled and the box is not busy. Otherwise, when
        // allowed, it is left as it was rather than disabled.
        if (program && read && read->isEnabled() && !state.boxBusy)
            program->setEnabled(true);
        if (save)
            save->setEnabled(true);
    } else {
        if (program)
            program->setEnabled(false);
        if (save)
            save->setEnabled(false);
    }
    // The menu items follow the buttons' final enabled state.
    if (program)
        if (QAction* item = view.menuItem(QStringLiteral("mniProgram")))
            item->setEnabled(program->isEnabled());
    if (save)
        if (QAction* item = view.menuItem(QStringLiteral("mniSave")))
            item->setEnabled(save->isEnabled());
}

bool readWindowValues(ui::FormView& view, WindowState& state, SessionValues& out)
{
    const SessionKeeper keeper;
    // Nothing is stored unless the keeper reports the session kept. A negative count from
    // readSessionValues also counts as failure.
    if (!keeper.kept())
        return false;
    storeConfiguration(view, state);
    return readSessionValues(out) >= 0;
}

void keepWindowValues(ui::FormView& view, WindowState& state)
{
    SessionValues values;
    // A failed read keeps an empty snapshot, which makes windowChanged report false.
    if (!readWindowValues(view, state, values))
        values = SessionValues();
    state.keptValues = values;
}

bool windowChanged(ui::FormView& view, WindowState& state)
{
    SessionValues now;
    // With no snapshot, or when the read fails, the window counts as unchanged.
    if (state.keptValues.isEmpty() || !readWindowValues(view, state, now))
        return false;
    return differenceCount(now, state.keptValues) > 0;
}

void mniResetClick(ui::FormView& view, WindowState& state)
{
    // The order matters. The configuration is reopened and the memory table cleared before the
    // show. programmable is then forced true, overriding the show's decodable result. The snapshot
    // is taken last, so later comparisons start from the reset window.
    view.showFileInTitle(QString());
    device::lib::closeConfig();
    device::lib::openConfig(state.configurationType);
    state.memory.reset();
    showConfiguration(view, state);
    state.programmable = true;
    updateProgramSaveState(view, state);
    referenceSelectClick(view, state);
    keepWindowValues(view, state);
}

void cmbSnoreTimeSelect(ui::FormView& view)
{
    auto* time = view.control<QComboBox>(QStringLiteral("cmbSnoreTime"));
    // A missing time box counts as off, so the memory and speed boxes are disabled.
    const bool on = time && time->currentText() != QStringLiteral("Off");
    for (const char* name : {"cmbSnoreMemory", "cmbSnoreSpeed"})
        if (QWidget* box = view.resolvedControl(name))
            box->setEnabled(on);
}

} // namespace config
