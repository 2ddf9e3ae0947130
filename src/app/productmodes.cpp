// Product modes: the choice of product at start-up, the mode switch, what each mode shows, the
// re-flow of the groups, the reference names and the check against the connected box's mode.

#include "app/productmodes.h"

#include "app/settingsstore.h"

#include "config/catalog.h"
#include "device/moxtalib.h"
#include "form/actuators.h"
#include "form/auxmassage.h"
#include "form/channelcontrols.h"
#include "ui/controlarrays.h"
#include "ui/dialogs.h"
#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <utility>

namespace app {

namespace {

using Modes = std::array<bool, 5>;

// One row of the visibility tables: a form name and, indexed by mode number 0 to 4, whether it is
// shown in that mode.
struct Shown
{
    const char* name;
    Modes modes;
};

// Tabs shown exactly in the modes marked; Programmer, Status and Settings follow other rules.
constexpr Shown kTabs[] = {
    {"tsRefs", {1, 1, 0, 1, 1}},      {"tsRefCfgs", {1, 1, 0, 0, 1}},   {"tsRQ9", {0, 0, 1, 0, 0}},
    {"tsMZ40", {0, 0, 0, 1, 1}},      {"tsMZ40AdvVar", {0, 0, 0, 0, 1}}, {"tsSafetyStop2", {1, 0, 0, 0, 0}},
    {"tsSafetyStop1", {1, 0, 0, 0, 0}}, {"tsSLS", {1, 0, 0, 0, 0}},     {"tsAux", {1, 1, 0, 0, 1}},
    {"tsVarious", {1, 1, 0, 0, 0}},   {"tsParameters", {1, 0, 0, 0, 0}}, {"tsMemory", {0, 1, 1, 0, 1}},
    {"tsReset", {0, 1, 1, 0, 1}},
};

// Controls shown exactly in the modes marked.
constexpr Shown kControls[] = {
    {"lblActivations0", {1, 1, 0, 1, 1}}, {"lblActivations", {1, 1, 0, 1, 1}},
    {"lblSitStands0", {1, 1, 0, 0, 0}},   {"lblSitStands", {1, 1, 0, 0, 0}},
    {"ButtonCompareDevs", {0, 1, 1, 0, 0}}, {"gbRefSelection", {1, 0, 1, 0, 0}},
    {"rbPnP", {1, 0, 1, 1, 1}},           {"gbActuatorType", {1, 1, 0, 0, 0}},
    {"gbLowerAkLimit", {1, 1, 1, 0, 1}},  {"gbRefSpeed", {1, 1, 1, 0, 1}},
    {"gbAuxOutputs", {1, 1, 0, 0, 0}},    {"cbxExternUBL", {0, 1, 0, 0, 0}},
    {"gbMassageModes", {0, 1, 0, 0, 1}},  {"gbMassageIntens", {0, 1, 0, 0, 1}},
    {"gbMassageTimers", {0, 1, 0, 0, 1}}, {"gbPowerSettings", {0, 1, 0, 0, 0}},
    {"gbImpulseDrive", {1, 0, 0, 0, 0}},  {"gbInitLock", {1, 0, 0, 0, 0}},
    {"gbPlugUsage", {1, 0, 0, 0, 0}},     {"gbSLS", {1, 0, 1, 0, 0}},
    {"lSLS_up", {1, 0, 1, 0, 0}},         {"lSLS_down", {1, 0, 1, 0, 0}},
    {"gbResetDrive", {0, 1, 1, 0, 1}},    {"pnlMZ40StdOnly", {0, 0, 0, 1, 0}},
    {"pnlMZ40AdvOnly", {0, 0, 0, 0, 1}},
};

// One tab's stacking plan for the view's re-flow: the page name, the y coordinate of the first
// group and the groups from top to bottom.
struct Reflow
{
    const char* tab;
    int top;
    // Entries left out of an initializer are null, which ends the walk over a tab's groups.
    std::array<const char*, 6> groups;
};

// Groups stacked from the start top in this order; a hidden group takes no room.
constexpr Reflow kReflow[] = {
    {"tsRefs", 8, {"gbRefSelection", "gbCustomSelection", "gbActuatorType"}},
    {"tsRefCfgs", 24, {"gbMaxStroke", "gbLowerAkLimit", "gbRefSpeed"}},
    {"tsSLS", 24, {"GroupBox9", "gbSLS", "gbEOP", "gbReturnDrive"}},
    {"tsSafetyStop1", 24, {"GroupBox22", "GroupBox28", "GroupBox26"}},
    {"tsSafetyStop2", 24, {"GroupBox27", "GroupBox24"}},
    {"tsVarious", 8, {"gbForcedInit", "gbPowerSettings", "gbInitLock", "gbZeroPower", "gbImpulseDrive", "gbPlugUsage"}},
};

// Reference names for every mode except ModeTavrin, indexed by reference 0 to 7; referenceNaming
// reads all eight.
const char* const kFurniture[] = {"Backrest", "Legrest", "Headrest", "Footrest", "Extra 1", "Extra 2", "Extra 3", "Extra 4"};

// Shown, as the window would show it once its tab is: hidden pages do not count.
bool shown(const QWidget* w)
{
    // A null pointer counts as not shown, so lookup results can be passed straight in.
    return w && !w->isHidden();
}

} // namespace

// Only references are stored. The stored callback later wraps every switch that goes through
// choose.
ProductModes::ProductModes(QTabWidget& tabs, ui::FormView& view, config::WindowState& state, SettingsStore& settings,
                           std::function<void(const std::function<void()>&)> keepUnchangedAcross)
    : QObject(&tabs)
    , m_tabs(tabs)
    , m_view(view)
    , m_state(state)
    , m_settings(settings)
    , m_keepUnchangedAcross(std::move(keepUnchangedAcross))
{
}

// Gives each mode item its mode number as the "tag" property and puts all five in one exclusive
// action group. A triggered item goes through choose, so a menu switch is wrapped exactly like the
// start-up switch.
void ProductModes::connectItems()
{
    auto* group = new QActionGroup(this);
    for (int mode = 0; mode <= config::ModeMz40Advanced; ++mode) {
        QAction* item = modeItem(mode);
        item->setProperty("tag", mode);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { choose(item); });
    }
    QAction* warn = m_view.menuItem(QStringLiteral("mniWarn"));
    // The checked state is saved at every toggle; modeCheck reads the menu item itself, not the
    // stored setting.
    connect(warn, &QAction::triggered, this, [this, warn] { m_settings.setWarnOnChange(warn->isChecked()); });
}

QAction* ProductModes::modeItem(int mode) const
{
    // A mode outside 0 to 4 falls back to index 0's item instead of reading past kModeMenuItems,
    // e.g. modeItem(7) returns the same item as modeItem(0).
    return m_view.menuItem(QString::fromLatin1(config::kModeMenuItems[std::size_t((mode >= 0 && mode <= 4) ? mode : 0)]));
}

int ProductModes::checkedMode() const
{
    // The first checked item by index wins; with none checked the result is ModeTavrin.
    for (int mode = 0; mode <= config::ModeMz40Advanced; ++mode)
        if (modeItem(mode)->isChecked())
            return mode;
    return config::ModeTavrin;
}

// Only the first argument counts, upper-cased so the match ignores case. Any named product forces
// the advanced flag on. An unknown or missing argument keeps the flag as the window state had it
// and only picks the caption from it.
QString ProductModes::productSelection(const QStringList& arguments, long hardware)
{
    using namespace config;
    bool& advanced = m_state.advanced;
    const QString first = arguments.isEmpty() ? QString() : arguments.first().toUpper();
    int mode = ModeTavrin;
    QString product;
    bool modeMenu = false;
    if (first == u"COMBINED") {
        advanced = true;
        modeMenu = true;
        // The remembered hardware is used only when it is 1 to 4; 0, a negative value or 9 all
        // give ModeTavrin.
        mode = (hardware >= 1 && hardware <= 4) ? int(hardware) : ModeTavrin;
        product = QStringLiteral("Control Box");
    } else if (first == u"WZQ" || first == u"BELMORA") {
        advanced = true;
        mode = ModeBelmora;
        product = QStringLiteral("WZQ");
    } else if (first == u"RQ9") {
        advanced = true;
        mode = ModeRq9;
        product = QStringLiteral("RQ9");
    } else if (first == u"MZ40STD") {
        advanced = true;
        mode = ModeMz40Standard;
        product = QStringLiteral("MZ40 Standard");
    } else if (first == u"MZ40ADV") {
        advanced = true;
        mode = ModeMz40Advanced;
        product = QStringLiteral("MZ40 Advanced");
    } else {
        product = advanced ? QStringLiteral("KVR5E Advanced") : QStringLiteral("KVR5E");
    }
    // The mode menu is visible only after COMBINED, and modeCheck uses that visibility to decide
    // whether the window may follow the box.
    m_view.menuItem(QStringLiteral("mniMode"))->setVisible(modeMenu);
    // Going through choose wraps the start-up switch like a menu switch and also saves the mode as
    // Hardware.
    choose(modeItem(mode));
    return product + QStringLiteral(" Configurator");
}

void ProductModes::choose(QAction* item)
{
    // modeSwitch runs inside the callback, so the controls it rewrites while re-showing the window
    // do not count as user edits.
    m_keepUnchangedAcross([this, item] { modeSwitch(item); });
}

void ProductModes::switchMode(int mode)
{
    choose(modeItem(mode));
}

// The item's mode is found by comparing it with each mode item; an unknown item gives ModeTavrin.
// Every item is then checked or unchecked explicitly, so exactly one stays checked even when the
// switch comes from code rather than the action group.
void ProductModes::modeSwitch(QAction* item)
{
    using namespace config;
    WindowState& state = m_state;
    int mode = ModeTavrin;
    for (int m = 0; m <= ModeMz40Advanced; ++m)
        if (item == modeItem(m))
            mode = m;
    for (int m = 0; m <= ModeMz40Advanced; ++m)
        modeItem(m)->setChecked(m == mode);

    // ModeTavrin and ModeRq9 read limits.ini, the other three modes limitsWZQ.ini, both in the
    // data directory.
    state.limitsFilePath = state.dataDirectory
                           + ((mode == ModeTavrin || mode == ModeRq9) ? QStringLiteral("limits.ini") : QStringLiteral("limitsWZQ.ini"));
    modeVisibility(mode);
    // MZ40 Advanced leaves the outputs' rows as they were; the mode we come to shows them by type.
    rules::cmbAuxTypeChange(m_view, state);
    rules::chooseActuatorFile(m_view, state, nullptr);
    // configurationType is set before the library's configuration is closed and reopened, because
    // openConfig is given that value: "MZ40" for the MZ40 modes, "KVR5E" for every other mode.
    state.configurationType = isMz40(mode) ? QStringLiteral("MZ40") : QStringLiteral("KVR5E");
    device::lib::closeConfig();
    device::lib::openConfig(state.configurationType);
    config::cmbChannelChange(m_view, state);
    // Memory units are offered in ModeRq9 only.
    m_view.menuItem(QStringLiteral("MenuMemoryUnits"))->setVisible(mode == ModeRq9);
    m_settings.setHardware(mode);
}

void ProductModes::modeVisibility(int mode)
{
    using namespace config;
    ui::FormView& v = m_view;
    const ui::ControlArrays& arrays = v.arrays();
    // productMode is set first because referenceNaming, at the end, reads it.
    m_state.productMode = mode;
    // The current page is saved, together with whether its tab was shown, so that it can stay
    // active if the new mode still shows it.
    QWidget* activeBefore = m_tabs.currentWidget();
    const bool activeWasShown = activeBefore && v.tabShown(activeBefore);

    // Tabs and controls take the column of this mode. A control name that does not resolve is
    // skipped, while a tab lookup result goes to setTabShown as it is.
    for (const Shown& t : kTabs)
        v.setTabShown(v.resolvedControl(t.name), t.modes[std::size_t(mode)]);
    for (const Shown& c : kControls)
        if (QWidget* w = v.resolvedControl(c.name))
            w->setVisible(c.modes[std::size_t(mode)]);

    // Aux 2 to 4 of the reset drive and of the memory slots are not in mode 4's box.
    for (int aux = 2; aux <= 4; ++aux) {
        // Each pattern has its # replaced by the aux number. For memory slots 0 to 5 the aux
        // column is offset from memAux1, e.g. aux 2 is memAux1 + 1.
        for (const char* pattern : {"cbxResDrvUpAux#", "cbxResDrvDownAux#", "lblRdtoAux#"})
            if (QWidget* w = v.resolvedControl(pattern, aux))
                w->setEnabled(mode != ModeMz40Advanced);
        for (int slot = 0; slot < 6; ++slot)
            if (QWidget* w = arrays.mem[std::size_t(slot)][std::size_t(ui::memAux1 + aux - 1)])
                w->setEnabled(mode != ModeMz40Advanced);
    }

    // References 3 and 4 exist only where the box drives them.
    const bool third = mode == ModeTavrin || mode == ModeBelmora || mode == ModeRq9;
    const bool fourth = mode == ModeTavrin || mode == ModeRq9;
    // Array rows 2 and 3 are references 3 and 4. Widgets in the reference row's init-plug and SLS
    // return combo columns are left out here; the SLS return combos get their visibility in the
    // return-drive step below.
    for (int r = 2; r <= 3; ++r)
        for (QWidget* w : arrays.rows[std::size_t(r)])
            if (w && !ui::isMemberOf(w, arrays.refs[std::size_t(r)], {ui::cmbInitPlug, ui::cmbSlsRetUp, ui::cmbSlsRetDw}))
                w->setVisible(r == 2 ? third : fourth);

    // Only ModeBelmora renames the two tabs; every other mode gets the default captions.
    m_tabs.setTabText(m_tabs.indexOf(v.tab(QStringLiteral("tsSLS"))),
                      mode == ModeBelmora ? QStringLiteral("EOP") : QStringLiteral("SLS_EOP"));
    m_tabs.setTabText(m_tabs.indexOf(v.tab(QStringLiteral("tsAux"))),
                      mode == ModeBelmora ? QStringLiteral("AUX/Massage") : QStringLiteral("AUX"));

    // Return drive: without SLS rows the EOP rows move up into their place.
    QWidget* slsUp = v.control(QStringLiteral("lSLS_up"));
    QWidget* slsDown = v.control(QStringLiteral("lSLS_down"));
    // Read after the tables above have set lSLS_up for this mode, so the layout follows the new
    // mode and not the old one.
    const bool s = shown(slsUp);
    auto moveTop = [](QWidget* w, int top) {
        if (w)
            w->move(w->x(), top);
    };
    // With the SLS labels visible, the EOP labels sit at 76 and 103 and the group is 130 high.
    // Without them, the labels move up 54 pixels to 22 and 49 and the group shrinks by 50 to 80.
    // Each label follows its own SLS label.
    moveTop(v.control(QStringLiteral("lEOP_up")), s ? 76 : 22);
    moveTop(v.control(QStringLiteral("lEOP_down")), shown(slsDown) ? 103 : 49);
    if (QWidget* returnDrive = v.control(QStringLiteral("gbReturnDrive")))
        returnDrive->resize(returnDrive->width(), s ? 130 : 80);
    // In every reference record the SLS return combos follow lSLS_up. The EOP return combos move
    // by the same 54 pixels as their labels: 72 and 99 with SLS, 18 and 45 without.
    for (int r = 0; r < ui::kReferenceRecords; ++r) {
        const auto& row = arrays.refs[std::size_t(r)];
        if (QWidget* w = row[ui::cmbSlsRetUp])
            w->setVisible(s);
        if (QWidget* w = row[ui::cmbSlsRetDw])
            w->setVisible(s);
        moveTop(row[ui::cmbEopRetUp], s ? 72 : 18);
        moveTop(row[ui::cmbEopRetDw], s ? 99 : 45);
    }

    // ModeBelmora and the MZ40 modes start on custom selection, the others on PnP.
    // referenceSelectClick runs after the radio button is set, so it sees the new choice.
    const bool custom = mode == ModeBelmora || isMz40(mode);
    if (auto* rb = v.control<QRadioButton>(custom ? QStringLiteral("rbCustom") : QStringLiteral("rbPnP")))
        rb->setChecked(true);
    config::referenceSelectClick(v, m_state);

    // Runs after every visibility change above, since stacking leaves no room for the groups that
    // are now hidden.
    v.reflowGroups();

    // The saved page stays active unless it was null, was hidden before or is hidden now. In those
    // cases the RQ9 page becomes active in ModeRq9 and the references page in every other mode.
    if (!activeBefore || !activeWasShown || !v.tabShown(activeBefore))
        v.setActivePage(v.tab(mode == ModeRq9 ? QStringLiteral("tsRQ9") : QStringLiteral("tsRefs")));

    // The names are rewritten last, once productMode and the tab visibility hold the new mode.
    referenceNaming();
}

void ProductModes::reflowGroups()
{
    ui::FormView& v = m_view;
    for (const Reflow& r : kReflow) {
        QWidget* page = v.tab(QString::fromLatin1(r.tab));
        // A hidden tab is skipped whole; its groups keep the positions they had.
        if (!v.tabShown(page))
            continue;
        int top = r.top;
        for (const char* name : r.groups) {
            if (!name)
                break;
            QWidget* group = v.control(QString::fromLatin1(name));
            if (!shown(group))
                continue;
            group->move(group->x(), top);
            // Groups stack with an 8-pixel gap. For example, a 60-high group placed at 8 puts the
            // next shown group at 8 + 60 + 8 = 76; a hidden group in between changes nothing.
            top += group->height() + 8;
        }
    }

    if (QWidget* aux = v.tab(QStringLiteral("tsAux")); v.tabShown(aux)) {
        QWidget* outputs = v.control(QStringLiteral("gbAuxOutputs"));
        QWidget* extern_ = v.control(QStringLiteral("cbxExternUBL"));
        // When the extern check box is shown, the outputs group is first grown to end 8 pixels
        // below it. Its height, used next, already includes that growth.
        if (outputs && shown(extern_))
            outputs->resize(outputs->width(), extern_->y() + extern_->height() + 8);
        int top = 8;
        if (shown(outputs)) {
            outputs->move(outputs->x(), 8);
            top = 8 + outputs->height() + 8;
        }
        // All three massage groups share one top: 8 when the outputs group is hidden, otherwise 8
        // under it. For example, a 120-high outputs group puts them at 8 + 120 + 8 = 136.
        for (const char* name : {"gbMassageModes", "gbMassageIntens", "gbMassageTimers"})
            if (QWidget* g = v.control(QString::fromLatin1(name)))
                g->move(g->x(), top);
    }
    if (QWidget* reset = v.tab(QStringLiteral("tsReset")); v.tabShown(reset)) {
        QWidget* drive = v.control(QStringLiteral("gbResetDrive"));
        // geometry().right() is the group's last pixel column, hence the + 1. For example, a drive
        // group at x 8 that is 200 wide gives right() 207 and a left of 216; with the group hidden
        // the two groups go to 8.
        const int left = shown(drive) ? drive->geometry().right() + 1 + 8 : 8;
        for (const char* name : {"gbResetTurnsOff", "gbResetOrder"})
            if (QWidget* g = v.control(QString::fromLatin1(name)))
                g->move(left, g->y());
    }
    if (QWidget* mz40 = v.tab(QStringLiteral("tsMZ40")); v.tabShown(mz40)) {
        QWidget* standard = v.control(QStringLiteral("pnlMZ40StdOnly"));
        QWidget* advancedOnly = v.control(QStringLiteral("pnlMZ40AdvOnly"));
        // The advanced-only panel takes the standard panel's y. The tables show each panel in one
        // MZ40 mode only, so whichever panel is shown sits in the same place.
        if (standard && advancedOnly)
            advancedOnly->move(advancedOnly->x(), standard->y());
    }
}

// Rewrites the eight reference labels and the item lists of the four channel combo boxes. In
// ModeTavrin the names are "Reference 1" to "Reference 8", in the other modes kFurniture.
void ProductModes::referenceNaming()
{
    std::array<QComboBox*, 4> lists{};
    std::array<int, 4> selected{};
    for (int i = 0; i < 4; ++i) {
        lists[std::size_t(i)] = m_view.resolvedControl<QComboBox>(config::kChannelBoxPattern, i + 1);
        // A selection is saved before the lists are cleared; a box that does not resolve gets -1
        // and is skipped later.
        selected[std::size_t(i)] = lists[std::size_t(i)] ? lists[std::size_t(i)]->currentIndex() : -1;
    }
    QStringList names;
    for (int r = 0; r < 8; ++r)
        names << (m_state.productMode == config::ModeTavrin ? QStringLiteral("Reference %1").arg(r + 1)
                                                             : QString::fromLatin1(kFurniture[r]));
    for (int r = 0; r < 8; ++r)
        if (auto* label = m_view.resolvedControl<QLabel>(config::kReferenceLabelPattern, r + 1))
            label->setText(names[r]);
    QStringList items = names;
    // Outside the MZ40 modes the lists gain four Aux and two Massage items, 14 in all. In the MZ40
    // modes they hold the eight names only.
    if (!config::isMz40(m_state.productMode))
        items << QStringLiteral("Aux 1") << QStringLiteral("Aux 2") << QStringLiteral("Aux 3") << QStringLiteral("Aux 4")
              << QStringLiteral("Massage 1") << QStringLiteral("Massage 2");
    for (int i = 0; i < 4; ++i) {
        QComboBox* list = lists[std::size_t(i)];
        if (!list)
            continue;
        // Blocks signals so that clearing and refilling the box does not fire its change handlers.
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItems(items);
        const int index = selected[std::size_t(i)];
        // A saved index that no longer fits falls back to 0. For example, a box on index 12
        // ("Massage 1") switched to an MZ40 mode has 8 items, so it shows the first name.
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
    }
}

bool ProductModes::modeCheck()
{
    const int boxMode = m_state.connectedBoxMode;
    // Equal modes need no action and report success.
    if (boxMode == m_state.productMode)
        return true;
    const QString product = config::productNameOfMode(boxMode);
    if (m_view.menuItem(QStringLiteral("mniMode"))->isVisible()) {
        // The window's warning menu item, not the stored setting, decides whether to ask.
        // Declining leaves the mode as it was and returns false.
        if (m_view.menuItem(QStringLiteral("mniWarn"))->isChecked()
            && !ui::dialogs().question(m_view.dialogParent(), QStringLiteral("Configurator needs to change mode to continue.\n\n"
                                                            "Are you sure you want to change to ")
                                                 + product))
            return false;
        // choose also saves the box's mode as Hardware, through modeSwitch.
        choose(modeItem(boxMode));
        return true;
    }
    // Without the mode menu the window cannot switch, so the user is only told which configurator
    // to use.
    ui::dialogs().information(m_view.dialogParent(), QStringLiteral("Configurator cannot be used by connected hardware.\n\nPlease use ")
                                        + product + QStringLiteral(" configurator instead."));
    return false;
}

} // namespace app
