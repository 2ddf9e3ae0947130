/*
 * Qt Test suite for the configurator's main window (app::TfrmMain). Each test builds the window
 * through a WindowTest fixture from command-line arguments, an optional Adv.ini text and settings
 * written beforehand. The tests then drive menus, keys and mode switches, and check captions,
 * visible tabs and controls, layout numbers, stored settings and the poll thread. Dialogs run
 * through a script: a test queues each message it expects before the action that shows it, and at
 * the end checks that problems() is empty, which fails on any message that was missing, different
 * or not expected. Data-driven tests pair a *_data slot, which declares the columns and rows, with
 * a slot that QFETCHes those columns in the same order.
 */
#include "app/application.h"
#include "app/frmmain.h"
#include "app/windows.h"
#include "device/pollthread.h"
#include "dialogs/colortime.h"
#include "dialogs/formcompare.h"
#include "dialogs/formcomparedetails.h"
#include "dialogs/memorder.h"
#include "dialogs/memory.h"
#include "dialogs/selectdevice.h"
#include "platform/inifile.h"
#include "platform/version.h"
#include "procedures/adapterhold.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QWindow>

#include <stdexcept>

#include "windowtest.h"

using testutil::WindowTest;

namespace {

// Collects the object names of pages whose tab is shown, in tab order. Tests compare the result
// with QCOMPARE, so an expected list must follow the tab order, not just name the same pages.
QStringList visibleTabs(app::TfrmMain& w)
{
    QStringList names;
    for (int i = 0; i < w.pgcMain()->count(); ++i)
        if (w.pgcMain()->isTabVisible(i))
            names << w.pgcMain()->widget(i)->objectName();
    return names;
}

// Looks a control up by object name. A missing name ends the whole run through qFatal rather than
// failing one check, so a misspelt name in a data row stops every later test. isHidden reads the
// control's own hidden state, not its effective visibility, and the callers use it on windows that
// were never shown.
bool hidden(app::TfrmMain& w, const char* name)
{
    QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control->isHidden();
}

// Returns the combo box's item texts in index order, so that tests can compare whole lists or
// slices with mid().
QStringList items(QComboBox* box)
{
    QStringList all;
    for (int i = 0; i < box->count(); ++i)
        all << box->itemText(i);
    return all;
}

} // namespace

// Each private slot is one test case, and a slot whose name ends in _data supplies the rows for
// the slot of the same name.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void captions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("advancedIni");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<int>("mode");
        // With no argument and no Adv.ini the product is KVR5E, the view is standard and the mode
        // is 0.
        QTest::newRow("no argument") << QStringList() << QByteArray() << "KVR5E" << false << 0;
        QTest::newRow("Adv.ini advanced") << QStringList() << QByteArray("[CONFIG]\r\nAdvancedMode=1\r\n") << "KVR5E Advanced" << true << 0;
        // A malformed Adv.ini must be ignored rather than read as advanced, so this row expects
        // the same result as the no-argument row.
        QTest::newRow("garbage Adv.ini") << QStringList() << QByteArray("\x01\x02[CONFIG\nAdvancedMode=yes") << "KVR5E" << false << 0;
        QTest::newRow("COMBINED") << QStringList{"COMBINED"} << QByteArray() << "Control Box" << true << 0;
        // The argument is matched without regard to case: "belmora" and "mz40std" are accepted as
        // well as "MZ40ADV".
        QTest::newRow("belmora") << QStringList{"belmora"} << QByteArray() << "WZQ" << true << 1;
        // The argument decides the view: RQ9 is advanced even though Adv.ini sets AdvancedMode=0.
        QTest::newRow("RQ9 over Adv.ini 0") << QStringList{"RQ9"} << QByteArray("[CONFIG]\nAdvancedMode=0\n") << "RQ9" << true << 2;
        QTest::newRow("MZ40STD") << QStringList{"mz40std"} << QByteArray() << "MZ40 Standard" << true << 3;
        QTest::newRow("MZ40ADV") << QStringList{"MZ40ADV"} << QByteArray() << "MZ40 Advanced" << true << 4;
        // An unknown or empty argument falls back to the no-argument result.
        QTest::newRow("unknown argument") << QStringList{"KVR6"} << QByteArray() << "KVR5E" << false << 0;
        QTest::newRow("empty argument") << QStringList{""} << QByteArray() << "KVR5E" << false << 0;
    }

    void captions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, advancedIni);
        QFETCH(QString, product);
        QFETCH(bool, advanced);
        QFETCH(int, mode);
        WindowTest t(advancedIni);
        auto w = t.start(arguments);
        // The window title is built from three parts: the product name, the text " Configurator "
        // and the version text.
        QCOMPARE(w->windowTitle(), product + QStringLiteral(" Configurator ") + platform::versionText());
        QCOMPARE(w->state().advanced, advanced);
        QCOMPARE(w->checkedMode(), mode);
        // Only modes 3 and 4 are configuration type MZ40. For example, the RQ9 row has mode 2, so
        // its expected type is KVR5E.
        QCOMPARE(w->state().configurationType, QString(mode >= 3 ? "MZ40" : "KVR5E"));
        // The start-up's own mode switch writes Hardware, whatever honours it.
        QCOMPARE(platform::readIniText("CONFIG", "Hardware", "<none>", t.settingsFile()), QString::number(mode));
        // The joined list of script problems becomes the failure message, so a failing run names
        // each unexpected or missing dialog.
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void combinedStartsInTheRememberedMode_data()
    {
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<int>("mode");
        // A stored Hardware value is used only when it is a valid mode. The values "7", "-1" and
        // "abc" all fall back to mode 0, while "3" gives mode 3.
        QTest::newRow("3") << QByteArray("3") << 3;
        QTest::newRow("7") << QByteArray("7") << 0;
        QTest::newRow("-1") << QByteArray("-1") << 0;
        QTest::newRow("abc") << QByteArray("abc") << 0;
    }

    void combinedStartsInTheRememberedMode()
    {
        QFETCH(QByteArray, hardware);
        QFETCH(int, mode);
        WindowTest t;
        // The setting is written before start(), because the mode is read while the window is
        // built.
        t.writeSetting("Hardware", hardware);
        auto w = t.start({"COMBINED"});
        QCOMPARE(w->checkedMode(), mode);
        QVERIFY(w->findChild<QMenu*>("mniMode")->menuAction()->isVisible());
        // Any other start fixes the mode: no Mode menu.
        WindowTest t2;
        t2.writeSetting("Hardware", "3");
        // A fixed-mode argument overrides the stored Hardware value: here "3" is stored, but RQ9
        // gives mode 2.
        auto w2 = t2.start({"RQ9"});
        QCOMPARE(w2->checkedMode(), 2);
        QVERIFY(!w2->findChild<QMenu*>("mniMode")->menuAction()->isVisible());
    }

    void tabsAndControlsOfEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("shownControls");
        QTest::addColumn<QStringList>("hiddenControls");
        // Each row gives the expected visible tabs in tab order, then controls that must be shown
        // and controls that must be hidden. The mode is reached through COMBINED and the stored
        // Hardware setting.
        QTest::newRow("TAVRIN")
            << 0
            << QStringList{"tsRefs", "tsRefCfgs", "tsSafetyStop2", "tsSafetyStop1", "tsSLS", "tsAux", "tsProgrammer", "tsVarious", "tsParameters"}
            << QStringList{"lblActivations", "lblSitStands", "gbRefSelection", "rbPnP", "gbActuatorType", "gbLowerAkLimit", "gbRefSpeed",
                           "gbAuxOutputs", "gbImpulseDrive", "gbInitLock", "gbPlugUsage", "gbSLS", "lSLS_up", "cmbAct3", "cmbAct4"}
            << QStringList{"ButtonCompareDevs", "cbxExternUBL", "gbMassageModes", "gbPowerSettings", "gbResetDrive", "pnlMZ40StdOnly", "pnlMZ40AdvOnly"};
        QTest::newRow("BELMORA")
            << 1 << QStringList{"tsRefs", "tsRefCfgs", "tsAux", "tsProgrammer", "tsVarious", "tsMemory", "tsReset"}
            << QStringList{"lblActivations", "lblSitStands", "ButtonCompareDevs", "gbActuatorType", "gbAuxOutputs", "cbxExternUBL",
                           "gbMassageModes", "gbMassageIntens", "gbMassageTimers", "gbPowerSettings", "gbResetDrive", "cmbAct3"}
            << QStringList{"gbRefSelection", "rbPnP", "gbImpulseDrive", "gbInitLock", "gbPlugUsage", "gbSLS", "lSLS_up", "cmbAct4"};
        QTest::newRow("RQ9")
            << 2 << QStringList{"tsRQ9", "tsProgrammer", "tsMemory", "tsReset"}
            << QStringList{"ButtonCompareDevs", "gbRefSelection", "rbPnP", "gbLowerAkLimit", "gbSLS", "lSLS_down", "gbResetDrive", "cmbAct3", "cmbAct4"}
            << QStringList{"lblActivations", "lblSitStands", "gbActuatorType", "gbAuxOutputs", "gbMassageModes"};
        QTest::newRow("MZ40 Standard")
            << 3 << QStringList{"tsRefs", "tsMZ40", "tsProgrammer"}
            << QStringList{"lblActivations", "rbPnP", "pnlMZ40StdOnly"}
            << QStringList{"lblSitStands", "ButtonCompareDevs", "gbRefSelection", "gbActuatorType", "gbLowerAkLimit", "gbRefSpeed",
                           "gbResetDrive", "pnlMZ40AdvOnly", "cmbAct3", "cmbAct4", "lblRefRef3", "cmbStroke4"};
        QTest::newRow("MZ40 Advanced")
            << 4 << QStringList{"tsRefs", "tsRefCfgs", "tsMZ40", "tsAux", "tsProgrammer", "tsMemory", "tsReset", "tsMZ40AdvVar"}
            << QStringList{"lblActivations", "gbLowerAkLimit", "gbRefSpeed", "gbMassageModes", "gbResetDrive", "pnlMZ40AdvOnly"}
            << QStringList{"lblSitStands", "gbAuxOutputs", "gbPowerSettings", "pnlMZ40StdOnly", "cmbAct3", "cmbSpeed4"};
    }

    void tabsAndControlsOfEachMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, shownControls);
        QFETCH(QStringList, hiddenControls);
        WindowTest t;
        // The mode is chosen the same way a remembered COMBINED start chooses it, since only
        // COMBINED accepts a stored Hardware value.
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto w = t.start({"COMBINED"});
        QCOMPARE(visibleTabs(*w), tabs);
        // The control's name is the failure message, so a failure names the control that broke the
        // rule.
        for (const QString& name : shownControls)
            QVERIFY2(!hidden(*w, qPrintable(name)), qPrintable(name));
        for (const QString& name : hiddenControls)
            QVERIFY2(hidden(*w, qPrintable(name)), qPrintable(name));
        // Aux 2 to 4 of the memories and the reset drive are out of mode 4's reach.
        QCOMPARE(w->findChild<QWidget*>("cbxMem3Aux4")->isEnabled(), mode != 4);
        QCOMPARE(w->findChild<QWidget*>("cbxResDrvUpAux2")->isEnabled(), mode != 4);
        // Aux 1 of the reset drive stays enabled in every mode, unlike Aux 2.
        QCOMPARE(w->findChild<QWidget*>("cbxResDrvUpAux1")->isEnabled(), true);
        // The initialization lock and the SLS return rows of references 3 and 4 follow their own rules.
        QVERIFY(!hidden(*w, "cmbInitPlug4"));
        // The memory units menu is shown only in mode 2 (RQ9).
        QCOMPARE(w->findChild<QMenu*>("MenuMemoryUnits")->menuAction()->isVisible(), mode == 2);
    }

    // Without arguments and without advanced mode, the window offers only the settings page and
    // hides the advanced menus. With AdvancedMode=1 the settings page goes and those menus appear.
    void standardView()
    {
        WindowTest t;
        auto w = t.start();
        QCOMPARE(visibleTabs(*w), QStringList{"tsSettings"});
        QVERIFY(!w->findChild<QMenu*>("mniSelectConflict")->menuAction()->isVisible());
        QVERIFY(!w->menuItem("mniMultiparallel")->isVisible());
        // The first activation must leave the settings page active, since it is the only shown
        // page.
        w->formActivate();
        QCOMPARE(w->pgcMain()->currentWidget()->objectName(), QString("tsSettings"));

        WindowTest advanced("[CONFIG]\nAdvancedMode=1\n");
        auto a = advanced.start();
        QVERIFY(!visibleTabs(*a).contains("tsSettings"));
        QVERIFY(a->findChild<QMenu*>("mniSelectConflict")->menuAction()->isVisible());
        QVERIFY(a->menuItem("mniMultiparallel")->isVisible());
    }

    // However the user steps through the tabs, a hidden one never becomes the active page.
    void hiddenTabsAreOutOfReach_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("from");
        // l r: arrows on the tab bar; t T: Ctrl+Tab, Ctrl+Shift+Tab on the page; c: Ctrl+Tab, p P:
        // Ctrl+PageDown, Ctrl+PageUp in the page's first value box; w: wheel down on the tab bar
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("to");
        // Each row starts on the page named in "from", plays every character of "keys" in turn,
        // and expects the page named in "to" to be active.
        QTest::newRow("standard, Left") << QStringList() << 0 << "tsSettings" << "l" << "tsSettings";
        QTest::newRow("standard, Right") << QStringList() << 0 << "tsSettings" << "r" << "tsSettings";
        QTest::newRow("standard, Ctrl+Tab") << QStringList() << 0 << "tsSettings" << "t" << "tsSettings";
        QTest::newRow("standard, Ctrl+Shift+Tab") << QStringList() << 0 << "tsSettings" << "T" << "tsSettings";
        QTest::newRow("standard, wheel") << QStringList() << 0 << "tsSettings" << "w" << "tsSettings";
        // Arrow keys do not wrap: tsParameters is the last shown tab in mode 0, so Right leaves it
        // active.
        QTest::newRow("desk, Right from Custom") << QStringList{"COMBINED"} << 0 << "tsParameters" << "r" << "tsParameters";
        // Ctrl+Tab wraps around, from the last shown tab to the first (tsRefs).
        QTest::newRow("desk, Ctrl+Tab from Custom") << QStringList{"COMBINED"} << 0 << "tsParameters" << "t" << "tsRefs";
        QTest::newRow("desk, Ctrl+Shift+Tab from References") << QStringList{"COMBINED"} << 0 << "tsRefs" << "T" << "tsParameters";
        // The shown tabs in mode 0 begin tsRefs, tsRefCfgs, tsSafetyStop2. Two Left presses step
        // over the hidden ones and reach tsRefs.
        QTest::newRow("desk, Left twice from Stop Min") << QStringList{"COMBINED"} << 0 << "tsSafetyStop2" << "ll" << "tsRefs";
        // In mode 3 the shown tabs are tsRefs, tsMZ40 and tsProgrammer, so Right from tsRefs lands
        // on tsMZ40 and skips every hidden page between them.
        QTest::newRow("MZ40 Standard, Right from References") << QStringList{"COMBINED"} << 3 << "tsRefs" << "r" << "tsMZ40";
        QTest::newRow("RQ9, Left from RQ9") << QStringList{"COMBINED"} << 2 << "tsRQ9" << "l" << "tsRQ9";
        // The same keys pressed inside a combo box on the page must obey the same rule.
        QTest::newRow("desk, Ctrl+Tab in a box") << QStringList{"COMBINED"} << 0 << "tsRefCfgs" << "c" << "tsSafetyStop2";
        QTest::newRow("desk, Ctrl+PageUp in a box") << QStringList{"COMBINED"} << 0 << "tsSafetyStop2" << "P" << "tsRefCfgs";
        QTest::newRow("desk, Ctrl+PageDown in a box of Custom") << QStringList{"COMBINED"} << 0 << "tsParameters" << "p" << "tsRefs";
        QTest::newRow("standard, Ctrl+Tab in a box") << QStringList() << 0 << "tsSettings" << "c" << "tsSettings";
    }

    void hiddenTabsAreOutOfReach()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(QString, to);
        WindowTest t;
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto w = t.start(arguments);
        // The window is shown and exposed before any key or wheel event is sent to the tab bar or
        // page.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTabWidget* tabs = w->pgcMain();
        tabs->setCurrentWidget(w->tab(from));
        QCOMPARE(tabs->currentWidget()->objectName(), from);
        // Ctrl+Tab reaches the tab widget from the page it is pressed on.
        QWidget* keyTarget = tabs->currentWidget();
        // The first combo box on the page receives the c, p and P keys. A page without one gives
        // null, and those rows then fail at the QVERIFY.
        QWidget* box = tabs->currentWidget()->findChild<QComboBox*>();
        for (QChar key : keys) {
            if (key == u'c' || key == u'p' || key == u'P') {
                QVERIFY(box);
                box->setFocus();
                QTest::keyClick(box, key == u'c' ? Qt::Key_Tab : (key == u'p' ? Qt::Key_PageDown : Qt::Key_PageUp),
                                Qt::ControlModifier);
            } else if (key == u'l' || key == u'r') {
                QTest::keyClick(tabs->tabBar(), key == u'l' ? Qt::Key_Left : Qt::Key_Right);
            } else if (key == u't' || key == u'T') {
                QTest::keyClick(keyTarget, key == u't' ? Qt::Key_Tab : Qt::Key_Backtab,
                                key == u't' ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            } else {
                // The wheel event is aimed at the centre of the tab bar. An angle delta of (0,
                // -120) is one notch downward, and sendEvent delivers it at once, before the next
                // key.
                const QPointF at = tabs->tabBar()->rect().center();
                QWheelEvent wheel(at, tabs->tabBar()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(tabs->tabBar(), &wheel);
            }
        }
        QCOMPARE(tabs->currentWidget()->objectName(), to);
        QVERIFY(w->tabShown(tabs->currentWidget()));

        // Nor does a page set from code: the active page stays a shown one.
        tabs->setCurrentWidget(w->tab("tsMZ40AdvVar"));
        QVERIFY(w->tabShown(tabs->currentWidget()));
        // Hiding a tab leaves its page's own controls as they were.
        QVERIFY(w->findChild<QWidget*>("cmbStroke1")->isEnabled());
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    // The window can grow but never shrink below its first size, in every mode and view.
    void windowHoldsItsMinimumSize_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        // The standard view, plus one row for each mode from 0 to 4 reached through COMBINED,
        // named "mode 0" to "mode 4".
        QTest::newRow("standard") << QStringList() << 0;
        for (int mode = 0; mode <= 4; ++mode)
            QTest::newRow(qPrintable(QString("mode %1").arg(mode))) << QStringList{"COMBINED"} << mode;
    }

    void windowHoldsItsMinimumSize()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        // AdvancedMode=0 keeps the standard row standard. The COMBINED rows are advanced anyway,
        // since that argument sets the view.
        WindowTest t("[CONFIG]\nAdvancedMode=0\n");
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto w = t.start(arguments);
        // The size taken right after start(), before showing, is the designed size that must
        // become the minimum.
        const QSize designed = w->size();
        QCOMPARE(w->minimumSize(), designed);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Pending events are processed so that any layout change after showing has happened before
        // the minimum is checked again.
        QCoreApplication::processEvents();
        QCOMPARE(w->minimumSize(), designed);
        QCOMPARE(w->windowHandle()->minimumSize(), designed); // what the window manager is told
        // A request 200 by 300 smaller than the minimum must be clamped back to exactly the
        // designed size.
        w->resize(designed.width() - 200, designed.height() - 300);
        QCOMPARE(w->size(), designed);
        // The multiparallel item exists only in the advanced view, so the standard row skips this
        // part. Showing the panel raises the minimum width but not the minimum height.
        if (w->menuItem("mniMultiparallel")->isVisible()) {
            w->menuItem("mniMultiparallel")->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(w->minimumHeight(), designed.height());
            QVERIFY(w->minimumWidth() > designed.width());
        }
    }

    // "Done" stays in the status bar while the pointer passes over the menus.
    void statusTextOutlivesMenuHover()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Qt sends a hovered menu item's status tip to the main window's status bar, which can
        // replace the message shown there. The loop below hovers every non-separator item of the
        // File menu to provoke exactly that.
        w->setStatusText("Done");
        auto* file = w->findChild<QMenu*>("mnuFile");
        QVERIFY(file);
        file->popup(w->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        for (QAction* item : file->actions())
            if (!item->isSeparator())
                QTest::mouseMove(file, file->actionGeometry(item).center());
        // The pointer leaves the menu before it closes, so the hover path is the same as a user's.
        QTest::mouseMove(w.get(), QPoint(400, 300));
        file->close();
        QCOMPARE(w->statusBar()->currentMessage(), QString("Done"));
    }

    void modeSwitchEdgeCases()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        auto* chan1 = w->findChild<QComboBox*>("cmbChan1");
        // In mode 0 the channel box holds 14 entries, starting with the references.
        QCOMPARE(chan1->count(), 14);
        QCOMPARE(items(chan1).mid(0, 2), (QStringList{"Reference 1", "Reference 2"}));
        // Index 10 is an Aux entry, which the MZ40 Standard mode does not offer.
        chan1->setCurrentIndex(10); // Aux 3

        w->menuItem("mniMZ40STD")->trigger();
        QCOMPARE(w->checkedMode(), 3);
        QCOMPARE(w->state().configurationType, QString("MZ40"));
        QVERIFY(hidden(*w, "cmbAct3") && hidden(*w, "cmbAct4") && hidden(*w, "lblRefCh4"));
        QCOMPARE(visibleTabs(*w), (QStringList{"tsRefs", "tsMZ40", "tsProgrammer"}));
        // After the switch the box is refilled with 8 entries. The selection falls back to index 0
        // because the old Aux 3 entry no longer exists.
        QCOMPARE(chan1->count(), 8);
        QCOMPARE(chan1->itemText(0), QString("Backrest"));
        QCOMPARE(chan1->currentIndex(), 0); // an AUX channel falls back to the first reference
        QCOMPARE(w->findChild<QLabel*>("lblRef8")->text(), QString("Extra 4"));
        // A switch from the menu also stores the new mode as Hardware.
        QCOMPARE(platform::readIniText("CONFIG", "Hardware", "", t.settingsFile()), QString("3"));

        // The mode changes tab captions, the checked reference selection and the limits file: WZQ
        // reads limitsWZQ.ini from the data directory.
        w->menuItem("mniWZQ")->trigger();
        const QTabWidget* tabs = w->pgcMain();
        QCOMPARE(tabs->tabText(tabs->indexOf(w->tab("tsSLS"))), QString("EOP"));
        QCOMPARE(tabs->tabText(tabs->indexOf(w->tab("tsAux"))), QString("AUX/Massage"));
        QVERIFY(w->findChild<QRadioButton*>("rbCustom")->isChecked());
        QCOMPARE(w->state().limitsFilePath, w->state().dataDirectory + "limitsWZQ.ini");

        // Switching back to KVR5E restores the captions, the PnP selection and limits.ini.
        w->menuItem("mniKVR5E")->trigger();
        QCOMPARE(tabs->tabText(tabs->indexOf(w->tab("tsSLS"))), QString("SLS_EOP"));
        QCOMPARE(tabs->tabText(tabs->indexOf(w->tab("tsAux"))), QString("AUX"));
        QVERIFY(w->findChild<QRadioButton*>("rbPnP")->isChecked());
        QCOMPARE(w->state().limitsFilePath, w->state().dataDirectory + "limits.ini");
        // tsSafetyStop1 is hidden in RQ9, so that switch moves to tsRQ9. Coming back to KVR5E
        // starts on tsRefs, not on the page left earlier.
        w->pgcMain()->setCurrentWidget(w->tab("tsSafetyStop1"));
        w->menuItem("mniRQ9")->trigger();
        QCOMPARE(w->pgcMain()->currentWidget()->objectName(), QString("tsRQ9"));
        w->menuItem("mniKVR5E")->trigger();
        QCOMPARE(w->pgcMain()->currentWidget()->objectName(), QString("tsRefs"));
        QVERIFY(t.script.problems().isEmpty());
    }

    // The position of a group depends on which groups are hidden in the mode. The gap between
    // groups is 8 pixels, and a group at the top of its page starts at y = 8.
    void groupsReflow()
    {
        WindowTest t;
        t.writeSetting("Hardware", "1");
        auto w = t.start({"COMBINED"});
        // BELMORA: no reference selection, so the custom selection moves to the top.
        auto* custom = w->findChild<QWidget*>("gbCustomSelection");
        auto* actuators = w->findChild<QWidget*>("gbActuatorType");
        QCOMPARE(custom->y(), 8);
        // For example, if gbCustomSelection is 100 high, it spans 8 to 108, and gbActuatorType
        // starts 8 below at y = 116.
        QCOMPARE(actuators->y(), 8 + custom->height() + 8);
        // Various: forced init, power settings, (no init lock), zero power.
        auto* forced = w->findChild<QWidget*>("gbForcedInit");
        auto* power = w->findChild<QWidget*>("gbPowerSettings");
        auto* zero = w->findChild<QWidget*>("gbZeroPower");
        QCOMPARE(forced->y(), 8);
        // Power settings start 8 below the bottom of forced init: 8 + height + 8, which is 16 +
        // height.
        QCOMPARE(power->y(), 16 + forced->height());
        QCOMPARE(zero->y(), power->y() + power->height() + 8);
        // Aux: the outputs end below the extern light box; the massage groups follow.
        auto* outputs = w->findChild<QWidget*>("gbAuxOutputs");
        auto* ubl = w->findChild<QWidget*>("cbxExternUBL");
        // The outputs group is sized to end 8 pixels below the bottom of the extern light box.
        QCOMPARE(outputs->height(), ubl->y() + ubl->height() + 8);
        QCOMPARE(w->findChild<QWidget*>("gbMassageModes")->y(), 16 + outputs->height());
        // Reset: the other groups stand right of the reset drive.
        auto* drive = w->findChild<QWidget*>("gbResetDrive");
        QCOMPARE(w->findChild<QWidget*>("gbResetOrder")->x(), drive->x() + drive->width() + 8);
        // Without SLS the EOP return rows move up.
        QCOMPARE(w->findChild<QWidget*>("lEOP_up")->y(), 22);
        QCOMPARE(w->findChild<QWidget*>("gbReturnDrive")->height(), 80);
        QCOMPARE(w->findChild<QWidget*>("cmbEopRetDw2")->y(), 45);
        QVERIFY(hidden(*w, "cmbSlsRetUp1"));

        // In mode 0 the SLS rows come back, so the EOP rows move down (lEOP_up to 76) and the
        // return group grows to 130.
        w->menuItem("mniKVR5E")->trigger();
        QCOMPARE(w->findChild<QWidget*>("lEOP_up")->y(), 76);
        QCOMPARE(w->findChild<QWidget*>("lEOP_down")->y(), 103);
        QCOMPARE(w->findChild<QWidget*>("gbReturnDrive")->height(), 130);
        QCOMPARE(w->findChild<QWidget*>("cmbEopRetUp3")->y(), 72);
        QVERIFY(!hidden(*w, "cmbSlsRetDw4"));
        auto* selection = w->findChild<QWidget*>("gbRefSelection");
        QCOMPARE(selection->y(), 8);
        // The custom selection either sits 8 below the reference selection (8 + height + 8) or is
        // hidden.
        QVERIFY(custom->y() == 16 + selection->height() || custom->isHidden());
    }

    void modeCheck()
    {
        WindowTest t;
        // The warning is turned on in the settings before start, so a box in another mode leads to
        // the question.
        t.writeSetting("WarnOnChange", "1");
        auto w = t.start({"COMBINED"});
        // A box in the mode already checked needs no switch and no question.
        w->state().connectedBoxMode = 0;
        QVERIFY(w->modeCheck());

        const QString question = "Configurator needs to change mode to continue.\n\nAre you sure you want to change to RQ9";
        w->state().connectedBoxMode = 2;
        // Refusing the question makes modeCheck return false and leaves the window in mode 0.
        // Accepting it switches to mode 2 and returns true.
        t.script.expect(ui::MessageKind::Question, question, false);
        QVERIFY(!w->modeCheck());
        QCOMPARE(w->checkedMode(), 0);
        t.script.expect(ui::MessageKind::Question, question, true);
        QVERIFY(w->modeCheck());
        QCOMPARE(w->checkedMode(), 2);

        // Warn on change off: the switch happens silently, and the choice is stored.
        w->menuItem("mniWarn")->trigger();
        QCOMPARE(platform::readIniText("CONFIG", "WarnOnChange", "", t.settingsFile()), QString("0"));
        w->state().connectedBoxMode = 4;
        QVERIFY(w->modeCheck());
        QCOMPARE(w->checkedMode(), 4);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));

        // The choice holds at the next start.
        WindowTest quiet;
        quiet.writeSetting("WarnOnChange", "0");
        // A stored 0 unchecks the warn item at the next start, and the switch again needs no
        // question.
        auto q = quiet.start({"COMBINED"});
        QVERIFY(!q->menuItem("mniWarn")->isChecked());
        q->state().connectedBoxMode = 1;
        QVERIFY(q->modeCheck());
        QCOMPARE(q->checkedMode(), 1);
        QVERIFY(quiet.script.problems().isEmpty());

        // A fixed mode refuses the box.
        WindowTest fixed;
        // A fixed-mode argument does not switch. modeCheck shows only the information message,
        // returns false and stays in mode 1.
        auto f = fixed.start({"WZQ"});
        f->state().connectedBoxMode = 3;
        fixed.script.expect(ui::MessageKind::Information,
                            "Configurator cannot be used by connected hardware.\n\nPlease use MZ40STD configurator instead.");
        QVERIFY(!f->modeCheck());
        QCOMPARE(f->checkedMode(), 1);
        QVERIFY2(fixed.script.problems().isEmpty(), qPrintable(fixed.script.problems().join('\n')));
    }

    void unsavedValuesAreDroppedOnlyWhenTheUserSays_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("File > Quit") << "quit";
        QTest::newRow("closing the window") << "close";
        QTest::newRow("File > Reset to defaults") << "reset";
    }

    void unsavedValuesAreDroppedOnlyWhenTheUserSays()
    {
        QFETCH(QString, action);
        // The same question guards all three actions. Only a "yes" drops the edited value, and a
        // "no" must cancel the action.
        const QString question = "The configuration has changes that are not saved or programmed. Discard them?";
        WindowTest t;
        // What the action did: the quit asked for, the window closed, or the typed value gone.
        const auto act = [&](app::TfrmMain& w) {
            const int quits = t.quitRequests;
            if (action == "quit")
                w.menuItem("mniQuit")->trigger();
            else if (action == "close")
                w.close();
            else
                w.menuItem("mniReset")->trigger();
            return action == "quit" ? t.quitRequests > quits
                                    : (action == "close" ? !w.isVisible() : w.control<QComboBox>("cmbStroke1")->currentText() == "Default");
        };

        auto edited = t.start({"COMBINED"});
        QVERIFY(testutil::shownActive(*edited));
        // A typed value makes the configuration unsaved, so the action must ask first.
        testutil::typeInto(*edited, "cmbStroke1", "312");
        t.script.expect(ui::MessageKind::WarningQuestion, question, false);
        QVERIFY(!act(*edited));
        QCOMPARE(edited->control<QComboBox>("cmbStroke1")->currentText(), QString("312"));
        t.script.expect(ui::MessageKind::WarningQuestion, question, true);
        QVERIFY(act(*edited));

        // Another mode and another unit show the same values anew: nothing of that is the user's.
        auto untouched = t.start({"COMBINED"});
        QVERIFY(testutil::shownActive(*untouched));
        // Switching the mode and the unit refills values without an edit by the user. The action
        // must then go through with no question, and the problems check catches one if it appears.
        untouched->modeItem(1)->trigger();
        untouched->menuItem("mniinch")->trigger();
        QVERIFY(act(*untouched));
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void restartKeepsEveryArgumentWhole()
    {
        WindowTest t;
        // The third argument contains a space. A restart must pass it on as one argument, not
        // split it in two.
        const QStringList arguments{"RQ9", "LOADSAVE", "/tmp/my configs/a.cfg"};
        auto w = t.start(arguments);
        w->show();
        const QString question = "This will restart the program. All settings will be lost !\n\nContinue?";
        // Declining the warning starts nothing and keeps the window open.
        t.script.expect(ui::MessageKind::WarningQuestion, question, false);
        w->menuItem("menuFileRestart")->trigger();
        QVERIFY(t.startedProgram.isEmpty());
        QVERIFY(w->isVisible());

        t.script.expect(ui::MessageKind::WarningQuestion, question, true);
        w->menuItem("menuFileRestart")->trigger();
        // Accepting restarts the test executable's own path with the original list unchanged, then
        // closes the window.
        QCOMPARE(t.startedProgram, QCoreApplication::applicationFilePath());
        QCOMPARE(t.startedArguments, arguments);
        QVERIFY(!w->isVisible());
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void firstActivationRunsOnce()
    {
        WindowTest t("[CONFIG]\nAdvancedMode=1\n");
        // With an mz40adv start, the first activation selects tsMZ40. It also records the
        // arguments joined by single spaces, and leaves the poll idle because no adapter has been
        // chosen.
        auto w = t.start({"mz40adv", "x"});
        QVERIFY(w->firstActivationPending());
        w->formActivate();
        QCOMPARE(w->pgcMain()->currentWidget()->objectName(), QString("tsMZ40"));
        QCOMPARE(w->commandLineText(), QString("mz40adv x"));
        QCOMPARE(w->poll().state().load(), int(device::PollIdle)); // no adapter chosen
        // A second activation must not redo that work, so the page chosen by the user stays
        // active.
        w->pgcMain()->setCurrentWidget(w->tab("tsRefs"));
        w->formActivate();
        QCOMPARE(w->pgcMain()->currentWidget()->objectName(), QString("tsRefs"));
    }

    void libraryOutOfDateEndsTheProgram()
    {
        WindowTest t;
        // Makes lin_OpenConfig report status -29. The start-up must then show the out-of-date
        // message and end the program.
        moxtasim::injectStatus("lin_OpenConfig", -29);
        t.script.expect(ui::MessageKind::Information, "MoxtaUsbDll is out of date\n\nProgram terminating");
        auto w = t.start();
        // The program ends through one quit request. The first activation is no longer pending and
        // the poll thread is not running.
        QVERIFY(w->terminateRequested());
        QCOMPARE(t.quitRequests, 1);
        QVERIFY(!w->firstActivationPending());
        QVERIFY(!w->poll().running());
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void shutdownInOrder()
    {
        WindowTest t;
        auto w = t.start();
        QVERIFY(w->poll().running());
        // The probe is taken while the window exists and is still called after the window is
        // destroyed.
        const auto ended = w->poll().endedProbe();
        QVERIFY(!ended());
        // The log is cleared so that only the calls made while tearing down are compared.
        moxtasim::clearCallLog();
        // Destroying the window must end the poll thread and close the device in this exact order:
        // the configuration first, then the control link set to 0, then the device.
        w.reset();
        QVERIFY(ended());
        QStringList calls;
        for (const auto& call : moxtasim::callLog())
            calls << QString::fromStdString(call.function + "(" + call.arguments + ")");
        QCOMPARE(calls, (QStringList{"lin_CloseConfig()", "zbx_SetUsageOfControlLink(0)", "zbx_CloseDevice()"}));
    }

    void pollThreadStopsOnTheStopState()
    {
        device::PollThread poll;
        QVERIFY(poll.start());
        QVERIFY(poll.running());
        // The thread keeps running past 150 ms when nothing stops it.
        QVERIFY(!poll.waitForEnd(std::chrono::milliseconds(150)));
        // The GUI holds the mutex for a while: the thread keeps skipping cycles, then stops.
        QVERIFY(poll.mutex().try_lock_for(std::chrono::milliseconds(1000)));
        QVERIFY(!poll.mutex().try_lock_for(std::chrono::milliseconds(10))); // not twice by one thread
        poll.state() = device::PollStop;
        poll.mutex().unlock();
        QVERIFY(poll.waitForEnd(std::chrono::milliseconds(1000)));
        QVERIFY(!poll.running());
    }

    // A procedure's pause of the poll: idle while it lasts, then handed back in the state the
    // procedure asks for; watching again goes on sensing or identifying a box not identified yet.
    void pollPauseHandsTheAdapterBack()
    {
        using device::PollPause;
        // For each state, the pause sets the poll idle and holds the mutex while it lasts.
        // resumeWatching then hands back the state before the pause and releases the mutex, except
        // that an idle poll resumes as PollWatch.
        const struct
        {
            int before;
            int after;
        } watching[] = {{device::PollWatch, device::PollWatch},
                        {device::PollSense, device::PollSense},
                        {device::PollReadIdentity, device::PollReadIdentity},
                        {device::PollIdle, device::PollWatch}};
        device::PollThread poll;
        for (const auto& c : watching) {
            poll.state() = c.before;
            // The pause is built and ended inside each loop pass, so each case starts with the
            // mutex free.
            PollPause pause(poll, nullptr);
            QVERIFY(pause);
            QCOMPARE(int(poll.state()), int(device::PollIdle));
            QVERIFY(poll.mutex().heldByThisThread());
            pause.resumeWatching();
            QCOMPARE(int(poll.state()), c.after);
            QVERIFY(!poll.mutex().heldByThisThread());
        }
        {
            PollPause pause(poll, nullptr);
            // resume() hands back the state that the procedure names, instead of the one before
            // the pause.
            pause.resume(device::PollSense);
            QCOMPARE(int(poll.state()), int(device::PollSense));
        }
        {
            // Ended by its scope: the state the procedure left.
            PollPause pause(poll, nullptr);
            QVERIFY(poll.mutex().heldByThisThread());
        }
        // After a pause ended by its scope, the state is still idle and the mutex is free: the
        // try_lock proves it was released.
        QCOMPARE(int(poll.state()), int(device::PollIdle));
        QVERIFY(!poll.mutex().heldByThisThread());
        QVERIFY(poll.mutex().try_lock_for(std::chrono::milliseconds(10)));
        poll.mutex().unlock();
    }

    // A stop does not wait out the thread's 100 ms pause, nor its wait for a mutex the GUI holds.
    void pollThreadStopsAtOnce()
    {
        using namespace std::chrono_literals;
        {
            device::PollThread poll;
            QVERIFY(poll.start());
            // A stop written during the thread's first pause must end it within 40 ms, well short
            // of the 100 ms pause.
            poll.state() = device::PollStop; // the thread is in its first pause
            QVERIFY(poll.waitForEnd(40ms));
        }
        {
            device::PollThread poll;
            QVERIFY(poll.start());
            // The second case stops the thread while the GUI still holds the mutex. The thread
            // must end without waiting for the unlock.
            QVERIFY(poll.mutex().try_lock_for(1000ms));
            QVERIFY(!poll.waitForEnd(150ms)); // pausing, or waiting for the mutex
            poll.state() = device::PollStop;
            QVERIFY(poll.waitForEnd(40ms)); // the mutex is still held
            poll.mutex().unlock();
        }
    }

    // The one lookup of the window: a missing control is named, and the lookup is never stale.
    void controlLookup()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        // Each '#' in a pattern becomes the index plus one. With index 2, "cmbLate#" names
        // cmbLate3.
        static const char* const pattern = "cmbLate#";
        // A lookup that finds nothing shows "<name> not found!" and returns null.
        t.script.expect(ui::MessageKind::Information, "cmbLate3 not found!");
        QCOMPARE(ui::lookupControl(*w, pattern, 2), nullptr);
        // A control made after a lookup is found by the next one; one renamed or gone is not.
        auto* box = new QComboBox(w->tab("tsRefs"));
        box->setObjectName("cmbLate3");
        // The box was created after the first lookup, and the next lookup finds it, so results are
        // not cached.
        QCOMPARE(ui::lookupControl(*w, pattern, 2), box);
        box->setObjectName("cmbRenamed");
        QCOMPARE(w->control("cmbLate3"), nullptr);
        QCOMPARE(w->resolvedControl(pattern, 3), nullptr);
        QCOMPARE(w->control("cmbRenamed"), box);
        delete box;
        QCOMPARE(w->control("cmbRenamed"), nullptr);
        // controls() resolves indices 0 to 3, which gives cmbAct1 to cmbAct4 in that order.
        QCOMPARE(w->controls("cmbAct#", 4), (QList<QWidget*>{w->control("cmbAct1"), w->control("cmbAct2"),
                                                              w->control("cmbAct3"), w->control("cmbAct4")}));
        // Every '#' in the pattern is replaced. Index 4 gives 5 in both places.
        QCOMPARE(ui::resolvePattern("cbxMem#Aux#", 4), QString("cbxMem5Aux5"));
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void controlArraysAreComplete()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        // Every member of every reference record must be found. The member's pattern is the
        // failure message.
        for (int r = 0; r < ui::kReferenceRecords; ++r)
            for (int m = 0; m < ui::RefMemberCount; ++m)
                QVERIFY2(w->arrays().refs[r][m], ui::kReferencePatterns[m]);
        // Record indices start at 0, so record 2 holds cmbStroke3.
        QCOMPARE(w->arrays().ref<QComboBox>(2, ui::cmbStroke)->objectName(), QString("cmbStroke3"));
        for (int a = 0; a < ui::kAuxRecords; ++a)
            for (int m = 0; m < ui::AuxMemberCount; ++m)
                QVERIFY2(w->arrays().aux[a][m], ui::kAuxPatterns[m]);
        // Memory rows 0 to 5 are complete. Rows 6 and 7 are the reset drive's down and up rows,
        // which lack some members, so those entries are null.
        for (int s = 0; s < 6; ++s)
            for (int m = 0; m < ui::MemMemberCount; ++m)
                QVERIFY(w->arrays().mem[s][m]);
        QCOMPARE(w->arrays().mem[6][ui::memAux2]->objectName(), QString("cbxResDrvDownAux2"));
        QCOMPARE(w->arrays().mem[7][ui::memMas]->objectName(), QString("cbxResDrvUpMas"));
        QVERIFY(!w->arrays().mem[7][ui::memPos] && !w->arrays().mem[6][ui::memLock]);
        // A failed lookup would have shown a " not found!" message, so an empty problem list also
        // proves that nothing was missing.
        QVERIFY(t.script.problems().isEmpty()); // no " not found!"
    }

    void multiparallelGroupWidensTheWindow()
    {
        WindowTest t("[CONFIG]\nAdvancedMode=1\n");
        auto w = t.start();
        auto* group = w->findChild<QGroupBox*>("gbMultiparallelInfo");
        QVERIFY(group->isHidden());
        const int narrow = w->minimumWidth();
        w->menuItem("mniMultiparallel")->trigger();
        QVERIFY(!group->isHidden());
        // Showing the panel raises the minimum width by the group's width plus 12. The window is
        // widened to that new minimum, and hiding the panel restores the old minimum.
        QCOMPARE(w->minimumWidth(), narrow + group->width() + 12);
        QCOMPARE(w->width(), w->minimumWidth());
        w->menuItem("mniMultiparallel")->trigger();
        QCOMPARE(w->minimumWidth(), narrow);
    }

    // Show multiparallel info is kept in the settings file and shown again at the next start; the
    // standard view has neither the item nor the panel, whatever the file says.
    void multiparallelRemembered()
    {
        // The choice is written to the settings file at once and read back at the next start. The
        // minimum width follows it, and the same WindowTest keeps the same settings file across
        // restarts.
        WindowTest t("[CONFIG]\nAdvancedMode=1\n");
        const auto panelShown = [](const app::TfrmMain& w) { return !w.control("gbMultiparallelInfo")->isHidden(); };
        auto w = t.start();
        const int narrow = w->minimumWidth();
        w->menuItem("mniMultiparallel")->trigger();
        QCOMPARE(platform::readIniText("CONFIG", "ShowMultiparallel", "", t.settingsFile()), QString("1"));
        w.reset();
        w = t.start();
        QVERIFY(w->menuItem("mniMultiparallel")->isChecked());
        QVERIFY(panelShown(*w));
        QCOMPARE(w->minimumWidth(), narrow + w->control("gbMultiparallelInfo")->width() + 12);
        w->menuItem("mniMultiparallel")->trigger();
        QCOMPARE(platform::readIniText("CONFIG", "ShowMultiparallel", "", t.settingsFile()), QString("0"));
        w.reset();
        w = t.start();
        QVERIFY(!w->menuItem("mniMultiparallel")->isChecked());
        QVERIFY(!panelShown(*w));
        QCOMPARE(w->minimumWidth(), narrow);
        w.reset();

        WindowTest standard;
        // The standard view ignores a stored "1": the item stays hidden and the panel does not
        // show.
        standard.writeSetting("ShowMultiparallel", "1");
        w = standard.start();
        QVERIFY(!w->menuItem("mniMultiparallel")->isVisible());
        QVERIFY(!panelShown(*w));
    }

    // An exception while the program's windows are built is shown, and the program ends with 1.
    void startUpFailureIsShown()
    {
        ui::ScriptedDialogs script;
        script.expect(ui::MessageKind::Error, "Settings folder vanished");
        // runProgram catches what the factory throws, shows it as an error and returns 1. A
        // std::exception shows its what() text, and anything else, such as the int 42, shows
        // "Unknown error".
        QCOMPARE(app::runProgram([]() -> std::unique_ptr<app::Application> {
                     throw std::runtime_error("Settings folder vanished");
                 }),
                 1);
        script.expect(ui::MessageKind::Error, "Unknown error");
        QCOMPARE(app::runProgram([]() -> std::unique_ptr<app::Application> { throw 42; }), 1);
        QVERIFY2(script.problems().isEmpty(), qPrintable(script.problems().join('\n')));
    }

    // Without a theme icon the built-in picture is the windows' icon: read when first drawn, whole.
    void builtInWindowIcon()
    {
        // The icon must hold a 256 by 256 size. Drawn at 48 by 48, it must match the built-in
        // picture from the resource file drawn at the same size.
        app::setUpApplication();
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
        const QImage drawn = icon.pixmap(QSize(48, 48)).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, QIcon(QStringLiteral(":/configurator.png")).pixmap(QSize(48, 48)).toImage());
    }

    void applicationCreatesTheWindowsInOrder()
    {
        WindowTest t;
        // The application is built directly from options that point at the fixture's program
        // folder, without going through start().
        app::StartOptions options;
        options.programDirectory = t.program.path();
        app::Application program(options);
        const app::Windows& w = program.mainWindow().windows();
        QVERIFY(w.frmSelectDevice && w.frmColorTime && w.frmMemory && w.frmMemOrder && w.fCompare && w.fCompareDetails);
        // Each of the six dialogs has the main window as its Qt parent, so Qt deletes each one
        // with that window.
        for (const QObject* window : std::initializer_list<const QObject*>{w.frmSelectDevice, w.frmColorTime, w.frmMemory,
                                                                          w.frmMemOrder, w.fCompare, w.fCompareDetails})
            QCOMPARE(window->parent(), &program.mainWindow());
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every test slot. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
