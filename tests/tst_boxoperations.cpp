// The window against simulated benches: adapter choice at start-up, the live status, Read and
// Program with their feedback, the error list, the firmware download and the service commands.

#include "app/application.h"
#include "app/windows.h"
#include "config/sessionvalues.h"
#include "device/errorlog.h"
#include "device/moxtalib.h"
#include "device/pollthread.h"
#include "dialogs/colortime.h"
#include "dialogs/selectdevice.h"
#include "form/transfers.h"
#include "ui/documents.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <moxtausbdll.h>

#include "../devicelib/tests/hextext.h"
#include "windowtest.h"

using testutil::WindowTest;
using ui::MessageKind;

namespace {

// One adapter with one box at index 0. Its fields show on the Status panel: software 40123,
// version 123 shown as 1.23, serial 240611-0042. The errors line gives three records; the code
// after each colon is the one shown, 18 as E18 and 200 as a bare number.
const char* const kOneBox = "[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\nserial=100001\n[box:ZUBREX-0001:0]\n"
                            "hardware_id=12\nsoftware=40123\nversion=123\nserial=240611-0042\ndate=20240611\n"
                            "activations=1200\nsit_stands=340\npowered_seconds=5000\nerrors=4000:18,3661:2,100:200\n";

// The status bar's current message, empty when nothing is shown.
QString statusText(const app::TfrmMain& w)
{
    return w.statusBar()->currentMessage();
}

// The feedback colour is read from the central widget's Window palette role, where green and red
// are checked.
QColor windowColour(const app::TfrmMain& w)
{
    return w.centralWidget()->palette().color(QPalette::Window);
}


struct Bench : testutil::BenchWindow
{
    // By default the window starts in COMBINED mode with ColorType 1. A non-empty adapter name is
    // stored as usbfilename before start, so the start-up search finds it remembered.
    explicit Bench(const char* bench, const QStringList& arguments = {"COMBINED"}, const QByteArray& colorType = "1",
                   const QByteArray& adapter = QByteArray())
        : BenchWindow(bench)
    {
        t.writeSetting("ColorType", colorType);
        if (!adapter.isEmpty())
            t.addSetting("usbfilename", QString::fromLatin1(adapter));
        // The application starts only after the settings are written, so it reads them at
        // start-up.
        start(arguments);
    }
};

// The window on the screen with the parallel panel, its box identified.
bool shownWithPanel(app::TfrmMain& w)
{
    // The window must be exposed before the parallel panel is switched on. False at either step
    // means the box was never seen.
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // mniMultiparallel shows the panel with ButtonDevice0 and lblDevice0 that the download tests
    // check.
    w.menuItem("mniMultiparallel")->trigger();
    return testutil::waitForBox(w);
}

} // namespace

class TestBoxOperations : public QObject
{
    Q_OBJECT

private slots:
    void startupAdapterSearch_data()
    {
        QTest::addColumn<QByteArray>("bench");
        QTest::addColumn<QByteArray>("remembered");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        // Two adapters: A with a six-digit serial, and B whose serial has two characters.
        const QByteArray two = "[bench]\nlin_baud=0\n[adapter:A]\nserial=111111\n[adapter:B]\nserial=12\n";
        // No adapter: the none message appears, nothing is chosen and the setting stays absent.
        QTest::newRow("none") << QByteArray("[bench]\n") << QByteArray() << false << "" << "<none>";
        // A single adapter is taken without a dialog, and nothing is written to the settings.
        QTest::newRow("one, nothing remembered") << QByteArray("[adapter:A]\n") << QByteArray() << false << "A" << "<none>";
        // The remembered B is present, so it is taken without asking.
        QTest::newRow("remembered and present") << two << QByteArray("B") << false << "B" << "B";
        // The remembered C is gone and two adapters are present. The dialog is shown, row 1 (B) is
        // picked, and B is stored.
        QTest::newRow("two, remembered one gone") << two << QByteArray("C") << true << "B" << "B";
        // C is remembered but nothing is present: the none message appears, and the remembered
        // name stays.
        QTest::newRow("remembered, none present") << QByteArray("[bench]\n") << QByteArray("C") << false << "" << "C";
    }

    void startupAdapterSearch()
    {
        QFETCH(QByteArray, bench);
        QFETCH(QByteArray, remembered);
        QFETCH(bool, dialog);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        WindowTest t;
        // The bench is loaded before startApplication, so the start-up search sees it.
        moxtasim::loadBench(bench.toStdString());
        if (!remembered.isEmpty())
            t.writeSetting("usbfilename", remembered);
        // The message shown when no adapter can be used. It is expected only in the rows where
        // nothing is chosen.
        const QString none = "No usb device found OR device in use\n\nPlease stop Oskelo software if it is running\n\nCannot Read/Program";
        if (chosen.isEmpty())
            t.script.expect(MessageKind::Information, none);
        QStringList entries;
        if (dialog)
            t.script.expectDialog("frmSelectDevice", [&entries](QDialog* d) {
                auto* list = d->findChild<QListWidget*>("lbxDevices");
                for (int i = 0; i < list->count(); ++i)
                    entries << list->item(i)->text();
                // Row 1 is picked. The dialog's result after Select is what the handler hands back
                // to the script.
                list->setCurrentRow(1);
                d->findChild<QPushButton*>("btnSelect")->click();
                return int(d->result());
            });
        auto program = t.startApplication();
        QCOMPARE(program->mainWindow().windows().frmSelectDevice->adapterName, chosen);
        if (dialog)
            QCOMPARE(entries, (QStringList{"SN: 111111", "Device 2"})); // a serial of two characters is no serial
        QCOMPARE(platform::readIniText("CONFIG", "usbfilename", "<none>", t.settingsFile()), stored);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void probePairsEntriesByName()
    {
        WindowTest t;
        // BUSY is in use, OLD is not usable, and GOOD has neither flag.
        moxtasim::loadBench("[adapter:BUSY]\nin_use=1\n[adapter:OLD]\nusable=0\nserial=654321\n[adapter:GOOD]\n");
        t.script.expectDialog("frmSelectDevice", [](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lbxDevices");
            // BUSY is left out, OLD shows its serial marked unusable, and GOOD shows as Device 3,
            // its place on the bench rather than its row. Any other list fails the test through a
            // rejected dialog.
            if (list->count() != 2 || list->item(0)->text() != "SN: 654321 (UNUSABLE)" || list->item(1)->text() != "Device 3")
                return int(QDialog::Rejected);
            list->setCurrentRow(1);
            d->findChild<QPushButton*>("btnSelect")->click();
            return int(d->result());
        });
        auto program = t.startApplication();
        // Row 1 must give GOOD, so rows are matched to adapters by name, not by their position on
        // the bench.
        QCOMPARE(program->mainWindow().windows().frmSelectDevice->adapterName, QString("GOOD"));
        QVERIFY(t.script.problems().isEmpty());
    }

    void chooseAnotherAdapterFromTheMenu()
    {
        // A is remembered and has a box. OLD is present but unusable.
        Bench b("[bench]\nlin_baud=0\n[adapter:A]\n[adapter:OLD]\nusable=0\n[box:A:0]\n", {"COMBINED"}, "1", "A");
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        b.t.script.expectDialog("frmSelectDevice", [](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("lbxDevices");
            // Opened from the menu, the dialog asks for a new device. Any other label text rejects
            // the dialog, which would leave adapterName at A.
            if (!d->findChild<QLabel*>("lblInfo")->text().startsWith("Select new Zubrex device from the list"))
                return int(QDialog::Rejected);
            list->setCurrentRow(1);
            d->findChild<QPushButton*>("btnSelect")->click();
            return int(d->result());
        });
        // Choosing the too-old adapter is answered with this message.
        b.t.script.expect(MessageKind::Information, "The currently selected ZUBREX is too old for configuration.\n\nCannot Read/Program.");
        w.menuItem("mniUsbDevice")->trigger();
        QCOMPARE(w.windows().frmSelectDevice->adapterName, QString("OLD"));
        // With an unusable adapter, the poll stays idle.
        QCOMPARE(w.poll().state().load(), int(device::PollIdle));
        // Tests call GuiTimerTimer directly to run the window's redraw at once instead of waiting
        // for its timer.
        w.GuiTimerTimer();
        QVERIFY(!w.control("btnReadConfig")->isEnabled());
        // Only the start-up search remembers the choice.
        QCOMPARE(platform::readIniText("CONFIG", "usbfilename", "<none>", b.t.settingsFile()), QString("A"));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void unusableAdapterNeverRemembered_data()
    {
        QTest::addColumn<QByteArray>("bench");
        QTest::addColumn<QByteArray>("remembered");
        QTest::addColumn<int>("pick"); // the entry chosen in the dialog; -1: no dialog
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        const QByteArray oldAndGood = "[bench]\nlin_baud=0\n[adapter:OLD]\nusable=0\n[adapter:GOOD]\n";
        // OLD is remembered but unusable while GOOD is present. The dialog offers both, row 1
        // gives GOOD, and GOOD is stored.
        QTest::newRow("remembered one too old, a usable one there") << oldAndGood << QByteArray("OLD") << 1 << "GOOD" << "GOOD";
        // GONE is remembered and OLD is picked at row 0. OLD is used, but the setting then reads
        // as empty rather than OLD.
        QTest::newRow("too old one chosen") << oldAndGood << QByteArray("GONE") << 0 << "OLD" << "";
        // OLD is alone and remembered: no dialog, OLD is used, and the remembered name is left as
        // it was.
        QTest::newRow("remembered one too old, alone") << QByteArray("[bench]\n[adapter:OLD]\nusable=0\n") << QByteArray("OLD") << -1
                                                       << "OLD" << "OLD";
    }

    void unusableAdapterNeverRemembered()
    {
        QFETCH(QByteArray, bench);
        QFETCH(QByteArray, remembered);
        QFETCH(int, pick);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        WindowTest t;
        moxtasim::loadBench(bench.toStdString());
        t.writeSetting("usbfilename", remembered);
        if (pick >= 0)
            t.script.expectDialog("frmSelectDevice", [pick](QDialog* d) {
                auto* list = d->findChild<QListWidget*>("lbxDevices");
                list->setCurrentRow(pick);
                // A real mouse click, so Select is pressed as a user would press it.
                QTest::mouseClick(d->findChild<QPushButton*>("btnSelect"), Qt::LeftButton);
                return int(d->result());
            });
        auto program = t.startApplication();
        QCOMPARE(program->mainWindow().windows().frmSelectDevice->adapterName, chosen);
        QCOMPARE(platform::readIniText("CONFIG", "usbfilename", "<none>", t.settingsFile()), stored);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    // The adapter pulled out: the window says so and offers nothing that needs it; an empty
    // selection keeps the adapter chosen, and Update takes it up again once it is back.
    void adapterPulledOut()
    {
        // A copy of the bench, loaded again once the adapter is back.
        const QByteArray bench = QByteArray(kOneBox);
        Bench b(kOneBox, {"COMBINED"}, "1", "ZUBREX-0001");
        app::TfrmMain& w = *b.w;
        // The parallel panel must be shown, because its device button and label are checked below.
        QVERIFY(shownWithPanel(w));
        QTemporaryDir dir;
        // A hex file is set so the download button can be enabled before the adapter goes.
        w.control<QLineEdit>("edtHexFile")->setText(testutil::writeFile(dir.filePath("app.hex"), QByteArray::fromStdString(hextext::image(256))));
        // The comma expression redraws the window before each check, so QTRY polls through fresh
        // redraws.
        QTRY_VERIFY((w.GuiTimerTimer(), w.control("ButtonDevice0")->isEnabled()));
        QVERIFY(w.control("btnDownloadOnly")->isEnabled());

        // A bench without adapters stands for the adapter pulled out. Redraws run until the status
        // bar says so, for up to 5 s.
        moxtasim::loadBench("[bench]\nlin_baud=0\n");
        QTRY_COMPARE_WITH_TIMEOUT((w.GuiTimerTimer(), statusText(w)),
                                  QString("Adapter ZUBREX-0001 unplugged: plug it in again and choose it under Device > Choose USB-device..."),
                                  5000);
        QCOMPARE(w.control<QLabel>("lblReady")->text(), QString("No adapter"));
        QCOMPARE(w.control<QLabel>("lblDevice0")->text(), QString("Not present"));
        // Every command that needs the adapter is off, the panel's own buttons included.
        for (const char* off : {"btnReadConfig", "btnProgramConfig", "btnDownloadOnly", "ButtonDevice0", "ButtonCompareDevs"})
            QVERIFY2(!w.control(off)->isEnabled(), off);

        bool emptyListSaid = false;
        b.t.script.expectDialog("frmSelectDevice", [&emptyListSaid](QDialog* d) {
            auto* select = d->findChild<QPushButton*>("btnSelect");
            auto* said = d->findChild<QLabel*>("lblNoDevice");
            // Records whether the empty dialog shows No adapter found and offers neither Select
            // nor Identify. Clicking the disabled Select then changes nothing.
            emptyListSaid = d->findChild<QListWidget*>("lbxDevices")->count() == 0 && said && said->isVisibleTo(d)
                            && said->text() == "No adapter found" && !select->isEnabled()
                            && !d->findChild<QPushButton*>("btnIdentify")->isEnabled();
            QTest::mouseClick(select, Qt::LeftButton);
            return int(d->result());
        });
        w.menuItem("mniUsbDevice")->trigger();
        QVERIFY(emptyListSaid);
        // An empty choice keeps the adapter that was chosen before.
        QCOMPARE(w.windows().frmSelectDevice->adapterName, QString("ZUBREX-0001"));

        moxtasim::loadBench(bench.toStdString());
        // With the bench restored, Update picks the adapter up again without a new choice.
        QTest::mouseClick(w.control<QPushButton>("ButtonUpdateDevices"), Qt::LeftButton);
        QVERIFY(testutil::waitForBox(w));
        QCOMPARE(w.control<QLabel>("lblReady")->text(), QString("Ready"));
        // The unplugged message is cleared once the adapter is back.
        QCOMPARE(statusText(w), QString());
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void boxAppearsAndDisappears()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        // version 123 from the bench shows as 1.23, and the type label reads the box's layout
        // name.
        QCOMPARE(w.control<QLabel>("lblSoftware")->text(), QString("40123"));
        QCOMPARE(w.control<QLabel>("lblVersion")->text(), QString("1.23"));
        QCOMPARE(w.control<QLabel>("lblSerial")->text(), QString("240611-0042"));
        QCOMPARE(w.control<QLabel>("lblType")->text(), QString("KVR5E"));
        QCOMPARE(w.control<QLabel>("lblActivations")->text(), QString("1200"));
        QCOMPARE(w.control<QLabel>("lblReady")->text(), QString("Ready"));
        QVERIFY(w.control("btnProgramConfig")->isEnabled());
        QVERIFY(w.tabShown(w.tab("tsErrList")));

        // Opening the Status tab reads the box's error list.
        w.pgcMain()->setCurrentWidget(w.tab("tsErrList"));
        // Three records come from the bench's errors line. The first row's code 18 gets its text,
        // and the third row's code 200 shows as a bare number.
        auto* errors = w.control<QTreeWidget>("lvErrors");
        QCOMPARE(errors->topLevelItemCount(), 3);
        QCOMPARE(errors->topLevelItem(0)->text(1), QString("E18 - Initialization lock"));
        QCOMPARE(errors->topLevelItem(2)->text(1), QString("200"));

        // unplug removes the box at index 0 but keeps the adapter.
        moxtasim::unplug("ZUBREX-0001", 0);
        // Redraws run for up to 10 s until Read is off.
        QTRY_VERIFY_WITH_TIMEOUT((w.GuiTimerTimer(), !w.control("btnReadConfig")->isEnabled()), 10000);
        // The identity labels fall back to placeholders, the Status tab is hidden, and its list is
        // emptied.
        QCOMPARE(w.control<QLabel>("lblSoftware")->text(), QString("xxxxx"));
        QCOMPARE(w.control<QLabel>("lblPowered")->text(), QString("----"));
        QVERIFY(!w.tabShown(w.tab("tsErrList")));
        QCOMPARE(errors->topLevelItemCount(), 0);

        // Plugged in again, the Status tab comes back as the active page.
        moxtasim::plug("ZUBREX-0001", 0);
        // Status was the active page when the box went, so it is made active again when the box
        // returns.
        QVERIFY(testutil::waitForBox(w));
        QCOMPARE(w.pgcMain()->currentWidget(), w.tab("tsErrList"));
        QVERIFY(b.t.script.problems().isEmpty());
    }

    // The poll thread alone on the box's adapter: it announces each state with the changed flag
    // only once the state is in place, and a stop that comes in the middle of a cycle stays.
    void pollAnnouncesTheStateFirst()
    {
        // No window here: the poll thread runs alone on the adapter opened directly.
        moxtasim::loadBench(kOneBox);
        QVERIFY(device::lib::openSpecificDevice("ZUBREX-0001"));
        device::PollThread poll;
        std::mutex seenMutex;
        QList<int> seen; // the state at each raise of the flag
        // The observer runs on the poll thread, so seen is guarded by seenMutex and read only
        // through announced().
        poll.setChangeObserver([&] {
            std::lock_guard<std::mutex> lock(seenMutex);
            seen << poll.state().load();
        });
        const auto announced = [&] {
            std::lock_guard<std::mutex> lock(seenMutex);
            return seen;
        };
        // Starting from PollSense, the first announcement must already show PollWatch, the state
        // that the sensing led to.
        poll.state() = device::PollSense;
        QVERIFY(poll.start());
        QTRY_COMPARE(announced(), QList<int>{device::PollWatch});
        // The watch fails: a redraw that takes the flag must find the box gone, not still watched.
        moxtasim::unplug("ZUBREX-0001", 0);
        // The failing watch is announced only once the state is back at PollSense.
        QTRY_COMPARE(announced(), (QList<int>{device::PollWatch, device::PollSense}));
        poll.state() = device::PollStop;
        // The thread gets 5 s to see PollStop and end before the adapter is closed under it.
        QVERIFY(poll.waitForEnd(std::chrono::seconds(5)));
        device::lib::closeDevice();
    }

    void pollNeverOverwritesAStop_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("held");
        // Each row starts the poll in one state and holds the named call, which is the one the
        // stop must land inside.
        QTest::newRow("sensing") << int(device::PollSense) << "zbx_GetData";
        QTest::newRow("reading the identity") << int(device::PollSense) << "lin_RC_GetSoftwareVersion";
        QTest::newRow("watching") << int(device::PollWatch) << "lin_RC_DoAny";
    }
    void pollNeverOverwritesAStop()
    {
        QFETCH(int, state);
        QFETCH(QString, held);
        moxtasim::loadBench(kOneBox);
        QVERIFY(device::lib::openSpecificDevice("ZUBREX-0001"));
        device::PollThread poll;
        poll.state() = state;
        // The next call of that name is held, so the stop can be set while it is under way.
        moxtasim::holdNextCall(held.toStdString(), 200);
        QVERIFY(poll.start());
        // Waits up to 5 s until the poll thread is inside the held call.
        QVERIFY(moxtasim::waitForHeldCall(5000));
        // As at shutdown when the poll mutex could not be had: the stop is set in the middle of a
        // call, and the thread ends after that call without another (the held call is logged once
        // it goes on).
        moxtasim::clearCallLog();
        // The stop is set while the call is still held.
        poll.state() = device::PollStop;
        QVERIFY(poll.waitForEnd(std::chrono::seconds(5)));
        // The thread must not write its own next state over the stop.
        QCOMPARE(poll.state().load(), int(device::PollStop));
        QStringList calls;
        // Only calls from the poll thread count. The log was cleared before the stop, so the held
        // call must be the only one left.
        for (const auto& call : moxtasim::callLog())
            if (call.thread == poll.threadId())
                calls << QString::fromStdString(call.function);
        QCOMPARE(calls, QStringList{held});
        device::lib::closeDevice();
    }

    // A box that starts driving while it is watched: Program goes out of reach until it stops.
    void boxStartsAndStopsDriving()
    {
        QTemporaryDir dir;
        // The bench lives in a file, so rewriting the file changes the running bench. idle has no
        // busy line.
        const QString bench = dir.filePath("bench.ini");
        const QByteArray idle = "[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\n[box:ZUBREX-0001:0]\nhardware_id=12\n";
        testutil::writeFile(bench, idle);
        WindowTest t;
        QVERIFY(moxtasim::loadBenchFile(bench.toStdString()));
        auto program = t.startApplication();
        app::TfrmMain& w = program->mainWindow();
        // formActivate runs the window's activation, as on the screen.
        w.formActivate();
        QVERIFY(testutil::waitForBox(w));
        QCOMPARE(w.control<QLabel>("lblReady")->text(), QString("Ready"));
        // busy=1 is appended to the box's section. Within 5 s of redraws, the ready label must say
        // Busy.
        testutil::writeFile(bench, idle + "busy=1\n");
        QTRY_COMPARE_WITH_TIMEOUT((w.GuiTimerTimer(), w.control<QLabel>("lblReady")->text()), QString("Busy"), 5000);
        // While the box is busy, Program is off both as a button and as a menu item.
        QVERIFY(!w.control("btnProgramConfig")->isEnabled() && !w.menuItem("mniProgram")->isEnabled());
        // Writing idle back brings the label to Ready and Program back.
        testutil::writeFile(bench, idle);
        QTRY_COMPARE_WITH_TIMEOUT((w.GuiTimerTimer(), w.control<QLabel>("lblReady")->text()), QString("Ready"), 5000);
        QVERIFY(w.control("btnProgramConfig")->isEnabled());
        QVERIFY(t.script.problems().isEmpty());
    }

    // The Status tab reached by keyboard reads the box's errors; clicking it again while it is the
    // active page does not. The Status tab comes back with the box only if nobody changed the page.
    void statusTabFollowsThePageAndTheBox()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(testutil::waitForBox(w));
        QTabWidget* tabs = w.pgcMain();
        QTabBar* bar = tabs->tabBar();
        QWidget* status = w.tab("tsErrList");
        auto* errors = w.control<QTreeWidget>("lvErrors");
        // Counts lin_RC_GetErrors calls in the whole simulator log, to show that a second click
        // reads nothing.
        auto errorReads = [] {
            int reads = 0;
            for (const auto& call : moxtasim::callLog())
                reads += call.function == "lin_RC_GetErrors";
            return reads;
        };

        // Parameters is made current first, so the key press below is the step onto Status.
        tabs->setCurrentWidget(w.tab("tsParameters"));
        QTest::keyClick(bar, Qt::Key_Right); // the next shown tab is Status
        QCOMPARE(tabs->currentWidget(), status);
        QCOMPARE(errors->topLevelItemCount(), 3);
        QCOMPARE(errors->topLevelItem(0)->text(1), QString("E18 - Initialization lock"));
        const int reads = errorReads();
        // Clicks the centre of Status's own tab while Status is already current. After the event
        // queue runs, the read count must be unchanged.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(status)).center());
        QCoreApplication::processEvents();
        QCOMPARE(errorReads(), reads);

        // Unplugged while Status is shown, twice redrawn without a box: back to Status with the box.
        moxtasim::unplug("ZUBREX-0001", 0);
        // Waits until the box is gone and Status is hidden.
        QTRY_VERIFY_WITH_TIMEOUT((w.GuiTimerTimer(), !w.tabShown(status)), 10000);
        // Raising changed by hand makes the next redraw run as if the poll had news, a second
        // redraw without a box.
        w.poll().changed() = 1;
        w.GuiTimerTimer();
        moxtasim::plug("ZUBREX-0001", 0);
        QVERIFY(testutil::waitForBox(w));
        // Status, current when the box went, is current again.
        QCOMPARE(tabs->currentWidget(), status);

        // Unplugged again, then the user steps to another page by keyboard: the page stays.
        moxtasim::unplug("ZUBREX-0001", 0);
        QTRY_VERIFY_WITH_TIMEOUT((w.GuiTimerTimer(), !w.tabShown(status)), 10000);
        QWidget* before = tabs->currentWidget();
        // Key_Left on the tab bar is a user's page change while the box is away.
        QTest::keyClick(bar, Qt::Key_Left);
        QVERIFY(tabs->currentWidget() != before);
        QWidget* chosen = tabs->currentWidget();
        moxtasim::plug("ZUBREX-0001", 0);
        QVERIFY(testutil::waitForBox(w));
        // The page the user chose stays after the box returns.
        QCOMPARE(tabs->currentWidget(), chosen);

        // A mode switch that moves the page while the box is gone is the program's move, not the
        // user's: Status comes back with the box.
        tabs->setCurrentWidget(status);
        moxtasim::unplug("ZUBREX-0001", 0);
        QTRY_VERIFY_WITH_TIMEOUT((w.GuiTimerTimer(), !w.tabShown(status)), 10000);
        // Switching to WZQ makes tsRefs current while the box is gone. This move is not counted as
        // the user's choice.
        w.menuItem("mniWZQ")->trigger();
        QCOMPARE(tabs->currentWidget(), w.tab("tsRefs"));
        moxtasim::plug("ZUBREX-0001", 0);
        QVERIFY(testutil::waitForBox(w));
        // Because the mode switch was the program's move, Status is back with the box.
        QCOMPARE(tabs->currentWidget(), status);
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // Read and Program, buttons and menu items, wait for a box from the first moment on.
    void readAndProgramNeedABox()
    {
        // An adapter with no box behind it.
        Bench b("[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\n");
        app::TfrmMain& w = *b.w;
        const char* const commands[] = {"btnReadConfig", "btnProgramConfig"};
        const char* const items[] = {"mniRead", "mniProgram"};
        // Four redraws 150 ms apart. At none of them may Read or Program be offered.
        for (int tick = 0; tick < 4; ++tick) {
            for (const char* name : commands)
                QVERIFY2(!w.control(name)->isEnabled(), name);
            for (const char* name : items)
                QVERIFY2(!w.menuItem(name)->isEnabled(), name);
            QTest::qWait(150);
            w.GuiTimerTimer();
        }
        // Read through the menu, without a box, leaves the status bar empty.
        w.menuItem("mniRead")->trigger();
        QCOMPARE(statusText(w), QString());
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // A message open during Read lets the GUI timer run while the poll is paused: the box is not
    // gone, and the window shows it again once Read hands it back.
    void timerDuringReadKeepsTheBox()
    {
        // A box with hardware_id 80, started in WZQ mode. The test only needs it identified with
        // its software number.
        Bench b("[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\n[box:ZUBREX-0001:0]\nhardware_id=80\nsoftware=40123\n", {"WZQ"});
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        // The box holds a configuration the window cannot show: two memories on one value slot.
        QVERIFY(w.poll().mutex().try_lock_for(std::chrono::milliseconds(1000)));
        // Two memories on the same value slot are programmed directly while the poll is locked
        // out.
        lin_OpenConfig("KVR5E", 0, 0);
        lin_SetConfig("mem1_value_index", 2);
        lin_SetConfig("mem2_value_index", 2);
        zbx_SetUsageOfControlLink(8);
        QVERIFY(lin_ProgramConfigRunMode(0, 1, 1) >= 0);
        w.poll().mutex().unlock();

        w.poll().changed() = 1; // the poll has news when Read starts
        // The message's callback runs a redraw while the message is open and the poll is paused.
        // The window must not take that redraw as the box being gone.
        b.t.script.expect(MessageKind::Information,
                          "Configuration cannot be decoded correctly by configurator.\n\n"
                          "Cannot program/save until reset to defaults is performed.",
                          true, [&w] { w.GuiTimerTimer(); });
        w.menuItem("mniRead")->trigger();
        // After Read hands the box back, Read is available again, and the identity and the Status
        // tab stay.
        QCOMPARE(statusText(w), QString("Done"));
        w.GuiTimerTimer();
        QVERIFY(w.control("btnReadConfig")->isEnabled());
        QVERIFY(w.menuItem("mniRead")->isEnabled());
        QCOMPARE(w.control<QLabel>("lblSoftware")->text(), QString("40123"));
        QVERIFY(w.tabShown(w.tab("tsErrList")));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void readAndProgramFeedback_data()
    {
        QTest::addColumn<QByteArray>("colorType");
        QTest::addColumn<bool>("fail");
        // ColorType 1 colours the window and starts the colour timer. 0 keeps the colour and says
        // failures in a message. 2 colours without the timer.
        QTest::newRow("timed, success") << QByteArray("1") << false;
        QTest::newRow("timed, failure") << QByteArray("1") << true;
        QTest::newRow("off, success") << QByteArray("0") << false;
        QTest::newRow("off, failure") << QByteArray("0") << true;
        QTest::newRow("stay, failure") << QByteArray("2") << true;
    }

    void readAndProgramFeedback()
    {
        QFETCH(QByteArray, colorType);
        QFETCH(bool, fail);
        Bench b(kOneBox, {"COMBINED"}, colorType);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        const bool off = colorType == "0";
        // The normal colour, taken before any feedback, is the one expected back after the timer.
        const QColor normal = windowColour(w);

        if (fail) {
            // -2 shows as ERROR_READ_TIMEOUT in the status text, and -33 below as
            // ERROR_CFG_ILLEGAL_HW.
            moxtasim::injectStatus("lin_ReadConfigRunMode", -2);
            // With colour off, a failure is said in a message as well.
            if (off)
                b.t.script.expect(MessageKind::Information, "Could not read configuration");
        }
        w.menuItem("mniRead")->trigger();
        QCOMPARE(statusText(w), fail ? QString("Could not read configuration (ERROR_READ_TIMEOUT)") : QString("Done"));
        // Pure red or pure green, unless colour is off.
        QCOMPARE(windowColour(w), off ? normal : (fail ? QColor(255, 0, 0) : QColor(0, 255, 0)));
        // Only ColorType 1 leaves the timer running that puts the colour back.
        QCOMPARE(w.tmrColorChange()->isActive(), colorType == "1");
        // After Read, the poll is back to watching the box.
        QCOMPARE(w.poll().state().load(), int(device::PollWatch));

        if (fail) {
            moxtasim::injectStatus("lin_ProgramConfigRunMode", -33);
            if (off)
                b.t.script.expect(MessageKind::Information, "Could not program configuration");
        }
        w.menuItem("mniProgram")->trigger();
        QCOMPARE(statusText(w), fail ? QString("Could not program configuration (ERROR_CFG_ILLEGAL_HW)") : QString("Done"));
        QCOMPARE(windowColour(w), off ? normal : (fail ? QColor(255, 0, 0) : QColor(0, 255, 0)));
        // The poll mutex is free again after Program, whether it failed or not.
        QVERIFY(w.poll().mutex().try_lock_for(std::chrono::milliseconds(500))); // always handed back
        w.poll().mutex().unlock();
        if (colorType == "1") {
            // Running the timer's slot by hand restores the normal colour.
            w.tmrColorChangeTimer();
            QCOMPARE(windowColour(w), normal);
        }
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // Every Read keeps what the box held in the settings folder's backups, the newest 50 per box;
    // a backup that cannot be written is said in the status bar and the Read stands.
    void everyReadKeepsABackup()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        QDir backups(b.t.appData.filePath("Moxta/configurator/backups"));
        QVERIFY(backups.mkpath("."));
        // Fifty backups of this box are written by hand, named 240611-0042_20000101-000000 to
        // …000049, with the oldest first by name.
        for (int i = 0; i < 50; ++i)
            testutil::writeFile(backups.filePath(QString("240611-0042_20000101-0000%1.cfg").arg(i, 2, 10, QChar('0'))), "old\n");
        // A backup of another serial, which the pruning must not touch.
        testutil::writeFile(backups.filePath("240611-0043_20000101-000000.cfg"), "another box\n");

        // The box is given stroke 4320, so the new backup's content can be checked.
        QVERIFY(w.poll().mutex().try_lock_for(std::chrono::milliseconds(1000)));
        lin_OpenConfig("KVR5E", 0, 0);
        lin_SetConfig("ref1_stroke_max", 4320);
        zbx_SetUsageOfControlLink(8);
        QVERIFY(lin_ProgramConfigRunMode(0, 1, 1) >= 0);
        w.poll().mutex().unlock();
        w.control<QAbstractButton>("btnReadConfig")->click();
        QCOMPARE(statusText(w), QString("Done"));
        // Sorted by name, there were 51 files after the Read. The oldest, …000000, is removed, so
        // …000001 comes first.
        const QStringList mine = backups.entryList({"240611-0042_*.cfg"}, QDir::Files, QDir::Name);
        QCOMPARE(mine.size(), 50);
        QCOMPARE(mine.first(), QString("240611-0042_20000101-000001.cfg")); // the oldest went
        const QString newest = backups.filePath(mine.last());
        // The new name is the box serial, today's date and a time part.
        QVERIFY(mine.last().startsWith("240611-0042_" + QDate::currentDate().toString("yyyyMMdd") + '-'));
        // The backup holds what the box held, under [parameters].
        QCOMPARE(platform::readIniText("parameters", "ref1_stroke_max", "", newest), QString("4320"));
        QVERIFY(backups.exists("240611-0043_20000101-000000.cfg"));

        // A second Read within the same second keeps both.
        w.control<QAbstractButton>("btnReadConfig")->click();
        // After a second Read in the same second, the count still stays at 50.
        QCOMPARE(backups.entryList({"240611-0042_*.cfg"}, QDir::Files).size(), 50);

        // The folder cannot be made: the Read is done, the status bar says why there is no backup.
        QVERIFY(backups.removeRecursively());
        // A plain file at the backup folder's path makes the folder impossible to create.
        testutil::writeFile(backups.path(), "a file where the folder should be\n");
        w.control<QAbstractButton>("btnReadConfig")->click();
        // The Read still says Done, followed by the reason with the native path.
        QCOMPARE(statusText(w), "Done; no backup of the configuration read (cannot create " + QDir::toNativeSeparators(backups.path()) + ")");
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void openBackupFolder()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QString asked;
        bool viewerThere = true;
        // The document opener is replaced to record the asked path and to report the viewer as
        // there or not.
        platform::setDocumentOpener([&](const QString& path) {
            asked = path;
            return viewerThere;
        });
        const QString folder = b.t.appData.filePath("Moxta/configurator/backups");
        w.menuItem("mniOpenBackups")->trigger();
        QCOMPARE(asked, folder);
        // The folder exists before it is handed to the opener.
        QVERIFY(QFileInfo(folder).isDir());
        viewerThere = false;
        // When the opener reports failure, a message names the folder.
        b.t.script.expect(MessageKind::Information, "Could not open the backup folder\n\n" + folder);
        w.menuItem("mniOpenBackups")->trigger();
        // The default opener is put back, because the lambda refers to locals of this test.
        platform::setDocumentOpener({});
        // Between Reset to defaults and Print in the File menu.
        const QList<QAction*> items = w.findChild<QMenu*>("mnuFile")->actions();
        // The item sits right after Reset in the File menu's actions.
        QCOMPARE(items.indexOf(w.menuItem("mniOpenBackups")), items.indexOf(w.menuItem("mniReset")) + 1);
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void programWritesTheWindowIntoTheBox()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        // The edit text is set without any focus change, then Program takes it.
        w.control<QComboBox>("cmbStroke1")->setEditText("612");
        w.menuItem("mniProgram")->trigger();
        QCOMPARE(statusText(w), QString("Done"));
        moxtasim::StoredConfiguration stored;
        QVERIFY(moxtasim::storedConfiguration("ZUBREX-0001", 0, stored));
        bool found = false;
        // The simulated box must hold ref1_stroke_max 6120, which is the 612 mm typed times 10.
        for (const auto& [name, value] : stored.values)
            found = found || (name == "ref1_stroke_max" && value == 6120);
        QVERIFY(found);
        // Reading it back shows it; activation failing is reported as such.
        w.control<QComboBox>("cmbStroke1")->setEditText("1");
        w.menuItem("mniRead")->trigger();
        // Read replaces the 1 in the box with the box's 612.
        QCOMPARE(w.control<QComboBox>("cmbStroke1")->currentText(), QString("612"));
        // A failed activation after a successful write has its own status text.
        moxtasim::injectStatus("lin_RC_ActivateConfig", -1);
        w.menuItem("mniProgram")->trigger();
        QCOMPARE(statusText(w), QString("Could not activate configuration"));
    }

    void readChecksTheMode()
    {
        // hardware_id 90 with product_class 2 gives connectedBoxMode 2.
        Bench b("[bench]\nlin_baud=0\n[adapter:A]\n[box:A:0]\nhardware_id=90\nproduct_class=2\n");
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        QCOMPARE(w.state().connectedBoxMode, 2);
        const QString question = "Configurator needs to change mode to continue.\n\nAre you sure you want to change to RQ9";
        // Answered no: Read stops before anything, so the checked mode stays 0 and the status bar
        // stays empty.
        b.t.script.expect(MessageKind::Question, question, false);
        w.menuItem("mniRead")->trigger();
        QCOMPARE(statusText(w), QString()); // declined: no feedback at all
        QCOMPARE(w.checkedMode(), 0);
        // Answered yes: the mode becomes 2 and Read goes on to Done.
        b.t.script.expect(MessageKind::Question, question, true);
        w.menuItem("mniRead")->trigger();
        QCOMPARE(w.checkedMode(), 2);
        QCOMPARE(statusText(w), QString("Done"));
        QVERIFY(b.t.script.problems().isEmpty());
    }

    // A box of another mode: Program switches the mode and stops there; the window shows what it
    // would program, and only the next Program writes it.
    void programAfterAModeSwitchShowsTheWindowFirst()
    {
        Bench b("[bench]\nlin_baud=0\n[adapter:A]\n[box:A:0]\nhardware_id=90\nproduct_class=2\n");
        app::TfrmMain& w = *b.w;
        // Shown and active, so typeInto's focus changes act on the window.
        QVERIFY(testutil::shownActive(w));
        QVERIFY(testutil::waitForBox(w));
        testutil::typeInto(w, "cmbStroke1", "612");
        // Program asks the same mode question. The checks below show that the mode did change.
        b.t.script.expect(MessageKind::Question, "Configurator needs to change mode to continue.\n\nAre you sure you want to change to RQ9");
        const QColor normal = windowColour(w);
        w.menuItem("mniProgram")->trigger();
        moxtasim::BoxState box;
        QVERIFY(moxtasim::boxState("A", 0, box));
        // programmed 0: the first Program switched the mode and wrote nothing.
        QCOMPARE(box.programmed, 0);
        QCOMPARE(w.checkedMode(), 2);
        QCOMPARE(statusText(w), QString("Not programmed: the mode changed to RQ9. Check the window, then program again"));
        // This stop gives no colour feedback.
        QCOMPARE(windowColour(w), normal);
        // operationGuard is released and the poll watches again, so the next Program can run.
        QVERIFY(!w.state().operationGuard);
        QCOMPARE(w.poll().state().load(), int(device::PollWatch));

        // What the window shows is what the next Program writes.
        config::SessionValues shown;
        // The window's values after the mode switch are the ones the next Program must write.
        QVERIFY(config::readWindowValues(w, w.state(), shown));
        w.menuItem("mniProgram")->trigger();
        QCOMPARE(statusText(w), QString("Done"));
        QVERIFY(moxtasim::boxState("A", 0, box));
        QCOMPARE(box.programmed, 1);
        moxtasim::StoredConfiguration stored;
        QVERIFY(moxtasim::storedConfiguration("A", 0, stored));
        for (const auto& [name, value] : stored.values)
            QCOMPARE(std::pair(name, value), std::pair(name, shown.value(QString::fromStdString(name)).value_or(0)));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // What was read or programmed is not unsaved: Reset to defaults drops it without a word.
    void readAndProgrammedValuesAreKept()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::shownActive(w));
        QVERIFY(testutil::waitForBox(w));
        testutil::typeInto(w, "cmbStroke1", "612");
        // The programmed 612 counts as saved, so Reset after it raises no message for the script.
        w.menuItem("mniProgram")->trigger();
        QCOMPARE(statusText(w), QString("Done"));
        w.menuItem("mniReset")->trigger();
        testutil::typeInto(w, "cmbStroke1", "350");
        w.menuItem("mniRead")->trigger();
        // Read replaces the typed 350 with the box's 612.
        QCOMPARE(w.control<QComboBox>("cmbStroke1")->currentText(), QString("612"));
        w.menuItem("mniReset")->trigger();
        // After Read, Reset gives Default, again without a message.
        QCOMPARE(w.control<QComboBox>("cmbStroke1")->currentText(), QString("Default"));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void unitSwitchRoundTrip()
    {
        WindowTest t;
        // start gives the window alone, without a bench.
        auto w = t.start({"COMBINED"});
        w->control<QComboBox>("cmbStroke1")->setEditText("500");
        w->menuItem("mniinch")->trigger();
        // 500 mm shows as 19.69 inch, which is 500 / 25.4 rounded to two places.
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("19.69"));
        QCOMPARE(w->control<QLabel>("Label22")->text(), QString("Fixed stroke length in inches"));
        QCOMPARE(w->control<QLabel>("Label20")->text(), QString("Max speed up in inch/s"));
        // LengthUnit 1 is stored for inch.
        QCOMPARE(platform::readIniText("CONFIG", "LengthUnit", "", t.settingsFile()), QString("1"));
        w->menuItem("mniinch")->trigger(); // the unit in force: nothing converts
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("19.69"));
        QVERIFY(w->menuItem("mniinch")->isChecked());
        w->menuItem("mnimm")->trigger();
        // Back in mm, the text is 500 again.
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("500"));
        QVERIFY(w->menuItem("mnimm")->isChecked() && !w->menuItem("mniinch")->isChecked());
        QCOMPARE(w->control<QLabel>("Label22")->text(), QString("Fixed stroke length in mm"));
    }

    void colourTimeDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Taken together, the rows show 45 stored as 30, 0 and -3 stored as 1, text that is not a
        // number stored as 5, and 12 stored as it is.
        QTest::newRow("45") << "45" << "30";
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("-3") << "-3" << "1";
        QTest::newRow("abc") << "abc" << "5";
        QTest::newRow("12") << "12" << "12";
    }

    void colourTimeDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        WindowTest t;
        auto program = t.startApplication({"COMBINED"});
        app::TfrmMain& w = program->mainWindow();
        t.script.expectDialog("frmColorTime", [typed](QDialog* d) {
            d->findChild<QLineEdit*>("edtSeconds")->setText(typed);
            d->findChild<QPushButton*>("btnOK")->click();
            return int(d->result());
        });
        w.menuItem("mniColorTimed")->trigger();
        QCOMPARE(platform::readIniText("CONFIG", "ColorTimer", "", t.settingsFile()), stored);
        // Choosing Timed also stores ColorType 1.
        QCOMPARE(platform::readIniText("CONFIG", "ColorType", "", t.settingsFile()), QString("1"));
        QCOMPARE(w.menuItem("mniColorTimed")->text(), "&Timed (" + stored + "s)...");
        // The timer interval is the stored seconds times 1000, so 12 s gives 12000 ms.
        QCOMPARE(w.tmrColorChange()->interval(), stored.toInt() * 1000);

        // Closed without OK: Timed all the same, the time as it was.
        t.script.expectDialog("frmColorTime", [](QDialog*) { return int(QDialog::Rejected); });
        // Colour is switched off first. Timed is then chosen with the dialog closed: Timed ends up
        // checked and the stored time is kept.
        w.menuItem("mniColorOff")->trigger();
        w.menuItem("mniColorTimed")->trigger();
        QVERIFY(w.menuItem("mniColorTimed")->isChecked());
        QCOMPARE(platform::readIniText("CONFIG", "ColorTimer", "", t.settingsFile()), stored);
        QVERIFY(t.script.problems().isEmpty());
    }

    void preferencesAtStartUp()
    {
        WindowTest t;
        QDir().mkpath(t.appData.filePath("Moxta/configurator"));
        // Written before start: ColorType 2 checks Stay, LengthUnit 1 means inch, ConflictHandler
        // 2 checks the configuration choice, and ShowHints 0 hides the hints.
        testutil::writeFile(t.settingsFile(), "[CONFIG]\nColorTimer=12\nColorType=2\nLengthUnit=1\nTimeFormat=7\n"
                                              "ConflictHandler=2\nShowHints=0\n");
        auto w = t.start({"COMBINED"});
        QCOMPARE(w->menuItem("mniColorTimed")->text(), QString("&Timed (12s)..."));
        QVERIFY(w->menuItem("mniColorStay")->isChecked());
        QVERIFY(w->menuItem("mniinch")->isChecked());
        QCOMPARE(w->control<QLabel>("lEOP_up")->text(), QString("EOP up in inches"));
        // TimeFormat 7 selects no entry, so the index is -1.
        QCOMPARE(w->control<QComboBox>("cmbTimeFormat")->currentIndex(), -1);
        QVERIFY(w->menuItem("mniConflictConfiguration")->isChecked());
        QVERIFY(!w->hintsShown());
    }

    void errorListFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("captions");
        // The powered time 5000 minus each record time gives 1000 and 1339. For 5100 it gives the
        // unsigned 32-bit wrap 2^32 − 100 = 4294967196.
        QTest::newRow("relative seconds") << 0 << QStringList{"1000 s ago", "1339 s ago", "4294967196 s ago"};
        // 1000 s is 16m-40s, and leading zero days and hours are left out.
        QTest::newRow("relative d-h-m-s") << 1 << QStringList{"16m-40s ago", "22m-19s ago", "49710d-6h-26m-36s ago"};
        // The absolute formats show the record time itself.
        QTest::newRow("absolute seconds") << 2 << QStringList{"4000 s", "3661 s", "5100 s"};
        // 4000 s is 1h-6m-40s, and 5100 s is 1h-25m-0s with the zero seconds kept.
        QTest::newRow("absolute d-h-m-s") << 3 << QStringList{"1h-6m-40s", "1h-1m-1s", "1h-25m-0s"};
    }

    void errorListFormats()
    {
        QFETCH(int, format);
        QFETCH(QStringList, captions);
        // Six bytes per record: a 32-bit time, little-endian, in bytes 0–3, and the code's low
        // byte in byte 4. Byte 5 and the rest of the 64 bytes stay 0.
        QByteArray buffer(64, '\0');
        const uint32_t times[] = {4000, 3661, 5100};
        const uint16_t codes[] = {18, 2, 108};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 4; ++k)
                buffer[6 * i + k] = char((times[i] >> (8 * k)) & 0xFF);
            buffer[6 * i + 4] = char(codes[i] & 0xFF);
        }
        // 5000 is the powered time that the relative formats count back from.
        const auto rows = device::errorRows(buffer, 5000, format);
        QCOMPARE(int(rows.size()), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows[std::size_t(i)].powered, captions[i]);
        // Code 108 has no text, so it shows as its number.
        QCOMPARE(rows[2].error, QString("108"));
        // An all-zero buffer gives one row saying that nothing was recorded.
        QCOMPARE(device::errorRows(QByteArray(64, '\0'), 5000, format).front().powered, QString("NO ERRORS RECORDED"));
        QCOMPARE(device::dhms(0), QString("0s"));
        QCOMPARE(device::dhms(59), QString("59s"));
        // dhms drops zero middle fields but ends with seconds, so 86400 is 1d-0s.
        QCOMPARE(device::dhms(86400), QString("1d-0s"));
        QCOMPARE(device::dhms(3600), QString("1h-0s"));
    }

    void firmwareDownload()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        QTemporaryDir dir;
        // A 4096-byte image, checked later as the number of bytes the box received.
        const QString file = testutil::writeFile(dir.filePath("app.hex"), QByteArray::fromStdString(hextext::image(4096)));
        // Download stays off until a hex file is chosen.
        QVERIFY(!w.control("btnDownloadOnly")->isEnabled());
        b.t.script.expectOpenFile(file);
        w.control<QAbstractButton>("btnFileSelect")->click();
        QVERIFY(w.control("btnDownloadOnly")->isEnabled());

        const QString prompt = "Please remove all handsets from the control box before continuing\n\nPressing <Cancel> will skip hexfile-programming";
        // Cancel: nothing downloaded, reported as done. While the download has the box, the window
        // shows none, and Read and Program are out of reach.
        bool readOffMeanwhile = false;
        // The confirmation's callback runs while the message is open. A redraw then must show no
        // box and offer neither Read nor Program. The confirmation is answered with Cancel.
        b.t.script.expect(MessageKind::Confirmation, prompt, false, [&] {
            w.GuiTimerTimer();
            readOffMeanwhile = !w.control("btnReadConfig")->isEnabled() && !w.menuItem("mniRead")->isEnabled()
                               && !w.menuItem("mniProgram")->isEnabled() && !w.tabShown(w.tab("tsErrList"));
        });
        w.control<QAbstractButton>("btnDownloadOnly")->click();
        QVERIFY(readOffMeanwhile);
        // Cancel still ends in Done with green, and the poll starts sensing the box anew.
        QCOMPARE(statusText(w), QString("Done"));
        QCOMPARE(windowColour(w), QColor(0, 255, 0));
        QCOMPARE(w.poll().state().load(), int(device::PollSense));

        // The box is sensed anew; once the window shows it, the button offers the download again.
        QVERIFY(b.identified());
        QVERIFY(w.control("btnDownloadOnly")->isEnabled());
        // Answered OK: the box receives all 4096 bytes and runs its application, and the progress
        // bar is hidden afterwards.
        b.t.script.expect(MessageKind::Confirmation, prompt, true);
        w.control<QAbstractButton>("btnDownloadOnly")->click();
        QCOMPARE(statusText(w), QString("Done"));
        moxtasim::BoxState box;
        QVERIFY(moxtasim::boxState("ZUBREX-0001", 0, box));
        QCOMPARE(int(box.downloadedBytes), 4096);
        QVERIFY(box.applicationRunning);
        QVERIFY(!w.progressBar()->isVisible());

        // The box unplugged after the window showed it again: the download fails, red, and the poll
        // starts over.
        QVERIFY(b.identified());
        QVERIFY(w.control("btnDownloadOnly")->isEnabled());
        // The box is unplugged while the window still shows it, so the download cannot reach it
        // and ends with the read-timeout message.
        moxtasim::unplug("ZUBREX-0001", 0);
        b.t.script.expect(MessageKind::Confirmation, prompt, true);
        b.t.script.expect(MessageKind::Information, "Control box application cannot be downloaded\n\nThe box did not answer "
                                                    "(ERROR_READ_TIMEOUT) and keeps its application: check its connection, then "
                                                    "press Download again.");
        w.control<QAbstractButton>("btnDownloadOnly")->click();
        QCOMPARE(windowColour(w), QColor(255, 0, 0));
        // After the failure, the poll again starts sensing.
        QCOMPARE(w.poll().state().load(), int(device::PollSense));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // The box unplugged in the middle of a download: the message says why and what brings the box
    // back, the status bar says it failed, and the box waits in its bootloader until a download
    // completes. Meanwhile nothing that cannot work is offered.
    void downloadCutShort()
    {
        QByteArray bench = kOneBox;
        // Only the bench's baud lines differ from kOneBox.
        bench.replace("lin_baud=0", "lin_baud=9600\nlin_time_divisor=10");
        Bench b(bench.constData());
        app::TfrmMain& w = *b.w;
        // The panel is shown, because its device label and buttons are checked below.
        QVERIFY(shownWithPanel(w));
        QTemporaryDir dir;
        b.t.script.expectOpenFile(testutil::writeFile(dir.filePath("app.hex"), QByteArray::fromStdString(hextext::image(4096))));
        QTest::mouseClick(w.control<QPushButton>("btnFileSelect"), Qt::LeftButton);
        // The panel's device button is on before the download starts.
        QTRY_VERIFY((w.GuiTimerTimer(), w.control("ButtonDevice0")->isEnabled()));

        const QString prompt = "Please remove all handsets from the control box before continuing\n\nPressing <Cancel> will skip hexfile-programming";
        QStringList onDuringDownload;
        b.t.script.expect(MessageKind::Confirmation, prompt, true, [&] {
            // The singleShot queued from the confirmation runs from the event loop during the
            // download. It records each of the four controls that is still enabled then.
            QTimer::singleShot(0, &w, [&] {
                for (const char* name : {"ButtonDevice0", "ButtonUpdateDevices", "ButtonCompareDevs", "btnDownloadOnly"})
                    if (w.control(name)->isEnabled())
                        onDuringDownload << name;
            });
        });
        b.t.script.expect(MessageKind::Information,
                          "Control box application cannot be downloaded\n\nThe download stopped (ERROR_READ_TIMEOUT). The box waits "
                          "in its bootloader and shows as not present until a download completes: check its connection and the "
                          "hex file, then press Download again.");
        // The box is unplugged after 128 nbl_Download frames of this download.
        QVERIFY(moxtasim::unplugAfterFrames("nbl_Download", "ZUBREX-0001", 0, 128));
        QTest::mouseClick(w.control<QPushButton>("btnDownloadOnly"), Qt::LeftButton);
        // unplugMade shows that the cut happened during this download.
        QVERIFY(moxtasim::unplugMade());
        // No control needing the box was enabled when the singleShot looked.
        QCOMPARE(onDuringDownload, QStringList());
        QCOMPARE(statusText(w), QString("Could not download hexfile (ERROR_READ_TIMEOUT)"));

        // Plugged in again, the box answers only to its bootloader: the panel says what brings it
        // back, and Download does.
        QVERIFY(moxtasim::plug("ZUBREX-0001", 0));
        // The panel's device label names the bootloader state on three lines.
        QTRY_COMPARE((w.GuiTimerTimer(), w.control<QLabel>("lblDevice0")->text()), QString("Not present\nIn bootloader:\ndownload again"));
        QVERIFY(!w.control("btnReadConfig")->isEnabled());
        // Read is off but Download stays on, since a download that completes brings the box back.
        QVERIFY(w.control("btnDownloadOnly")->isEnabled());
        // Nor with the adapter pulled out: nothing can reach the box waiting in its bootloader. With
        // the adapter back (the bench afresh: the box runs its application) the download is offered.
        moxtasim::loadBench("[bench]\nlin_baud=0\n");
        // A bench with no adapter: Download and the panel's commands go off too.
        QTRY_VERIFY((w.GuiTimerTimer(), statusText(w).startsWith("Adapter ZUBREX-0001 unplugged")));
        for (const char* off : {"btnDownloadOnly", "ButtonCompareDevs", "ButtonDevice0"})
            QVERIFY2(!w.control(off)->isEnabled(), off);
        // Loading the bench afresh gives a box that runs its application. Update finds it, and
        // Download is offered again.
        moxtasim::loadBench(bench.toStdString());
        QTest::mouseClick(w.control<QPushButton>("ButtonUpdateDevices"), Qt::LeftButton);
        QTRY_VERIFY((w.GuiTimerTimer(), w.control("btnDownloadOnly")->isEnabled()));
        b.t.script.expect(MessageKind::Confirmation, prompt, true);
        QTest::mouseClick(w.control<QPushButton>("btnDownloadOnly"), Qt::LeftButton);
        QCOMPARE(statusText(w), QString("Done"));
        QVERIFY(testutil::waitForBox(w));
        // The second line of the panel's label is the box serial again.
        QTRY_COMPARE((w.GuiTimerTimer(), w.control<QLabel>("lblDevice0")->text().section('\n', 1)), QString("240611-0042"));

        // With no box at all there is nothing to download into.
        QVERIFY(moxtasim::unplug("ZUBREX-0001", 0));
        QTRY_VERIFY((w.GuiTimerTimer(), !w.control("btnReadConfig")->isEnabled()));
        // With no box behind the adapter, Download is not offered.
        QVERIFY(!w.control("btnDownloadOnly")->isEnabled());
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    // Closing the window while a firmware download runs: the window stays and says why, and
    // closes when the download has ended.
    void closingWaitsForTheDownload()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window must be shown, because close() on a hidden window would prove nothing.
        QVERIFY(testutil::waitForBox(w));
        QTemporaryDir dir;
        w.control<QLineEdit>("edtHexFile")->setText(
            testutil::writeFile(dir.filePath("app.hex"), QByteArray::fromStdString(hextext::image(4096))));

        bool shownWhileClosing = false;
        bool downloadOffWhileRunning = false;
        QString saidWhileClosing;
        QString barWhileClosing;
        // Answered OK. From within the confirmation, a close is queued to run while the download
        // is under way.
        b.t.script.expect(MessageKind::Confirmation,
                          "Please remove all handsets from the control box before continuing\n\n"
                          "Pressing <Cancel> will skip hexfile-programming",
                          true, [&] {
                              // The user closes the window as the download starts.
                              QTimer::singleShot(0, &w, [&] {
                                  // close() does not hide the window during the download.
                                  // Visibility, the status text and the progress bar's text are
                                  // taken at that moment.
                                  w.close();
                                  shownWhileClosing = w.isVisible();
                                  saidWhileClosing = statusText(w);
                                  // The progress bar covers the status text's end: it says so too.
                                  if (w.progressBar()->isVisible() && w.progressBar()->isTextVisible())
                                      barWhileClosing = w.progressBar()->format();
                                  // During the download, neither Download nor the device choice is
                                  // offered.
                                  downloadOffWhileRunning = !w.control("btnDownloadOnly")->isEnabled()
                                                            && !w.menuItem("mniUsbDevice")->isEnabled();
                              });
                          });
        w.control<QAbstractButton>("btnDownloadOnly")->click();
        QVERIFY(shownWhileClosing);
        QCOMPARE(saidWhileClosing, QString("Programming hexfile"));
        // %p% stays in the format, and QProgressBar puts the percentage in its place when it
        // draws.
        QCOMPARE(barWhileClosing, QString("The program closes when the download has ended (%p%)"));
        QVERIFY(downloadOffWhileRunning);
        moxtasim::BoxState box;
        QVERIFY(moxtasim::boxState("ZUBREX-0001", 0, box));
        // The close did not cut the download: all 4096 bytes arrived.
        QCOMPARE(int(box.downloadedBytes), 4096);
        // The window is still visible right after the click, showing the result, and hides later
        // without further input.
        QVERIFY(w.isVisible()); // the result is shown first
        QTRY_VERIFY(!w.isVisible());
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void eraseMemoryPositions()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        const QString question = "This will erase the connected devices stored memory positions\n\nContinue?";
        // Answered no: nothing is erased and the poll keeps watching.
        b.t.script.expect(MessageKind::Question, question, false);
        w.control<QAbstractButton>("ButtonResetMemoryPositions")->click();
        QCOMPARE(w.poll().state().load(), int(device::PollWatch));
        // Answered yes: one erasure is counted, and the poll goes back to sensing.
        b.t.script.expect(MessageKind::Question, question, true);
        w.control<QAbstractButton>("ButtonResetMemoryPositions")->click();
        moxtasim::BoxState box;
        QVERIFY(moxtasim::boxState("ZUBREX-0001", 0, box));
        QCOMPARE(box.memoryPositionErasures, 1);
        QCOMPARE(w.poll().state().load(), int(device::PollSense));

        w.poll().state() = device::PollIdle; // the poll must not take the injected failure
        // Gives the poll thread 300 ms to see PollIdle before the failure is injected.
        QTest::qWait(300);
        // A failing zbx_SetUsageOfControlLink is said in a message, and the poll state is left at
        // PollIdle.
        moxtasim::injectStatus("zbx_SetUsageOfControlLink", -1);
        b.t.script.expect(MessageKind::Question, question, true);
        b.t.script.expect(MessageKind::Information, "Could not set usage of control link");
        w.control<QAbstractButton>("ButtonResetMemoryPositions")->click();
        QCOMPARE(w.poll().state().load(), int(device::PollIdle));
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }

    void initializationLockReset()
    {
        Bench b(kOneBox);
        app::TfrmMain& w = *b.w;
        QVERIFY(testutil::waitForBox(w));
        b.t.script.expect(MessageKind::Information, "Initialization lock successfully reset");
        // The first reset succeeds and says so.
        w.control<QAbstractButton>("btnResetInitLock")->click();
        moxtasim::injectStatus("lin_RC_DoAny", -2);
        // The injected -2 is shown as error code 254, its value as an unsigned byte.
        b.t.script.expect(MessageKind::Information, "Falied to reset initialization lock - error code: 254");
        w.control<QAbstractButton>("btnResetInitLock")->click();
        QVERIFY2(b.t.script.problems().isEmpty(), qPrintable(b.t.script.problems().join('\n')));
    }
};

QTEST_MAIN(TestBoxOperations)
#include "tst_boxoperations.moc"
