/*
 * Links the reference-selection presets and the custom channel boxes to the four reference rows.
 * `referenceSelectClick` is the centre of this: from the checked preset, or from the channel boxes
 * in the custom case, it works out which reference each row serves. It then enables each row's
 * actuator list, captions and centres the row labels, bolds the reference labels in use, and fills
 * the hints. `applyRowEnableRule` runs after that, because it copies each actuator list's enabled
 * state to the rest of its row; `cbxIgnClick` then sets the SLS return boxes. The dynamic "tag"
 * property carries shared state: channel boxes hold the row they feed (65535 for automatic), and
 * row labels hold their reference.
 */
#include "form/channelcontrols.h"

#include "config/catalog.h"
#include "ui/events.h"
#include "ui/formview.h"
#include "ui/hints.h"
#include "ui/windowstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace config {

namespace {

int tagOf(const QObject* o)
{
    // A null object, or one without the property, gives 0.
    return o ? o->property("tag").toInt() : 0;
}

// Reference index per channel of each preset; -1 automatic.
struct Preset
{
    Selection selection;
    const char* button;
    std::array<int, 4> channels;
};

// This one table drives the button lookup, the checked-selection search, the preset channel
// indices and the button wiring. Custom's zeros are never applied, because the custom path does
// not read them.
constexpr Preset kPresets[] = {
    {Selection::PnP, "rbPnP", {-1, -1, -1, -1}},  {Selection::OneRef, "rb1Ref", {0, 0, 0, 0}},
    {Selection::TwoPar, "rb2par", {0, 0, 1, 2}},   {Selection::TwoPlusTwo, "rb2p2par", {0, 0, 1, 1}},
    {Selection::ThreePar, "rb3par", {0, 0, 0, 1}}, {Selection::Single, "rbSingle", {0, 1, 2, 3}},
    {Selection::Custom, "rbCustom", {0, 0, 0, 0}},
};

void centreOver(QWidget* label, const QWidget* control)
{
    // Only the horizontal position moves: for example, a control at x 100 and width 80 and a label
    // of width 40 put the label at x 120.
    if (label && control)
        label->move(control->x() + (control->width() - label->width()) / 2, label->y());
}

} // namespace

QRadioButton* selectionButton(const ui::FormView& view, Selection selection)
{
    // Null when no preset has this selection or its button cannot be found.
    for (const Preset& p : kPresets)
        if (p.selection == selection)
            return view.resolvedControl<QRadioButton>(p.button);
    return nullptr;
}

Selection checkedSelection(const ui::FormView& view)
{
    // The first checked button in table order wins; with none checked, the result is Custom.
    for (const Preset& p : kPresets)
        if (auto* rb = view.resolvedControl<QRadioButton>(p.button); rb && rb->isChecked())
            return p.selection;
    return Selection::Custom;
}

uint16_t encodeChannel(const QComboBox* a, const QComboBox* b, int mode)
{
    // An unselected port-B box (index -1) is encoded as 0, and a missing A box as index 0 with tag
    // 0.
    return encodeChannel(a ? a->currentIndex() : 0, tagOf(a), b ? std::max(0, b->currentIndex()) : 0, mode);
}

bool decodeChannel(uint16_t code, QComboBox* a, QComboBox* b, int mode)
{
    const DecodedChannel d = decodeChannel(code, mode);
    // An index past the end of a list clears that box's selection. The decoder's ok flag is
    // returned even when a box was cleared.
    if (a)
        a->setCurrentIndex(d.a < a->count() ? d.a : -1);
    if (b)
        b->setCurrentIndex(d.b < b->count() ? d.b : -1);
    return d.ok;
}

namespace {

// The reference of each row (65535 for a row without one) and whether the row is in use.
struct Rows
{
    // 65535 marks a row without a reference; every row starts unused and disabled.
    std::array<int, 4> list{65535, 65535, 65535, 65535};
    std::array<bool, 4> enabled{};
};

Rows rowsOf(const ui::FormView& w, const WindowState& state, Selection selection)
{
    Rows rows;
    auto& list = rows.list;
    // In the custom case, only channel indices 0 to 7 name a reference; higher indices leave the
    // row at 65535.
    if (selection == Selection::Custom) {
        for (int i = 0; i < 4; ++i)
            if (QComboBox* c = w.resolvedControl<QComboBox>(kChannelBoxPattern, i + 1); c && c->currentIndex() >= 0 && c->currentIndex() < 8)
                list[std::size_t(i)] = c->currentIndex();
        const int lastPair = isMz40(state.productMode) ? 1 : 3;
        // Repeats adjacent swaps until nothing changes, and clears the first of an equal pair.
        // Non-MZ40 example: [2,0,0,65535] ends as [0,2,65535,65535]. The 65535 marker is never
        // cleared, so the loop ends. MZ40 orders only the first two rows.
        for (bool changed = true; changed;) {
            changed = false;
            for (int p = 0; p < lastPair; ++p) {
                int& first = list[std::size_t(p)];
                int& second = list[std::size_t(p + 1)];
                if (second < first) {
                    std::swap(first, second);
                    changed = true;
                }
                if (first < 65535 && first == second) {
                    first = 65535;
                    changed = true;
                }
            }
        }
        for (int r = 0; r < 4; ++r)
            rows.enabled[std::size_t(r)] = list[std::size_t(r)] < 65535;
    } else {
        // Row 0 is always on; row 1 is on except for OneRef and PnP; row 2 only for TwoPar and
        // Single; row 3 only for Single. For example, TwoPlusTwo gives the list [0,1,65535,65535].
        rows.enabled = {true, selection != Selection::OneRef && selection != Selection::PnP,
                        selection == Selection::TwoPar || selection == Selection::Single, selection == Selection::Single};
        for (int r = 0; r < 4; ++r)
            list[std::size_t(r)] = r == 0 ? 0 : (rows.enabled[std::size_t(r)] ? r : 65535);
    }
    return rows;
}

// The row's hints name the reference its channel belongs to (advanced view); the Settings tab's
// boxes name reference 1 (standard view).
void fillRowHints(const ui::FormView& w, const WindowState& state, int r, int reference)
{
    // Only in the advanced view. The EOP boxes and the channel box keep their own hints, and an
    // unused row passes 65535.
    if (!state.advanced)
        return;
    const auto& row = w.arrays().refs[std::size_t(r)];
    for (QWidget* control : w.arrays().rows[std::size_t(r)])
        if ((qobject_cast<QComboBox*>(control) || qobject_cast<QCheckBox*>(control))
            && !ui::isMemberOf(control, row, {ui::cmbEopUp, ui::cmbEopDw, ui::cmbChan}))
            ui::fillHintPlaceholder(control, reference, state.productMode);
}

void fillSettingsHints(const ui::FormView& w, const WindowState& state)
{
    // Only in the standard view, and always with reference 0.
    if (state.advanced)
        return;
    for (const char* name : {"cmbActLt", "cmbStrokeLt", "cmbLowerLt", "cmbSafeStrokeMinLt", "cmbForcedLt"})
        ui::fillHintPlaceholder(w.resolvedControl(name), 0, state.productMode);
}

} // namespace

void fillReferenceHints(const ui::FormView& view, const WindowState& state)
{
    // Recomputes the rows from the checked selection without changing any control.
    const Rows rows = rowsOf(view, state, checkedSelection(view));
    for (int r = 0; r < 4; ++r)
        fillRowHints(view, state, r, rows.list[std::size_t(r)]);
    fillSettingsHints(view, state);
}

void referenceSelectClick(ui::FormView& w, const WindowState& state)
{
    const Selection selection = checkedSelection(w);
    const bool custom = selection == Selection::Custom;
    if (QWidget* group = w.resolvedControl("gbCustomSelection"))
        group->setVisible(custom);
    // Reflowed here because showing or hiding the custom group changes the layout.
    w.reflowGroups();

    const Rows rows = rowsOf(w, state, selection);
    const std::array<int, 4>& list = rows.list;
    const std::array<bool, 4>& enabled = rows.enabled;
    std::array<QComboBox*, 4> chan{};
    for (int i = 0; i < 4; ++i)
        chan[std::size_t(i)] = w.resolvedControl<QComboBox>(kChannelBoxPattern, i + 1);

    if (!custom) {
        // A non-custom selection always comes from the table, so a preset is found.
        const Preset* preset = nullptr;
        for (const Preset& p : kPresets)
            if (p.selection == selection)
                preset = &p;
        for (int i = 0; i < 4; ++i) {
            QComboBox* c = chan[std::size_t(i)];
            if (!c)
                continue;
            const int reference = preset->channels[std::size_t(i)];
            // An automatic channel shows the first item, but its tag is 65535.
            c->setCurrentIndex(std::max(0, reference));
            c->setProperty("tag", reference < 0 ? 65535 : reference);
        }
    }
    for (int r = 0; r < 4; ++r)
        if (QWidget* act = w.arrays().refs[std::size_t(r)][ui::cmbAct])
            act->setEnabled(enabled[std::size_t(r)]);

    // All eight reference labels are unbolded first; only references in use are bolded again
    // below.
    for (int i = 1; i <= 8; ++i)
        if (auto* label = w.resolvedControl<QLabel>(kReferenceLabelPattern, i)) {
            QFont font = label->font();
            font.setBold(false);
            label->setFont(font);
        }

    for (int r = 0; r < 4; ++r) {
        const int e = list[std::size_t(r)];
        const auto& row = w.arrays().refs[std::size_t(r)];
        // Uses channel box 1's item texts; a reference of 65535 is past the end and reads
        // "Unused".
        const QString caption = (chan[0] && e < chan[0]->count()) ? chan[0]->itemText(e) : QStringLiteral("Unused");
        if (auto* label = qobject_cast<QLabel*>(row[ui::lblRefRef])) {
            label->setText(caption);
            label->setProperty("tag", e);
            centreOver(label, row[ui::cmbAct]);
        }
        // Each channel box whose index is this row's reference is tagged with the row; 65535 never
        // matches an index.
        if (custom)
            for (QComboBox* c : chan)
                if (c && c->currentIndex() == e)
                    c->setProperty("tag", r);
        if (e >= 0 && e <= 7)
            if (auto* label = w.resolvedControl<QLabel>(kReferenceLabelPattern, e + 1)) {
                QFont font = label->font();
                font.setBold(true);
                label->setFont(font);
            }
        const std::pair<ui::RefMember, ui::RefMember> copies[] = {
            {ui::lblSetRef, ui::cmbStroke},        {ui::lblSlsRef, ui::cmbSlsRetUp},
            {ui::lblStopMaxRef, ui::cmbSafeStrokeMax}, {ui::lblStopMinRef, ui::cmbSafeStrokeMax},
            {ui::lblVariRef, ui::cmbInitPlug},     {ui::lblImpRef, ui::lblImpRef},
        };
        for (const auto& [labelMember, over] : copies)
            if (auto* label = qobject_cast<QLabel*>(row[labelMember])) {
                label->setText(caption);
                // `lblImpRef` is paired with itself, so it gets the caption but is not moved.
                if (over != labelMember)
                    centreOver(label, row[over]);
            }
        fillRowHints(w, state, r, e);
    }
    applyRowEnableRule(w);
    fillSettingsHints(w, state);
    // On RQ9, reference labels 1 and 2 are always bold, whatever the selection.
    if (state.productMode == ModeRq9)
        for (int i = 1; i <= 2; ++i)
            if (auto* label = w.resolvedControl<QLabel>(kReferenceLabelPattern, i)) {
                QFont font = label->font();
                font.setBold(true);
                label->setFont(font);
            }
}

void applyRowEnableRule(ui::FormView& w)
{
    using namespace ui;
    // Every value box and check box of the row but its actuator list and channel box, and the SLS
    // return boxes, which follow their ignore boxes (below).
    for (int r = 0; r < kReferenceRecords; ++r) {
        const auto& row = w.arrays().refs[std::size_t(r)];
        // A row counts as in use while its actuator list is enabled; the SLS return boxes are left
        // to `cbxIgnClick`, which is called last.
        const bool on = row[cmbAct] && row[cmbAct]->isEnabled();
        for (QWidget* control : w.arrays().rows[std::size_t(r)])
            if ((qobject_cast<QComboBox*>(control) || qobject_cast<QCheckBox*>(control))
                && !isMemberOf(control, row, {cmbAct, cmbChan, cmbSlsRetUp, cmbSlsRetDw}))
                control->setEnabled(on);
    }
    cbxIgnClick(w);
}

void cbxIgnClick(ui::FormView& w)
{
    using namespace ui;
    // An SLS return distance only matters while SLS is not ignored.
    for (int r = 0; r < kReferenceRecords; ++r) {
        const auto& row = w.arrays().refs[std::size_t(r)];
        auto* ignUp = qobject_cast<QCheckBox*>(row[cbxIgnUp]);
        auto* ignDw = qobject_cast<QCheckBox*>(row[cbxIgnDw]);
        if (row[cmbSlsRetUp])
            row[cmbSlsRetUp]->setEnabled(ignUp && ignUp->isEnabled() && !ignUp->isChecked());
        if (row[cmbSlsRetDw])
            row[cmbSlsRetDw]->setEnabled(ignDw && ignDw->isEnabled() && !ignDw->isChecked());
    }
}

void cmbChannelChange(ui::FormView& w, const WindowState& state)
{
    // The references are worked out again first, because the channel boxes are the custom
    // selection's input.
    referenceSelectClick(w, state);
    bool anyB = false;
    for (int i = 1; i <= 4; ++i) {
        QComboBox* a = w.resolvedControl<QComboBox>(kChannelBoxPattern, i);
        QComboBox* b = w.resolvedControl<QComboBox>(kChannelPortBBoxPattern, i);
        if (!a || !b)
            continue;
        // The first two channel boxes count as shown even when hidden; a port-B box appears only
        // when its channel box's index is above 7.
        const bool aShown = i <= 2 || !a->isHidden();
        b->setVisible(aShown && a->currentIndex() > 7);
        anyB = anyB || !b->isHidden();
    }
    for (const char* name : {"lPortA", "lPortB"})
        if (QWidget* label = w.resolvedControl(name))
            label->setVisible(anyB);
    if (QWidget* group = w.resolvedControl("gbCustomSelection")) {
        // The group's height fits its lowest box plus 11 pixels: port-B box 1 when any port-B box
        // is shown, else channel box 1.
        const QWidget* lowest = anyB ? w.resolvedControl(kChannelPortBBoxPattern, 1) : w.resolvedControl(kChannelBoxPattern, 1);
        if (lowest)
            group->resize(group->width(), lowest->y() + lowest->height() + 11);
    }
    w.reflowGroups();
}

void connectChannelHandlers(ui::FormView& w, const WindowState& state)
{
    // The handlers keep references to the view and the state, so both must outlive these
    // connections.
    for (const Preset& p : kPresets)
        ui::onUserEdit(w.resolvedControl(p.button), [&w, &state](QWidget*) { referenceSelectClick(w, state); });
    for (int i = 1; i <= 4; ++i)
        for (const char* pattern : {kChannelBoxPattern, kChannelPortBBoxPattern})
            ui::onUserEdit(w.resolvedControl(pattern, i), [&w, &state](QWidget*) { cmbChannelChange(w, state); });
    for (int r = 0; r < ui::kReferenceRecords; ++r)
        for (ui::RefMember m : {ui::cbxIgnUp, ui::cbxIgnDw})
            ui::onUserEdit(w.arrays().refs[std::size_t(r)][m], [&w](QWidget*) { cbxIgnClick(w); });
}

} // namespace config
