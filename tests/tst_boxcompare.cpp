// Compare with box and Verify after programming, against benches whose boxes hold known
// configurations: the difference list for the window's values and for a file (mm and inch), the
// failures, and a box that silently keeps a parameter against one that takes everything.

#include "app/application.h"
#include "dialogs/frmboxdifferences.h"
#include "form/transfers.h"
#include "platform/inifile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>

#include <moxtausbdll.h>

#include "windowtest.h"

using testutil::WindowTest;
using ui::MessageKind;

namespace {

// One adapter, ZUBREX-0001, with a single box at index 0. The box serial 240611-0042 is the prefix
// of the backup file that the comparison test counts afterwards, so the two must change together.
const QByteArray kBox = "[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\nserial=100001\n[box:ZUBREX-0001:0]\nserial=240611-0042\n";

// Each test slot in this file builds its own Bench, so every case starts from fresh settings and a
// freshly loaded bench.
struct Bench : testutil::BenchWindow
{
    // Starts from the given bench text and a settings file with AdvancedMode=1 already in place,
    // then shows and activates the window so that focus changes and key events reach real widgets.
    explicit Bench(const QByteArray& bench)
        : BenchWindow(bench, "[CONFIG]\nAdvancedMode=1\n")
    {
        // ColorType 1 is the timed colour feedback. The failure test reads it back as a red window
        // background.
        t.writeSetting("ColorType", "1");
        start({"COMBINED"}, false);
        w->show();
        w->formActivate();
    }

    // What another tool left in the box: the layout's defaults with these values.
    void programBox(const std::vector<std::pair<const char*, uint16_t>>& values)
    {
        // The poll mutex is taken so the poll thread makes no library call while this session is
        // rewritten. If it cannot be had within a second, the test fails instead of racing the
        // poll.
        QVERIFY(w->poll().mutex().try_lock_for(std::chrono::milliseconds(1000)));
        lin_OpenConfig("KVR5E", 0, 0);
        for (const auto& [name, value] : values)
            lin_SetConfig(name, value);
        zbx_SetUsageOfControlLink(8);
        // A negative result fails the test, but only at the check below, after the mutex has been
        // released.
        const int16_t programmed = lin_ProgramConfigRunMode(0, 1, 1);
        // Opening the layout again after programming leaves the shared library session as a fresh
        // open of the layout, not holding the values just set for the box.
        lin_OpenConfig("KVR5E", 0, 0);
        // Unlocked before the check because QVERIFY returns from the function on failure. Without
        // this order, the poll thread would stay locked out.
        w->poll().mutex().unlock();
        QVERIFY(programmed >= 0);
    }

    // Types into a value box as a user does, then leaves it.
    void type(const QString& name, const QString& text)
    {
        // Starting from the combo box, parents are climbed until one is a page of pgcMain. That
        // page is made active so the box is visible and can take focus.
        auto* box = w->control<QComboBox>(name);
        QWidget* page = box;
        while (page && w->pgcMain()->indexOf(page) < 0)
            page = page->parentWidget();
        w->setActivePage(page);
        box->setFocus(Qt::MouseFocusReason);
        // Selecting all first makes the typed text replace the shown value instead of being added
        // to it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        // Moving focus to the tab bar is how the box is left, as a user's click elsewhere would
        // leave it.
        w->pgcMain()->tabBar()->setFocus(Qt::MouseFocusReason);
    }

    // The next difference window goes to `inspect` instead of the screen.
    void expectDifferences(std::function<void(TfrmBoxDifferences&)> inspect)
    {
        // The script answers the next frmBoxDifferences dialog itself. The handler runs its checks
        // on the live dialog and returns Accepted, so no window waits for a user.
        t.script.expectDialog("frmBoxDifferences", [inspect](QDialog* d) {
            inspect(*static_cast<TfrmBoxDifferences*>(d));
            return int(QDialog::Accepted);
        });
    }

    // Fails with every problem the script recorded, one per line, whenever its list is not empty.
    void problemsCheck() const { QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n'))); }
};

// The parameters of the bench's KVR5E layout: its numbers, and seven texts (the product tag and
// six actuator names).
int layoutSize()
{
    return lin_OpenConfig("KVR5E", 0, 0) + 7;
}

// The cells of a parameter's row in the difference table; empty when it is not listed.
QStringList rowOf(const TfrmBoxDifferences& d, const QString& name)
{
    // Column 0 holds the parameter name. The first row whose name matches exactly gives all its
    // cells in column order, the same order the clipboard copy uses.
    const QTableWidget* table = d.table();
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == name) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            return cells;
        }
    return {};
}

// Names of the rows now shown, in table order. The result follows the filter and the Only
// differences box, because both change the table's rows.
QStringList listed(const TfrmBoxDifferences& d)
{
    QStringList names;
    for (int r = 0; r < d.table()->rowCount(); ++r)
        names << d.table()->item(r, 0)->text();
    return names;
}

// Everything the window holds, as Program would write it.
config::SessionValues windowValues(app::TfrmMain& w)
{
    // Storing the window writes its values into the library session first, so this call itself
    // changes the session. For this reason the test reads sessionBefore only after windowBefore.
    config::storeConfiguration(w, w.state());
    config::SessionValues values;
    config::readSessionValues(values);
    return values;
}

uint16_t sessionValue(const char* name)
{
    // Starts at 0, so a name the library does not fill reads as 0.
    uint16_t v = 0;
    lin_GetConfig(name, &v);
    return v;
}

} // namespace

class TestBoxCompare : public QObject
{
    Q_OBJECT

private slots:
    void differencesWithTheWindowAndAFile_data()
    {
        QTest::addColumn<bool>("inch");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxStroke");
        QTest::addColumn<QString>("fileStroke");
        // mm: typing 612 gives raw 612 × 10 = 6120. The box's 4320 shows as 432 mm and the file's
        // 3000 as 300 mm.
        QTest::newRow("mm") << false << "612" << "432 mm" << "300 mm";
        // inch: typing 24 gives raw qRound(24 × 254) = 6096. The box's 4320 / 254 shows as 17.01
        // inch, and 3000 / 254 as 11.81 inch.
        QTest::newRow("inch") << true << "24" << "17.01 inch" << "11.81 inch";
    }

    void differencesWithTheWindowAndAFile()
    {
        QFETCH(bool, inch);
        QFETCH(QString, typed);
        QFETCH(QString, boxStroke);
        QFETCH(QString, fileStroke);
        Bench b(kBox);
        app::TfrmMain& w = *b.w;
        // Before the box is identified, neither the menu item nor the button offers the
        // comparison.
        QVERIFY(!w.menuItem("mniCompareBox")->isEnabled());
        QVERIFY(!w.control("btnCompareBox")->isEnabled());
        QVERIFY(b.identified());
        QVERIFY(w.menuItem("mniCompareBox")->isEnabled());
        QVERIFY(w.control("btnCompareBox")->isEnabled());
        // The box gets a stroke unlike either typed value and the safety stop on, so both rows
        // differ from the window.
        b.programBox({{"ref1_stroke_max", 4320}, {"ref1_safety_stop_max_up", 1}});
        // The unit is switched before typing, so the typed text is read in that unit.
        if (inch)
            w.menuItem("mniinch")->trigger();
        b.type("cmbStroke1", typed);
        // The text the box keeps after it is left, used as the expected Window cell.
        const QString shown = w.control<QComboBox>("cmbStroke1")->currentText();
        const QString unit = inch ? " inch" : " mm";
        const int total = layoutSize();
        const config::SessionValues windowBefore = windowValues(w);
        const uint16_t sessionBefore = sessionValue("ref1_stroke_max");
        const QString file = b.t.appData.filePath("other.cfg");
        // The file repeats the box's two values, so those are not listed against it. Only
        // ref2_stroke_max and the actuator name differ from the box.
        testutil::writeFile(file, "[configuration]\ntype=KVR5E\nhexfile=\nreset_to_defaults=0\n[parameters]\n"
                                  "ref1_stroke_max=4320\nref1_safety_stop_max_up=1\nref2_stroke_max=3000\n[strings]\n"
                                  "ref1_actname=OtherMotor\n");

        b.expectDifferences([&](TfrmBoxDifferences& d) {
            QCOMPARE(d.windowTitle(), QString("Compare with box"));
            const QStringList stroke = rowOf(d, "ref1_stroke_max");
            // Cells from column 2 are Box, Window, Box (raw) and Window (raw). The raw window
            // value is the shown text times 10 in mm or times 254 in inch, rounded.
            QCOMPARE(stroke.mid(2), (QStringList{boxStroke, shown + unit, "4320", QString::number(qRound(shown.toDouble() * (inch ? 254 : 10)))}));
            QVERIFY2(stroke[1].contains("Reference 1"), qPrintable(stroke[1]));
            // The box's 1 shows as on against the window's off. Only the three cells up to Box
            // (raw) are compared.
            QCOMPARE(rowOf(d, "ref1_safety_stop_max_up").mid(2, 3), (QStringList{"on", "off", "1"}));
            // Only the differences, each counted once.
            QCOMPARE(d.summary(), QString("%1 of %2 parameters differ").arg(d.table()->rowCount()).arg(total));
            // With Only differences on, every listed row must have unequal raw cells.
            for (int r = 0; r < d.table()->rowCount(); ++r)
                QVERIFY(d.table()->item(r, 4)->text() != d.table()->item(r, 5)->text());

            // The filter narrows the list; all parameters without "Only differences".
            QTest::keyClicks(d.findChild<QLineEdit*>("edtFilter"), "STROKE_MAX");
            // Matching ignores case. ref2_stroke_max also matches the filter but is not listed,
            // because box and window agree on it.
            QCOMPARE(listed(d), QStringList{"ref1_stroke_max"});
            QVERIFY(d.summary().endsWith("; 1 shown"));
            d.findChild<QLineEdit*>("edtFilter")->clear();
            // With the filter cleared, unticking Only differences lists the whole layout, total
            // rows.
            d.findChild<QCheckBox*>("cbxOnlyDifferences")->click();
            QCOMPARE(d.table()->rowCount(), total);

            // The clipboard gets what is shown, with the headings, and with every parameter shown
            // which of them differ.
            d.findChild<QLineEdit*>("edtFilter")->setText("ref1_stroke_m");
            // With the filter ref1_stroke_m and all parameters shown, the copy holds
            // ref1_stroke_max and then ref1_stroke_min.
            d.findChild<QPushButton*>("btnCopy")->click();
            const QStringList low = rowOf(d, "ref1_stroke_min");
            // Each copied row ends in a Differs cell. It is yes for the maximum, and for the
            // minimum it is yes only when that row's two raw cells differ.
            QCOMPARE(QApplication::clipboard()->text(), "Parameter\tGroup\tBox\tWindow\tBox (raw)\tWindow (raw)\tDiffers\n"
                                                            + stroke.join('\t') + "\tyes\n" + low.join('\t') + '\t'
                                                            + (low[4] != low[5] ? "yes" : "") + '\n');
            // An empty list says why.
            d.findChild<QLineEdit*>("edtFilter")->setText("no such parameter");
            // A filter that matches nothing empties the table and brings up lblEmpty with its
            // reason.
            QCOMPARE(d.table()->rowCount(), 0);
            QVERIFY(d.findChild<QLabel*>("lblEmpty")->isVisibleTo(&d));
            QCOMPARE(d.findChild<QLabel*>("lblEmpty")->text(), QString("Nothing shown matches the filter"));

            // Against a file: only what the file holds otherwise.
            d.findChild<QCheckBox*>("cbxOnlyDifferences")->click();
            d.findChild<QLineEdit*>("edtFilter")->clear();
            // Answers the file chooser that choosing With file opens.
            b.t.script.expectOpenFile(file);
            d.findChild<QRadioButton*>("rbWithFile")->click();
            // Only differences is on again, so just the two parameters the file holds otherwise
            // are listed.
            QCOMPARE(listed(d), (QStringList{"ref2_stroke_max", "ref1_actname"}));
            // The box never got ref2_stroke_max, so it shows Default with raw 65535 against the
            // file's 3000.
            QCOMPARE(rowOf(d, "ref2_stroke_max").mid(2), (QStringList{"Default", fileStroke, "65535", "3000"}));
            // From column 1: the group, the box's empty name shown as (none) with an empty raw
            // cell, and the file's name in both file cells.
            QCOMPARE(rowOf(d, "ref1_actname").mid(1), (QStringList{"Reference 1", "(none)", "OtherMotor", "", "OtherMotor"}));
            QCOMPARE(d.table()->horizontalHeaderItem(3)->text(), QString("File"));
            // The summary counts against the same layout total as with the window.
            QCOMPARE(d.summary(), QString("2 of %1 parameters differ").arg(total));
            // And back.
            d.findChild<QRadioButton*>("rbWithWindow")->click();
            // Going back to the window brings the window comparison's rows back.
            QVERIFY(listed(d).contains("ref1_stroke_max"));
        });
        // All the checks in the handler above run inside this call, when the dialog opens.
        w.menuItem("mniCompareBox")->trigger();
        QCOMPARE(b.statusText(), QString("Done"));
        // Nothing of the window or the session changed.
        QCOMPARE(w.control<QComboBox>("cmbStroke1")->currentText(), shown);
        QCOMPARE(sessionValue("ref1_stroke_max"), sessionBefore);
        const config::SessionValues windowAfter = windowValues(w);
        QCOMPARE(windowAfter.names(), windowBefore.names());
        QCOMPARE(config::differenceCount(windowAfter, windowBefore), 0);
        // What the box held is kept, as after a Read.
        QCOMPARE(QDir(b.t.appData.filePath("Moxta/configurator/backups")).entryList({"240611-0042_*.cfg"}, QDir::Files).size(), 1);
        // The script must have recorded no problems during the whole comparison.
        b.problemsCheck();
    }

    void failuresLeaveEverythingAsItWas()
    {
        Bench b(kBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(b.identified());
        // Taken after identification and compared at the end: no failure may change the session.
        const uint16_t sessionBefore = sessionValue("ref1_stroke_max");

        // The box cannot be read: said as Read says it (here in colour), and no window.
        QVERIFY(moxtasim::setFail("ZUBREX-0001", 0, "lin_ReadConfigRunMode", -2));
        // With the read failing, the button gives a status text and an error colour, and no
        // difference window.
        w.control<QPushButton>("btnCompareBox")->click();
        QCOMPARE(b.statusText(), QString("Could not read configuration (ERROR_READ_TIMEOUT)"));
        // The feedback colour sits in the central widget's Window palette role. More red than
        // green means the failure was shown in colour.
        const QColor shown = w.centralWidget()->palette().color(QPalette::Window);
        QVERIFY2(shown.red() > shown.green(), qPrintable(shown.name()));
        // The injected failure is cleared so the comparison below can read the box.
        QVERIFY(moxtasim::setFail("ZUBREX-0001", 0, "lin_ReadConfigRunMode", 0));
        b.problemsCheck();

        // A file that does not load, and one of another layout: said, and the comparison stays.
        const QString broken = testutil::writeFile(b.t.appData.filePath("broken.cfg"), "not a configuration\n");
        // A file of type MZ40 loads, but holds another layout than the box's KVR5E.
        const QString mz40 = testutil::writeFile(b.t.appData.filePath("mz40.cfg"), "[configuration]\ntype=MZ40\n[parameters]\n");
        // The file chooser starts at the file last saved.
        const QString saved = b.t.appData.filePath("saved.cfg");
        // The save chooser is answered with saved.cfg. Save must really write it for the later
        // lastFileDirectory check to hold.
        b.t.script.expectSaveFile(saved);
        w.menuItem("mniSave")->trigger();
        QVERIFY(QFileInfo::exists(saved));
        b.expectDifferences([&](TfrmBoxDifferences& d) {
            // The list before any file is tried. Both failures must leave it unchanged.
            const QStringList before = listed(d);
            b.t.script.expectOpenFile(broken);
            // The broken file is reported with ERROR_MANGLED_FILE and its full path.
            b.t.script.expect(MessageKind::Information, "Could not read config file " + broken + " (ERROR_MANGLED_FILE)");
            d.findChild<QRadioButton*>("rbWithFile")->click();
            // The chooser opened by With file started from the last saved file.
            QCOMPARE(b.t.script.lastFileDirectory(), saved);
            b.t.script.expectOpenFile(mz40);
            b.t.script.expect(MessageKind::Information, "The file holds another type of configuration than the box: they cannot be compared");
            // btnChooseFile opens the chooser again while With window is still in force after the
            // first failure.
            d.findChild<QPushButton*>("btnChooseFile")->click();
            // After both failures, With window stays chosen and the table keeps its rows.
            QVERIFY(d.findChild<QRadioButton*>("rbWithWindow")->isChecked());
            QCOMPARE(listed(d), before);
        });
        w.menuItem("mniCompareBox")->trigger();
        QCOMPARE(b.statusText(), QString("Done"));
        QCOMPARE(sessionValue("ref1_stroke_max"), sessionBefore);
        b.problemsCheck();
    }

    void aBoxOfAnotherModeIsComparedAsItIs()
    {
        // A bed box, the window in the desk mode: nothing switches, the list says so.
        Bench b(QByteArray(kBox).replace("serial=240611-0042\n", "serial=240611-0042\nhardware_id=80\n"));
        app::TfrmMain& w = *b.w;
        QVERIFY(b.identified());
        // hardware_id=80 on the bench gives a connected box of ModeBelmora, while the window stays
        // in the mode it started in.
        QCOMPARE(w.state().connectedBoxMode, int(config::ModeBelmora));
        b.expectDifferences([&](TfrmBoxDifferences& d) {
            // The box label ends by naming both modes.
            QVERIFY2(d.findChild<QLabel*>("lblBox")->text().endsWith("; a BELMORA box, compared with the window in TAVRIN mode"),
                     qPrintable(d.findChild<QLabel*>("lblBox")->text()));
        });
        // From the Programmer tab by keyboard: Tab goes from the factory-defaults box to the button.
        w.setActivePage(w.tab("tsProgrammer"));
        // The window must be active before key events can move focus between its widgets.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus is set as if by Tab, and then one more Tab checks the tab order from
        // cbxFactoryDefaults to btnCompareBox.
        w.control("cbxFactoryDefaults")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.control("cbxFactoryDefaults"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.control("btnCompareBox"));
        // Space presses the focused button, which opens the comparison answered above.
        QTest::keyClick(w.control("btnCompareBox"), Qt::Key_Space);
        // After the comparison, the product mode, the KVR5E layout choice and the stored Hardware
        // setting are those the window started with.
        QCOMPARE(w.state().productMode, int(config::ModeTavrin));
        QVERIFY(w.menuItem("mniKVR5E")->isChecked());
        QCOMPARE(platform::readIniText("CONFIG", "Hardware", "", b.t.settingsFile()), QString("0"));
        b.problemsCheck();
    }

    void verifyAfterProgramming_data()
    {
        QTest::addColumn<QByteArray>("keeps");
        QTest::addColumn<bool>("factoryDefaults");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        // No keeps line: the box stores everything, Verify passes and the window turns green.
        QTest::newRow("box takes everything") << QByteArray() << false << "Done (verified)" << QColor(Qt::green);
        // keeps=ref1_speed_up makes the simulated box keep that one parameter, so 1 of total
        // differs and the window turns red.
        QTest::newRow("box keeps a speed") << QByteArray("keeps=ref1_speed_up\n") << false
                                           << "Verify failed: 1 of %1 parameters differs" << QColor(Qt::red);
        // With factory defaults programmed, the same keeping box is not compared at all, and the
        // status text says so.
        QTest::newRow("factory defaults") << QByteArray("keeps=ref1_speed_up\n") << true
                                          << "Done; not verified (factory defaults programmed)" << QColor(Qt::green);
    }

    void verifyAfterProgramming()
    {
        QFETCH(QByteArray, keeps);
        QFETCH(bool, factoryDefaults);
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        // kBox ends in the box's section, so the appended keeps line belongs to that box.
        Bench b(kBox + keeps);
        app::TfrmMain& w = *b.w;
        QVERIFY(b.identified());
        // Off by default; remembered once chosen.
        QAction* verify = w.menuItem("mniVerifyProgram");
        // Verify starts off and checkable. Triggering it checks it and stores VerifyAfterProgram=1
        // at once.
        QVERIFY(verify->isCheckable() && !verify->isChecked());
        verify->trigger();
        QCOMPARE(platform::readIniText("CONFIG", "VerifyAfterProgram", "", b.t.settingsFile()), QString("1"));
        // 20 in the speed box is the value the keeping box will not take.
        b.type("cmbSpeed1", "20");
        if (factoryDefaults)
            w.control<QCheckBox>("cbxFactoryDefaults")->click();
        const int total = layoutSize();
        // Only the failing row opens a difference window. The other rows must finish Program
        // without one.
        if (status.startsWith("Verify failed")) {
            b.expectDifferences([&](TfrmBoxDifferences& d) {
                QCOMPARE(d.windowTitle(), QString("Verify after programming"));
                QCOMPARE(listed(d), QStringList{"ref1_speed_up"});
                // The box kept Default, raw 65535, against the programmed 20 mm/s, raw 3277.
                QCOMPARE(rowOf(d, "ref1_speed_up").mid(2), (QStringList{"Default", "20 mm/s", "65535", "3277"}));
                QCOMPARE(d.table()->horizontalHeaderItem(3)->text(), QString("Programmed"));
                // A differing name is drawn in red, 200, 0, 0.
                QCOMPARE(d.table()->item(0, 0)->foreground().color(), QColor(200, 0, 0));
                // Verify compares only with what was programmed, so the file choice is hidden.
                QVERIFY(!d.findChild<QRadioButton*>("rbWithFile")->isVisibleTo(&d));
            });
        }
        w.menuItem("mniProgram")->trigger();
        // Only the failing status text has %1, which is filled with the layout's parameter count.
        QCOMPARE(b.statusText(), status.contains("%1") ? status.arg(total) : status);
        const QColor shown = w.centralWidget()->palette().color(QPalette::Window);
        // Green or red is judged by which channel is larger, not by exact values.
        QVERIFY2(colour == Qt::red ? shown.red() > shown.green() : shown.green() > shown.red(), qPrintable(shown.name()));
        b.problemsCheck();

        // The next start keeps the choice.
        b.program.reset();
        // The first application is released before a new one starts from the same settings file.
        b.program = b.t.startApplication({"COMBINED"});
        QVERIFY(b.program->mainWindow().menuItem("mniVerifyProgram")->isChecked());
    }
};

// QTEST_MAIN creates the QApplication that the widgets and clipboard need, and runs every private
// slot, each _data slot feeding the rows of its test.
QTEST_MAIN(TestBoxCompare)
#include "tst_boxcompare.moc"
