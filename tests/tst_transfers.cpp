/*
 * Checks that configurations pass between the simulated device library and the main window without
 * loss. Values are written with lin_SetConfig, shown through config::showConfiguration, stored
 * back with config::storeConfiguration and read again with lin_GetConfig. Most tests start a whole
 * application through WindowTest and choose the product mode with the Hardware setting before
 * start-up. PageTest instead resets the simulator and opens a layout session for the pages alone.
 * snapshot records what a user could see on the visible tabs, so that a show, a store and a second
 * show can be compared.
 */
#include "app/application.h"
#include "config/access.h"
#include "form/channelcontrols.h"
#include "form/transfers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>

#include <moxtausbdll.h>

#include "pagesview.h"
#include "windowtest.h"

using testutil::WindowTest;

namespace {

using Values = QList<QPair<QString, int>>;

} // namespace

// Registers the row type with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Values)

namespace {

// What the user can see and change on the shown tabs: texts, selections and check marks.
QMap<QString, QString> snapshot(const app::TfrmMain& w)
{
    // Keyed by object name, so a later control with the same name replaces the earlier entry,
    // whether it is on a later tab or of a later kind.
    QMap<QString, QString> state;
    for (int i = 0; i < w.pgcMain()->count(); ++i) {
        QWidget* page = w.pgcMain()->widget(i);
        // Tabs hidden in the current mode are left out, so a control that exists only on them
        // never enters a comparison.
        if (!w.pgcMain()->isTabVisible(i))
            continue;
        // Judged relative to the page, not the screen. A page that is not the current tab is
        // hidden by the tab widget, yet its controls still count if nothing between them and the
        // page hides or disables them.
        auto usable = [page](QWidget* c) { return c->isVisibleTo(page) && c->isEnabledTo(page); };
        for (QComboBox* box : page->findChildren<QComboBox*>())
            if (usable(box))
                state.insert(box->objectName(), box->currentText());
        // A bool passed to QString::number becomes 0 or 1, so check marks and radio states are
        // recorded as "0" or "1".
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (usable(box))
                state.insert(box->objectName(), QString::number(box->isChecked()));
        for (QRadioButton* button : page->findChildren<QRadioButton*>())
            if (usable(button))
                state.insert(button->objectName(), QString::number(button->isChecked()));
    }
    return state;
}

// As Read, Load and Reset show a configuration: the transfer, then the reference selection.
void show(app::TfrmMain& w)
{
    // Several tests call showConfiguration alone; this pair is used where the pages must match
    // what a read shows, including the reference selection.
    config::showConfiguration(w, w.state());
    config::referenceSelectClick(w, w.state());
}

// Returns -1 when the library reports failure. No uint16_t entry can hold that value, so a failed
// read never equals an expected value and the check fails with the entry's name.
int value(const QString& name)
{
    uint16_t v = 0;
    // Entry names are plain ASCII, so the Latin-1 bytes are the name itself; any non-zero result
    // counts as failure.
    if (lin_GetConfig(name.toLatin1().constData(), &v) != 0)
        return -1;
    return v;
}

// Writes the pairs in order, so a later pair with the same name overwrites an earlier one.
void set(const Values& values)
{
    // Each value is cut to 16 bits, so callers pass 0 to 65535 only. A failing write is reported
    // with its name. QVERIFY2 returns only from this helper, so the calling test carries on after
    // the failure is recorded.
    for (const auto& [name, v] : values)
        QVERIFY2(lin_SetConfig(name.toLatin1().constData(), uint16_t(v)) == 0, qPrintable(name));
}

// The pages alone with a session of the layout open: what a test of the transfers needs.
struct PageTest
{
    // The members are built before this body runs, so the view exists before the simulator is
    // reset and the layout is opened. The advanced view is the default here; a test that wants the
    // standard view clears the flag before any transfer.
    explicit PageTest(const char* type)
    {
        moxtasim::reset();
        moxtasim::loadBench(testutil::kQuietBench);
        lin_OpenConfig(type, 0, 0);
        view.state.advanced = true;
        view.state.configurationType = QString::fromLatin1(type);
    }

    // Declared before the view, so it is constructed first and destroyed last.
    ui::ScriptedDialogs script;
    testutil::PagesView view;
};

} // namespace

class TestTransfers : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the product mode written to the Hardware setting, whether inches are chosen,
    // and the entries to write. The mode also indexes the list of expected ConfType tags in the
    // test body.
    void roundTripOfEveryMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("inch");
        QTest::addColumn<Values>("values");
        // Shared by both TAVRIN rows. ref1_stroke_max 5080 must show as 508 in mm and as 5080 /
        // 254 = 20 in inches, which the test checks for mode 0.
        const Values desk{{"channel1", 0}, {"channel2", 1}, {"channel3", 2}, {"channel4", 3},
                          {"ref1_reference", 0}, {"ref2_reference", 1}, {"ref3_reference", 2}, {"ref4_reference", 3},
                          {"ref1_stroke_max", 5080}, {"ref2_stroke_min", 1270}, {"ref2_speed_up", 6554}, {"ref4_speed_dw", 4162},
                          {"ref1_ac_limit_up", 10}, {"ref3_ac_disabled", 1}, {"ref2_ac_plug", 1}, {"ref1_sls_up", 0},
                          {"ref2_sls_accelerate", 0}, {"ref3_return_sls_dw", 150}, {"ref4_return_eop_up", 2540},
                          {"ref3_safety_stroke_max", 3000}, {"ref1_safety_stop_max_up", 1}, {"ref2_safety_lock_min", 1},
                          {"ref4_safety_speed_dw", 4162}, {"ref1_auto_init_plug", 0}, {"ref1_use_init_plug", 0},
                          {"ref2_no_impulse_key", 0}, {"ref2_impulse_key_dw", 1}, {"dcout1_timeout", 120}, {"dcout4_type", 3},
                          {"dcout2_type", 1}, {"dcout2_voltmax", 100}, {"dcout2_voltmin", 50}, {"dcout3_step", 20},
                          {"dcout4_vol_off_dw", 1},
                          {"forced_init_time", 4000}, {"custom1", 25}, {"plug_type", 3}, {"impulse_stop_same", 0},
                          {"goto_standby", 0}};
        QTest::newRow("TAVRIN, mm") << 0 << false << desk;
        QTest::newRow("TAVRIN, inch") << 0 << true << desk;
        QTest::newRow("BELMORA")
            << 1 << false
            << Values{{"channel1", 6}, {"channel2", 7}, {"channel3", 0x0908}, {"channel4", 0x1110}, {"ref1_reference", 7},
                      {"ref2_reference", 6}, {"ref1_stroke_max", 4500}, {"ref2_speed_up", 3277}, {"massage_volt_max", 99},
                      {"massage_period_min", 3}, {"massage_mode_constant", 0}, {"massage_timeout", 600}, {"extern_ubl", 1},
                      {"dcout1_type", 0}, {"default_power", 0}, {"battery_voltage_reg", 0}, {"mem1_value_index", 0},
                      {"mem1_pos_mask", 255}, {"mem1_pos8", 1234}, {"mem1_pos5", 32768}, {"mem1_use_massage", 1},
                      {"priority_memory1_ref1", 1}, {"priority_memory1_ref2", 1}, {"priority_memory1_ref3", 2},
                      {"priority_memory1_ref4", 2}, {"priority_memory1_ref5", 3}, {"priority_memory1_ref6", 3},
                      {"priority_memory1_ref7", 4}, {"priority_memory1_ref8", 4}, {"mem7_value_index", 1},
                      {"mem7_pos_mask", 0x88}, {"mem2_pos8", 32767}, {"mem2_pos4", 900}, {"mem8_inv_impulse", 0}};
        QTest::newRow("RQ9") << 2 << false
                             << Values{{"ref1_stroke_max", 700}, {"ref1_stroke_min", 100}, {"ref2_speed_dw", 3277},
                                       {"dcout1_timeout", 300}, {"mem3_value_index", 2}, {"mem3_pos_mask", 255},
                                       {"mem3_pos1", 400}, {"mem3_write_enabled", 0}};
        QTest::newRow("MZ40 Standard") << 3 << false
                                       << Values{{"channel1", 6}, {"channel2", 7}, {"ref1_reference", 7}, {"ref2_reference", 6},
                                                 {"ref2_stroke_max", 3000}, {"power_led", 1}, {"pwm_duty", 50},
                                                 {"impulse_toggle_disabled", 1}};
        QTest::newRow("MZ40 Advanced")
            << 4 << false
            << Values{{"ref1_stroke_min", 100}, {"snore_time", 5}, {"snore_memory", 3}, {"snore_speed", 1638},
                      {"ref_always_parallel", 0x30}, {"dcout1_timeout_enlarged", 100}, {"chirps_disabled", 1},
                      {"reset_only_parallel", 1}, {"massage_volt_step", 20}, {"mem4_value_index", 5}, {"mem4_pos_mask", 255},
                      {"mem6_pos2", 700}, {"mem4_use_dc1", 1}};
    }

    void roundTripOfEveryMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, inch);
        QFETCH(Values, values);
        // A fresh harness per row. The Hardware setting is written before the application starts
        // so that the mode applies from start-up.
        WindowTest t;
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        // The unit is switched before anything is shown, so every later show and store in this row
        // works in inches.
        if (inch)
            w.menuItem("mniinch")->trigger();
        QCOMPARE(w.state().inch, inch);
        set(values);
        // Values written straight into the simulated store are shown as a read would show them.
        show(w);
        if (mode == config::ModeTavrin) // 5080 tenths of a millimetre
            QCOMPARE(w.control<QComboBox>("cmbStroke1")->currentText(), QString(inch ? "20" : "508"));
        // The configuration must decode without any message and leave the window programmable
        // before the round trip means anything.
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
        QVERIFY(w.state().programmable);
        // This first picture of the pages, taken before any store, is the reference for the
        // comparison after the round trip.
        const auto shown = snapshot(w);

        // Storing writes the pages back into the simulated store. Each written entry must then
        // come back with its exact value, so the pages must decode and re-encode every listed
        // entry without rounding or clamping.
        config::storeConfiguration(w, w.state());
        for (const auto& [name, v] : values)
            QVERIFY2(value(name) == v, qPrintable(QStringLiteral("%1: %2 instead of %3").arg(name).arg(value(name)).arg(v)));
        // Zero-filled, so the tag stays terminated even if the library writes fewer bytes than the
        // buffer holds.
        char tag[232] = {};
        lin_GetStringConfig("ConfType", tag, sizeof tag);
        // Modes 0 to 4 pick the tags in order, and every row's mode lies in that range.
        QCOMPARE(QString(tag), QString(QList<const char*>{"KVR5E", "WZQ", "RQ9", "MZ40STD", "MZ40ADV"}[mode]));

        // Showing the stored configuration again must give the same picture. Only keys of the
        // first snapshot are checked. A key missing from the second snapshot reads as an empty
        // string, so a control that vanished fails unless it was empty before.
        show(w);
        const auto again = snapshot(w);
        for (auto it = shown.begin(); it != shown.end(); ++it)
            QVERIFY2(again.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2 then %3").arg(it.key(), it.value(), again.value(it.key()))));
        QVERIFY(t.script.problems().isEmpty());
    }

    // Runs each mode from 0 to 4 in its own harness, so no setting or window carries over from one
    // mode to the next.
    void resetToDefaultsShowsTheLayoutDefaults()
    {
        for (int mode = 0; mode <= 4; ++mode) {
            WindowTest t;
            t.writeSetting("Hardware", QByteArray::number(mode));
            auto program = t.startApplication({"COMBINED"});
            app::TfrmMain& w = program->mainWindow();
            // Start-up already reset; a decodable window with Save allowed.
            QVERIFY2(w.state().programmable, qPrintable(QString::number(mode)));
            // Save must be enabled after start-up in each mode; after a failed decode the
            // undecodable-configuration test shows it disabled.
            QVERIFY(w.control("btnSaveConfig")->isEnabled());
            QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
        }
    }

    void normalisations()
    {
        WindowTest t;
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        // No Hardware setting is written, so the application starts in its default mode. Every
        // entry written next is out of range or inconsistent, and the checks after the store show
        // how each one is normalised.
        w.control<QRadioButton>("rbSingle")->click();
        set({{"ref1_sls_accelerate", 5}, {"ref2_sls_accelerate", 0}, {"plug_type", 65535}, {"dcout3_voltmax", 80},
             {"dcout3_voltmin", 40}, {"channel1", 0}, {"channel2", 1}, {"channel3", 2}, {"channel4", 3},
             {"ref2_reference", 1}, {"ref3_reference", 2}, {"ref4_reference", 3}});
        config::showConfiguration(w, w.state());
        // plug_type 65535 lies beyond the list, so the first item is selected; the store later
        // writes 255 for it.
        QCOMPARE(w.control<QComboBox>("cmbPlugUse")->currentIndex(), 0);
        // Output 3 is a USB socket, which has one level: its own minimum is not shown, nor kept.
        QCOMPARE(w.control<QComboBox>("cmbAuxType3")->currentText(), QString("USB"));
        QVERIFY(!w.control<QCheckBox>("cbxAuxVar3")->isChecked());
        QVERIFY(w.control("cbxAuxVar3")->isHidden() && w.control("cmbAuxMin3")->isHidden());
        // One impulse-to-memory box is checked; after the store, mem1_impulse is 1 and
        // mem4_inv_impulse is 0.
        w.control<QCheckBox>("cbxImpMem2")->setChecked(true);
        // The forced-initialisation time is cut to whole steps, never rounded up.
        w.control<QComboBox>("cmbForced")->setEditText("1.9999");
        config::storeConfiguration(w, w.state());
        // ref1's 5 comes back as 1 while ref2's 0 stays 0, so a non-zero acceleration setting is
        // stored as 1.
        QCOMPARE(value("forced_init_time"), 3999);
        QCOMPARE(value("ref1_sls_accelerate"), 1);
        QCOMPARE(value("ref2_sls_accelerate"), 0);
        // 65535 comes back as 255, the value of the first list item it was shown as.
        QCOMPARE(value("plug_type"), 255);
        QCOMPARE(value("dcout3_voltmin"), 80); // not variable: the maximum is the minimum too
        // No Memory tab in mode 0: memories 1-4 follow the impulse-to-memory boxes.
        QCOMPARE(value("mem1_impulse"), 1);
        QCOMPARE(value("mem4_inv_impulse"), 0);
        QVERIFY(t.script.problems().isEmpty());
    }

    // In mode 1, the typed safety stroke, its checked box and the stroke typed into the
    // non-existent row 4 must not reach the store. Each entry is compared with the library
    // default, not with the typed value.
    void hiddenPartsAndDisabledRowsKeepTheDefaults()
    {
        WindowTest t;
        t.writeSetting("Hardware", "1");
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        // The default is read from the library, so the check does not depend on a particular
        // number.
        uint16_t strokeDefault = 0;
        lin_GetConfigDefault("ref1_safety_stroke_max", &strokeDefault);
        w.control<QComboBox>("cmbSafeStrokeMax1")->setEditText("250");
        w.control<QCheckBox>("cbxSafeMaxUp1")->setChecked(true);
        w.control<QComboBox>("cmbStroke4")->setEditText("300"); // row 4 does not exist in mode 1
        config::storeConfiguration(w, w.state());
        QCOMPARE(value("ref1_safety_stroke_max"), int(strokeDefault));
        QCOMPARE(value("ref1_safety_stop_max_up"), 0);
        uint16_t def4 = 0;
        lin_GetConfigDefault("ref4_stroke_max", &def4);
        QCOMPARE(value("ref4_stroke_max"), int(def4));
    }

    // The memory table is changed in the window state directly, without controls, to test how the
    // store derives a memory's position mask from its value slot.
    void resetDriveMask()
    {
        WindowTest t;
        t.writeSetting("Hardware", "1");
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        // Memory 8 with a slot whose columns 0-3 hold no position.
        w.state().memory.records[7].valueSlot = 2;
        // Columns 0 to 3 hold 32769, which marks no position. Columns 7 down to 4 are positions 1
        // to 4, so the mask keeps bits 0 to 3 and is 15; the 32768 in column 5 still counts.
        // Memory 1 is untouched and keeps 255.
        w.state().memory.values[2] = {32769, 32769, 32769, 32769, 500, 32768, 32767, 100};
        config::storeConfiguration(w, w.state());
        QCOMPARE(value("mem8_pos_mask"), 15);
        QCOMPARE(value("mem1_pos_mask"), 255);
        QCOMPARE(value("mem3_pos1"), 100); // column 7 is position 1
        QCOMPARE(value("mem8_value_index"), 2);
    }

    // The transfers need only the pages: the standard view's Settings tab, typed into as a user does.
    void standardViewWritesOneReference()
    {
        // A KVR5E session in the standard view. Selecting all and typing with key clicks replaces
        // the text through the line edit, as a user's typing does.
        PageTest t("KVR5E");
        t.view.state.advanced = false;
        for (const auto& [box, typed] : {std::pair{"cmbStrokeLt", "450"}, std::pair{"cmbForcedLt", "1.9999"}}) {
            auto* edit = t.view.control<QComboBox>(box)->lineEdit();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        // The standard view has one reference, so channel1 becomes 65535 and the single reference
        // 0. 450 is stored as 4500, and 1.9999 is stored as 3999, not 4000, because the fraction
        // is dropped.
        config::storeConfiguration(t.view, t.view.state);
        QCOMPARE(value("channel1"), 65535);
        QCOMPARE(value("ref1_reference"), 0);
        QCOMPARE(value("ref1_stroke_max"), 4500);
        QCOMPARE(value("forced_init_time"), 3999);
        // Reading picks the first reference that is 0 or automatic.
        set({{"ref1_reference", 3}, {"ref2_reference", 0}, {"ref2_stroke_max", 1000}});
        // ref1 holds reference 3 and is passed over; ref2 holds 0, so its stroke of 1000 is the
        // one shown, as 100.
        config::showConfiguration(t.view, t.view.state);
        QCOMPARE(t.view.control<QComboBox>("cmbStrokeLt")->currentText(), QString("100"));
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    // Mode left at the default; start returns the main window directly.
    void rowsFindTheirReference()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        // Channels 0, 0, 1, 2: two parallel and two single references, row 4 from defaults.
        set({{"channel1", 0}, {"channel2", 0}, {"channel3", 1}, {"channel4", 2}, {"ref1_reference", 2}, {"ref2_reference", 0},
             {"ref3_reference", 1}, {"ref2_stroke_max", 1230}, {"ref3_stroke_max", 3210}, {"ref1_stroke_max", 2000}});
        // With channels 0, 0, 1, 2 the window chooses two parallel references. Rows follow
        // reference numbers, not entry numbers: row 1 shows ref2 (reference 0, 1230 gives 123),
        // row 2 shows ref3 (reference 1, 3210 gives 321), row 3 shows ref1 (reference 2, 2000
        // gives 200), and row 4 has no entry and shows Default.
        config::showConfiguration(*w, w->state());
        QVERIFY(w->control<QRadioButton>("rb2par")->isChecked());
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("123")); // ref2_ holds reference 0
        QCOMPARE(w->control<QComboBox>("cmbStroke2")->currentText(), QString("321"));
        QCOMPARE(w->control<QComboBox>("cmbStroke3")->currentText(), QString("200"));
        QCOMPARE(w->control<QComboBox>("cmbStroke4")->currentText(), QString("Default")); // from the defaults
        QCOMPARE(w->control("lblRefRef3")->property("tag").toInt(), 2);

        // Plug and play: one row, the others show the first row's defaults.
        set({{"channel1", 65535}, {"channel2", 65535}, {"channel3", 65535}, {"channel4", 65535}, {"ref1_reference", 65535},
             {"ref1_stroke_max", 999}});
        // With every channel and ref1's reference at 65535, the window chooses plug and play.
        // ref1's 999 shows as 100 in row 1, and the other rows show Default.
        config::showConfiguration(*w, w->state());
        QVERIFY(w->control<QRadioButton>("rbPnP")->isChecked());
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("100"));
        QCOMPARE(w->control<QComboBox>("cmbStroke2")->currentText(), QString("Default"));
    }

    // Every safety flag of refs 1 to 6 set to 1 is taken as unset, so the box shows the library
    // default instead of the stored 1.
    void safetyAllDefaultShowsTheTypeDefaults()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        Values all;
        for (int r = 1; r <= 6; ++r)
            for (const char* flag : {"safety_stop_max_up", "safety_stop_max_dw", "safety_stop_min_up", "safety_stop_min_dw",
                                     "safety_speed_max_up", "safety_speed_max_dw", "safety_speed_min_up", "safety_speed_min_dw",
                                     "safety_lock_max", "safety_lock_min"})
                all << qMakePair(QStringLiteral("ref%1_").arg(r) + flag, 1);
        set(all);
        config::showConfiguration(*w, w->state());
        uint16_t def = 0;
        lin_GetConfigDefault("ref1_safety_stop_max_up", &def);
        QCOMPARE(w->control<QCheckBox>("cbxSafeMaxUp1")->isChecked(), def != 0);
        // One real value keeps them as they are.
        set({{"ref1_safety_stroke_max", 3000}});
        // Once ref1_safety_stroke_max holds a real value, the flags are shown as stored and the
        // box is checked.
        config::showConfiguration(*w, w->state());
        QVERIFY(w->control<QCheckBox>("cbxSafeMaxUp1")->isChecked());
    }

    // Each row writes one undecodable configuration in a given mode. The third column says whether
    // the message comes back once the factory-reset mark is set.
    void undecodableConfigurations_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Values>("values");
        // With the factory-reset mark after an undecodable configuration: where the memories are
        // shown they set the factory-defaults box before the message is judged, so it is due.
        QTest::addColumn<bool>("messageWithResetMark");
        QTest::newRow("channel code") << 1 << Values{{"channel1", 0x0E08}} << true;
        QTest::newRow("aux type") << 0 << Values{{"dcout2_type", 5}} << false;
        QTest::newRow("plug type past the list") << 0 << Values{{"plug_type", 20}} << false;
        QTest::newRow("shared value slot") << 1 << Values{{"mem1_value_index", 2}, {"mem5_value_index", 2}} << true;
        QTest::newRow("step numbers off the sequence") << 4 << Values{{"priority_memory2_ref3", 4}} << true;
    }

    // The message is expected before each show that should raise it. Any message the script did
    // not expect is listed among its problems, which are checked at the end.
    void undecodableConfigurations()
    {
        QFETCH(int, mode);
        QFETCH(Values, values);
        QFETCH(bool, messageWithResetMark);
        WindowTest t;
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        const QString message = "Configuration cannot be decoded correctly by configurator.\n\n"
                                "Cannot program/save until reset to defaults is performed.";
        set(values);
        t.script.expect(ui::MessageKind::Information, message);
        // A failed decode makes the window not programmable and disables both the Save button and
        // the Save menu item.
        config::showConfiguration(w, w.state());
        QVERIFY(!w.state().programmable);
        QVERIFY(!w.control("btnSaveConfig")->isEnabled());
        QVERIFY(!w.menuItem("mniSave")->isEnabled());
        // No message is expected here, so a repeated message would appear among the problems.
        config::showConfiguration(w, w.state()); // a second one in a row stays silent
        // The same configuration asking for a factory reset may be saved.
        lin_SetConfigResetToDefaults(1);
        if (messageWithResetMark)
            t.script.expect(ui::MessageKind::Information, message);
        // With the reset mark set in the simulated store, this show checks the factory-defaults
        // box and enables Save again.
        config::showConfiguration(w, w.state());
        QVERIFY(w.control<QCheckBox>("cbxFactoryDefaults")->isChecked());
        QVERIFY(w.control("btnSaveConfig")->isEnabled());
        // The factory-defaults box decides; Reset to defaults clears the mark.
        w.control<QCheckBox>("cbxFactoryDefaults")->click();
        // The first click unchecked the box and disabled Save; the second click re-enables Save,
        // and the third leaves the box unchecked before Reset.
        QVERIFY(!w.control("btnSaveConfig")->isEnabled());
        w.control<QCheckBox>("cbxFactoryDefaults")->click();
        QVERIFY(w.control("btnSaveConfig")->isEnabled());
        w.control<QCheckBox>("cbxFactoryDefaults")->click();
        // The window holds what was neither loaded nor read: Reset to defaults asks first.
        t.script.expect(ui::MessageKind::WarningQuestion,
                        "The configuration has changes that are not saved or programmed. Discard them?", true);
        // The answer true to the discard question lets Reset go ahead, which makes the window
        // programmable again.
        w.menuItem("mniReset")->trigger();
        QVERIFY(w.state().programmable);
        QVERIFY(w.control("btnSaveConfig")->isEnabled());
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void mz40Composites()
    {
        // An MZ40 session whose product mode is set in the view state before each show, so both
        // MZ40 modes are tested in one session.
        PageTest t("MZ40");
        t.view.state.productMode = config::ModeMz40Advanced;
        set({{"ref_always_parallel", 0xB0}, {"snore_memory", 9}, {"snore_time", 0}, {"dcout1_timeout_enlarged", 65535}});
        // 0xB0 is binary 1011 0000. Bits 7, 5 and 4 are set and bit 6 is clear, shown as Yes for
        // Ref8, Ref6 and Ref5 and No for Ref7. 65535 for the enlarged time-out shows as Off.
        config::showConfiguration(t.view, t.view.state);
        QCOMPARE(t.view.control<QComboBox>("ComboBoxRef8Parallel")->currentText(), QString("Yes"));
        QCOMPARE(t.view.control<QComboBox>("ComboBoxRef7Parallel")->currentText(), QString("No"));
        QCOMPARE(t.view.control<QComboBox>("ComboBoxRef6Parallel")->currentText(), QString("Yes"));
        QCOMPARE(t.view.control<QComboBox>("ComboBoxRef5Parallel")->currentText(), QString("Yes"));
        QCOMPARE(t.view.control<QComboBox>("cmbSnoreMemory")->currentText(), QString("5"));
        QCOMPARE(t.view.control<QComboBox>("ComboBoxUblTimeout")->currentText(), QString("Off"));
        // With snore_time 0 the snore memory box must be disabled.
        QVERIFY(!t.view.control("cmbSnoreMemory")->isEnabled());
        // Switching to the standard mode before the next show brings in the PWM duty box.
        t.view.state.productMode = config::ModeMz40Standard;
        set({{"pwm_duty", 15}});
        config::showConfiguration(t.view, t.view.state);
        QCOMPARE(t.view.control<QComboBox>("cmbPwmDuty")->currentText(), QString("90"));
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    // Every flag of memories 2 and 8 set to 1 is shown as the library defaults, and the two Reset
    // tab boxes stay unchecked.
    void unsetMemoryShowsDefaults()
    {
        WindowTest t;
        t.writeSetting("Hardware", "1");
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        Values unset;
        for (int n : {2, 8})
            for (const char* stem : {"use_position", "use_massage", "use_dc1", "use_dc2", "use_dc3", "use_dc4", "impulse",
                                     "inv_impulse", "write_enabled"})
                unset << qMakePair(QStringLiteral("mem%1_").arg(n) + stem, 1);
        set(unset);
        config::showConfiguration(w, w.state());
        uint16_t def = 0;
        lin_GetConfigDefault("mem2_use_massage", &def);
        QCOMPARE(w.control<QCheckBox>("cbxMem2Mas")->isChecked(), def != 0);
        QVERIFY(!w.control<QCheckBox>("cbxResDrvUpMas")->isChecked());
        QVERIFY(!w.control<QCheckBox>("cbxResDrvUpAux3")->isChecked());
    }

    // Only the calls made by this show are logged. The log must not be empty, which proves the
    // library was asked, and no call may name a channel entry.
    void rq9NeverReadsTheChannels()
    {
        PageTest t("KVR5E");
        t.view.state.productMode = config::ModeRq9;
        moxtasim::clearCallLog();
        config::showConfiguration(t.view, t.view.state);
        QVERIFY(!moxtasim::callLog().empty());
        for (const auto& call : moxtasim::callLog())
            QVERIFY2(call.arguments.find("channel") == std::string::npos, call.arguments.c_str());
    }
};


// Creates the application object and runs every private slot; the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
