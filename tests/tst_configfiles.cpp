/*
 * Exercises how the configurator loads and saves .cfg files, both through a window driven in the
 * test's own process and through the built program started as a child process. Files are prepared
 * either through the device library's lin_ calls in writeConfiguration or as raw text, and are
 * read back from disk with the platform ini helpers, so the checks see what was really written.
 * Each WindowTest starts a window with command-line arguments and answers its file dialogs and
 * messages from a script filled by expect calls before the action that raises them. Most tests end
 * by requiring script.problems() to be empty. LOADSAVE runs are judged by exit status and by
 * whether the file's bytes changed.
 */
#include "app/application.h"
#include "config/sessionvalues.h"
#include "files/filenames.h"
#include "form/transfers.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>

#include <moxtausbdll.h>

#include "windowtest.h"

using testutil::WindowTest;
using ui::MessageKind;

namespace {

// A .cfg as the library writes it, with a few values of its own.
QString writeConfiguration(const QString& path, const char* type, const char* tag, int strokeMax,
                           const char* hexFile = "")
{
    // The library keeps one current configuration, so this call replaces whatever the session
    // held. refusedFileKeepsTheWindow takes its session snapshot only after both of its files are
    // written.
    lin_OpenConfig(type, 0, 0);
    // The cast keeps only 16 bits, so strokeMax is meant to stay within 0..65535. A stored 4321 is
    // shown by the window as 432 in fileOfAnotherMode.
    lin_SetConfig("ref1_stroke_max", uint16_t(strokeMax));
    // The tag is passed through unchanged, including the empty tag that own.cfg uses in
    // refusedFileKeepsTheWindow.
    lin_SetStringConfig("ConfType", tag);
    // The default empty hexFile becomes nullptr, so only callers that name a firmware file get one
    // stored. The save status is not checked here, unlike in loadSaveRunOfEachMode.
    lin_SaveConfig(path.toLocal8Bit().constData(), *hexFile ? hexFile : nullptr, 1);
    // Returning the path lets a file be written and handed to expectOpenFile in one expression.
    return path;
}

using Values = QList<QPair<QString, int>>;

} // namespace

// Lets QFETCH carry Values. The macro must stand outside any namespace, which is why the anonymous
// namespace is closed before it and reopened after it.
Q_DECLARE_METATYPE(Values)

namespace {

// The built program's surroundings: offscreen, its own settings and a quiet bench in dir.
QProcessEnvironment programEnvironment(const QTemporaryDir& dir)
{
    // Starting from the system environment keeps PATH and the like for the child.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no real display, unattendedRunNeverWaits expects the run to print its messages on
    // standard error and answer them itself.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Settings of the child land inside dir and disappear with it, apart from the user's own.
    env.insert("APPDATA", dir.filePath("appdata"));
    // Turns off AddressSanitizer's leak report at exit, which could otherwise change the exit
    // codes that are compared against 0 and 1.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // Written before its path is handed over, so the file exists whenever the child starts; it is
    // removed along with dir.
    testutil::writeFile(dir.filePath("bench.ini"), testutil::kQuietBench);
    env.insert("MOXTA_BENCH", dir.filePath("bench.ini"));
    return env;
}

int storedValue(const QString& path, const QString& key)
{
    // A missing key yields -1, so a value that never reached the file fails the comparison instead
    // of passing as zero.
    return platform::readIniInteger("parameters", key, "-1", path);
}

} // namespace

// Each private slot is one test. Slots with a _data twin are run once per row of its table.
class TestConfigFiles : public QObject
{
    Q_OBJECT

private slots:
    // A name already ending in .cfg keeps its exact case. Any other ending gets .cfg appended, so
    // box1.cfg.bak becomes box1.cfg.bak.cfg, and a dot in a folder name does not count as an
    // extension.
    void extensionRule_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/tmp/box1" << "/tmp/box1.cfg";
        QTest::newRow("upper case kept") << "/tmp/box1.CFG" << "/tmp/box1.CFG";
        QTest::newRow("mixed case kept") << "/tmp/box1.Cfg" << "/tmp/box1.Cfg";
        QTest::newRow("other extension") << "/tmp/box1.txt" << "/tmp/box1.txt.cfg";
        QTest::newRow("backup") << "/tmp/box1.cfg.bak" << "/tmp/box1.cfg.bak.cfg";
        QTest::newRow("dot in the folder") << "/tmp/v1.2/box1" << "/tmp/v1.2/box1.cfg";
    }
    void extensionRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(files::withCfgExtension(chosen), saved);
    }

    // Product tags map to the mode numbers that checkedMode reports. Letter case varies across the
    // file ("Belmora" here, "belmora" in fileOfAnotherMode, "MZ40std" here and "MZ40STD" as a tag
    // below). A bare "MZ40" and the empty tag both give -1.
    void productTags()
    {
        QCOMPARE(files::modeOfProductTag("tavrin"), 0);
        QCOMPARE(files::modeOfProductTag("KVR5E"), 0);
        QCOMPARE(files::modeOfProductTag("Belmora"), 1);
        QCOMPARE(files::modeOfProductTag("rq9"), 2);
        QCOMPARE(files::modeOfProductTag("MZ40std"), 3);
        QCOMPARE(files::modeOfProductTag("MZ40ADV"), 4);
        QCOMPARE(files::modeOfProductTag("MZ40"), -1);
        QCOMPARE(files::modeOfProductTag(""), -1);
    }

    void saveAndLoadBack()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        QTemporaryDir dir;
        w->control<QComboBox>("cmbStroke1")->setEditText("612");
        w->control<QLineEdit>("edtHexFile")->setText("/fw/desk.hex");
        // The save dialog is answered without an extension, so the extension rule adds it and the
        // file lands as desk.cfg.
        t.script.expectSaveFile(dir.filePath("desk"));
        w->menuItem("mniSave")->trigger();
        const QString file = dir.filePath("desk.cfg");
        QCOMPARE(storedValue(file, "ref1_stroke_max"), 6120);
        QCOMPARE(platform::readIniText("configuration", "hexfile", "", file), QString("/fw/desk.hex"));
        QCOMPARE(w->windowTitle(), "desk - " + w->windowCaption()); // the name as it was chosen

        // Overwriting asks; No writes nothing.
        w->control<QComboBox>("cmbStroke1")->setEditText("700");
        // The dialog returns the existing file. Answering No to the overwrite question must keep
        // 6120 even though 700 was typed.
        t.script.expectSaveFile(file);
        t.script.expect(MessageKind::Question, "File exists. Overwrite?", false);
        w->menuItem("mniSave")->trigger();
        QCOMPARE(storedValue(file, "ref1_stroke_max"), 6120);

        // Loading shows the file and its firmware name.
        w->control<QLineEdit>("edtHexFile")->clear();
        t.script.expectOpenFile(file);
        w->menuItem("mniLoad")->trigger();
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("612"));
        QCOMPARE(w->control<QLineEdit>("edtHexFile")->text(), QString("/fw/desk.hex"));
        // A firmware name taken from a file is shown in bold; firmwareNameNeedsTheProgrammerTab
        // checks the plain case.
        QVERIFY(w->control<QLineEdit>("edtHexFile")->font().bold());
        QCOMPARE(w->windowTitle(), "desk.cfg - " + w->windowCaption());

        // Cancelling leaves the guard cleared; Reset to defaults restores the caption.
        t.script.expectOpenFile(QString());
        w->menuItem("mniLoad")->trigger();
        // A cancelled load must not leave operationGuard set.
        QVERIFY(!w->state().operationGuard);
        w->menuItem("mniReset")->trigger();
        QCOMPARE(w->windowTitle(), w->windowCaption());
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void firmwareNameNeedsTheProgrammerTab()
    {
        // With no arguments the window starts in standard mode.
        WindowTest t; // standard mode: only the Settings tab
        auto w = t.start();
        QTemporaryDir dir;
        w->control<QLineEdit>("edtHexFile")->setText("/fw/desk.hex");
        t.script.expectSaveFile(dir.filePath("std.cfg"));
        w->menuItem("mniSave")->trigger();
        // The default is "x" rather than empty, so the check fails if readIniText falls back to
        // that default instead of returning an empty value.
        QCOMPARE(platform::readIniText("configuration", "hexfile", "x", dir.filePath("std.cfg")), QString());
        // The file names /fw/a.hex, yet in this mode the field must stay empty and not bold after
        // the load.
        const QString withHex = writeConfiguration(dir.filePath("hex.cfg"), "KVR5E", "KVR5E", 100, "/fw/a.hex");
        t.script.expectOpenFile(withHex);
        w->menuItem("mniLoad")->trigger();
        QCOMPARE(w->control<QLineEdit>("edtHexFile")->text(), QString());
        QVERIFY(!w->control<QLineEdit>("edtHexFile")->font().bold());
        QVERIFY(t.script.problems().isEmpty());
    }

    void fileOfAnotherMode()
    {
        QTemporaryDir dir;
        const QString file = writeConfiguration(dir.filePath("bed.cfg"), "KVR5E", "belmora", 4321);
        // The question names the target product; a belmora-tagged file maps to mode 1 in
        // productTags.
        const QString question = "Configurator needs to change mode to continue.\n\nAre you sure you want to change to WZQ";

        WindowTest accept;
        // This setting is written only for the accepting window; the declining window is asked the
        // same question without it.
        accept.writeSetting("WarnOnChange", "1");
        auto w = accept.start({"COMBINED"});
        accept.script.expectOpenFile(file);
        accept.script.expect(MessageKind::Question, question, true);
        w->menuItem("mniLoad")->trigger();
        // Accepting switches to mode 1 and shows the file's value, not the defaults: 4321 is shown
        // as 432.
        QCOMPARE(w->checkedMode(), 1);
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("432")); // the file, not the defaults
        QCOMPARE(w->windowTitle(), "bed.cfg - " + w->windowCaption());
        QVERIFY(accept.script.problems().isEmpty());

        WindowTest decline;
        auto d = decline.start({"COMBINED"});
        decline.script.expectOpenFile(file);
        decline.script.expect(MessageKind::Question, question, false);
        d->menuItem("mniLoad")->trigger();
        // Declining keeps mode 0, the default stroke and the bare caption, so nothing of the file
        // is applied.
        QCOMPARE(d->checkedMode(), 0);
        QCOMPARE(d->control<QComboBox>("cmbStroke1")->currentText(), QString("Default"));
        QCOMPARE(d->windowTitle(), d->windowCaption());
        QVERIFY(decline.script.problems().isEmpty());

        WindowTest fixed;
        // A window started for RQ9 cannot change mode; it only informs and stays in mode 2.
        auto f = fixed.start({"RQ9"});
        fixed.script.expectOpenFile(file);
        fixed.script.expect(MessageKind::Information, "Please use WZQ configurator to read this file");
        f->menuItem("mniLoad")->trigger();
        QCOMPARE(f->checkedMode(), 2);
        QVERIFY(fixed.script.problems().isEmpty());

        // A file without a tag loads in whatever mode is fixed, without a word.
        const QString untagged = testutil::writeFile(dir.filePath("untagged.cfg"),
                                                     "[configuration]\ntype=KVR5E\n[parameters]\nref1_stroke_max=4321\n");
        // No message is queued for these runs, so the empty problems() check is what shows that
        // none was raised.
        for (const char* product : {"WZQ", "RQ9", "COMBINED"}) {
            WindowTest any;
            auto a = any.start({product});
            any.script.expectOpenFile(untagged);
            a->menuItem("mniLoad")->trigger();
            QCOMPARE(a->windowTitle(), "untagged.cfg - " + a->windowCaption());
            QVERIFY2(any.script.problems().isEmpty(), qPrintable(product + (": " + any.script.problems().join('\n'))));
        }

        // With the current mode's tag: no question at all.
        WindowTest same;
        // The window starts with the Hardware setting at 1. No question is queued, so the load
        // must pass silently and show 432.
        same.writeSetting("Hardware", "1");
        auto s = same.start({"COMBINED"});
        same.script.expectOpenFile(file);
        s->menuItem("mniLoad")->trigger();
        QCOMPARE(s->control<QComboBox>("cmbStroke1")->currentText(), QString("432"));
        QVERIFY(same.script.problems().isEmpty());
    }

    // Covers the two ways a load is refused: a fixed mode that only informs, and a combined window
    // whose mode-change question is declined.
    void refusedFileKeepsTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // The message kind is stored as int in the table and cast back in the test.
        QTest::newRow("mode fixed") << QStringList{"WZQ"} << "rq9" << int(MessageKind::Information)
                                    << "Please use RQ9 configurator to read this file";
        QTest::newRow("mode change declined")
            << QStringList{"COMBINED"} << "belmora" << int(MessageKind::Question)
            << "Configurator needs to change mode to continue.\n\nAre you sure you want to change to WZQ";
    }

    void refusedFileKeepsTheWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, tag);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        WindowTest t;
        auto w = t.start(arguments);
        // The window must be shown and active before typeInto can type into it.
        QVERIFY(testutil::shownActive(*w));
        // Written through the session, before the window takes its own file.
        const QString other = writeConfiguration(dir.filePath("other.cfg"), "KVR5E", qPrintable(tag), 4321, "/fw/other.hex");
        // A file the window takes, then the user's own values on top of it.
        t.script.expectOpenFile(writeConfiguration(dir.filePath("own.cfg"), "KVR5E", "", 3000));
        w->menuItem("mniLoad")->trigger();
        // Typed over the loaded 3000, which would otherwise show as 300.
        testutil::typeInto(*w, "cmbStroke1", "312");
        // btnFileSelect opens a file dialog, which is answered with /fw/own.hex.
        t.script.expectOpenFile("/fw/own.hex");
        w->control<QAbstractButton>("btnFileSelect")->click();
        const QString title = w->windowTitle();
        const int mode = w->checkedMode();
        // Snapshot of the library session after the window's own load and edits. readSessionValues
        // reports 0 on success.
        config::SessionValues session;
        QCOMPARE(config::readSessionValues(session), 0);

        t.script.expectOpenFile(other);
        // Answered with false, so a question is declined; for the information row the answer has
        // no choice to make.
        t.script.expect(MessageKind(kind), message, false);
        w->menuItem("mniLoad")->trigger();
        // After the refusal the typed value, the firmware name, the title and the mode must all be
        // those from before the load.
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("312"));
        QCOMPARE(w->control<QLineEdit>("edtHexFile")->text(), QString("/fw/own.hex"));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->checkedMode(), mode);
        config::SessionValues after;
        QCOMPARE(config::readSessionValues(after), 0);
        // The refused file must not have reached the library session either: no value differs from
        // the snapshot.
        QCOMPARE(config::differenceCount(session, after), 0);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void savedAndLoadedValuesAreKept()
    {
        // The discard question that reset asks while changes are neither saved nor programmed.
        const QString question = "The configuration has changes that are not saved or programmed. Discard them?";
        QTemporaryDir dir;
        WindowTest t;
        auto w = t.start({"COMBINED"});
        QVERIFY(testutil::shownActive(*w));
        // Reset is triggered with no message queued, so any discard question shows up as a problem
        // in the check that follows.
        const auto reset = [&] { w->menuItem("mniReset")->trigger(); };
        // Saved, then dropped without a word.
        testutil::typeInto(*w, "cmbStroke1", "312");
        t.script.expectSaveFile(dir.filePath("desk.cfg"));
        // A successful save makes the typed 312 count as kept, so the following reset must not
        // ask.
        w->menuItem("mniSave")->trigger();
        reset();
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
        // Typed over by a load: what the window shows is the file's.
        testutil::typeInto(*w, "cmbStroke1", "350");
        t.script.expectOpenFile(dir.filePath("desk.cfg"));
        // The load replaces the typed 350 with the file's 312 and leaves nothing to discard.
        w->menuItem("mniLoad")->trigger();
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("312"));
        reset();
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
        // A save that failed keeps nothing.
        testutil::typeInto(*w, "cmbStroke1", "350");
        // The folder gone/ was never created, so the save fails and the message names both the
        // file and the missing folder with native separators.
        t.script.expectSaveFile(dir.filePath("gone/desk.cfg"));
        t.script.expect(MessageKind::Information, "Could not save config file (ERROR_CFG_WRITING)\n\nThe file "
                                                      + QDir::toNativeSeparators(dir.filePath("gone/desk.cfg"))
                                                      + " could not be written: the folder "
                                                      + QDir::toNativeSeparators(dir.filePath("gone")) + " does not exist.");
        w->menuItem("mniSave")->trigger();
        // Queued before reset because the script answers messages in the order they come. After a
        // failed save, 350 is still unsaved and reset must ask; the answer Yes restores Default.
        t.script.expect(MessageKind::WarningQuestion, question, true);
        reset();
        QCOMPARE(w->control<QComboBox>("cmbStroke1")->currentText(), QString("Default"));
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void dialogsStartInTheFolderLastUsed()
    {
        // The user's documents folder, as the desktop names it.
        QTemporaryDir home;
        // A user-dirs.dirs file under XDG_CONFIG_HOME is how desktops following the XDG
        // user-directories convention name the documents folder.
        const QString documents = home.filePath("Papers");
        QVERIFY(QDir().mkpath(documents) && QDir().mkpath(home.filePath("config")));
        testutil::writeFile(home.filePath("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        // The scope guard puts the variable back even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });

        WindowTest t;
        auto w = t.start({"COMBINED"});
        // Each helper cancels its dialog with an empty path and returns the folder the dialog was
        // opened at.
        const auto openStart = [&] {
            t.script.expectOpenFile(QString());
            w->menuItem("mniLoad")->trigger();
            return t.script.lastFileDirectory();
        };
        const auto saveStart = [&] {
            t.script.expectSaveFile(QString());
            w->menuItem("mniSave")->trigger();
            return t.script.lastFileDirectory();
        };
        // The hex file's chooser too, or at the hex file named.
        const auto hexStart = [&] {
            t.script.expectOpenFile(QString());
            w->control<QAbstractButton>("btnFileSelect")->click();
            return t.script.lastFileDirectory();
        };
        // Before anything is saved or loaded, all three dialogs start at the documents folder.
        QCOMPARE(openStart(), documents);
        QCOMPARE(saveStart(), documents);
        QCOMPARE(hexStart(), documents);

        QTemporaryDir files;
        QVERIFY(QDir().mkpath(files.filePath("saved")));
        // A save into saved/ moves the start folder of all three dialogs there.
        t.script.expectSaveFile(files.filePath("saved/desk"));
        w->menuItem("mniSave")->trigger();
        QCOMPARE(openStart(), files.filePath("saved"));
        QCOMPARE(saveStart(), files.filePath("saved"));
        QCOMPARE(hexStart(), files.filePath("saved"));
        const QString hex = testutil::writeFile(home.filePath("app.hex"), ":00000001FF\n");
        w->control<QLineEdit>("edtHexFile")->setText(hex);
        // When the field holds an existing hex file, its chooser starts at that file rather than
        // at a folder.
        QCOMPARE(hexStart(), hex);
        w->control<QLineEdit>("edtHexFile")->clear();
        // The open dialog names the file last loaded; a refused or unreadable one counts as well.
        const QString loaded = testutil::writeFile(files.filePath("loaded.cfg"), "not a configuration\n");
        t.script.expectOpenFile(loaded);
        t.script.expect(MessageKind::Information, "Could not read config file (not for supported hardware?)");
        w->menuItem("mniLoad")->trigger();
        QCOMPARE(openStart(), loaded);
        QCOMPARE(saveStart(), loaded);
        // A folder that is gone: the documents again.
        QVERIFY(files.remove());
        QCOMPARE(openStart(), documents);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void unreadableAndUnwritableFiles()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        QTemporaryDir dir;
        const QString broken = testutil::writeFile(dir.filePath("broken.cfg"), "not a configuration\n");
        t.script.expectOpenFile(broken);
        t.script.expect(MessageKind::Information, "Could not read config file (not for supported hardware?)");
        w->menuItem("mniLoad")->trigger();
        // Even a file that could not be read sets the title to its name.
        QCOMPARE(w->windowTitle(), "broken.cfg - " + w->windowCaption());

        const QString before = w->windowTitle();
        // Makes lin_SaveConfig report -32, so the save fails although the folder is writable.
        moxtasim::injectStatus("lin_SaveConfig", -32);
        t.script.expectSaveFile(dir.filePath("x.cfg"));
        t.script.expect(MessageKind::Information, "Could not save config file (ERROR_CFG_WRITING)\n\nThe file "
                                                      + QDir::toNativeSeparators(dir.filePath("x.cfg")) + " could not be written.");
        w->menuItem("mniSave")->trigger();
        // A failed save keeps the previous title and creates no file.
        QCOMPARE(w->windowTitle(), before);
        QVERIFY(!QFileInfo::exists(dir.filePath("x.cfg")));

        // A read-only target: the user may confirm, the file stays as it was.
        const QString readOnly = writeConfiguration(dir.filePath("ro.cfg"), "KVR5E", "KVR5E", 100);
        const QByteArray kept = testutil::readFile(readOnly);
        // The owner loses write permission; the overwrite question is still asked and accepted,
        // and the write then fails with a read-only message.
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        t.script.expectSaveFile(readOnly);
        t.script.expect(MessageKind::Question, "File exists. Overwrite?", true);
        t.script.expect(MessageKind::Information, "Could not save config file (ERROR_CFG_WRITING)\n\nThe file "
                                                      + QDir::toNativeSeparators(readOnly) + " is read-only.");
        w->menuItem("mniSave")->trigger();
        // Comparing bytes, not values, shows the file was left exactly as it was.
        QCOMPARE(testutil::readFile(readOnly), kept);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    void loadSaveInTheWindow()
    {
        QTemporaryDir dir;
        const QString file = writeConfiguration(dir.filePath("a.cfg"), "KVR5E", "WZQ", 4320, "/fw/bed.hex");
        // A fixed desk mode refuses the bed file: the message, then the end with status 1, nothing written.
        const QByteArray before = testutil::readFile(file);
        WindowTest refused;
        // Queued before start because a LOADSAVE run raises its messages during formActivate.
        refused.script.expect(MessageKind::Information, "Please use WZQ configurator to read this file");
        auto r = refused.start({"LOADSAVE", file});
        r->formActivate();
        // A refused LOADSAVE ends with status 1 and leaves the file's bytes unchanged.
        QCOMPARE(refused.lastExitCode, 1);
        QCOMPARE(testutil::readFile(file), before);
        QVERIFY(refused.script.problems().isEmpty());

        // As the bed product it passes through the window and keeps its firmware name.
        WindowTest bed;
        // Product and command words are also accepted in lower case.
        auto b = bed.start({"wzq", "loadsave", file});
        b->formActivate();
        QCOMPARE(bed.lastExitCode, 0);
        // A passed file is written back with its value, firmware name and WZQ tag intact.
        QCOMPARE(storedValue(file, "ref1_stroke_max"), 4320);
        QCOMPARE(platform::readIniText("configuration", "hexfile", "", file), QString("/fw/bed.hex"));
        QCOMPARE(platform::readIniText("strings", "ConfType", "", file), QString("WZQ"));
        QVERIFY(bed.script.problems().isEmpty());

        // A file without a tag passes in a fixed mode and comes back with that mode's tag.
        const QString untagged = testutil::writeFile(dir.filePath("u.cfg"),
                                                     "[configuration]\ntype=KVR5E\n[parameters]\nmassage_volt_max=99\n");
        WindowTest plain;
        auto p = plain.start({"WZQ", "LOADSAVE", untagged});
        p->formActivate();
        QCOMPARE(plain.lastExitCode, 0);
        QCOMPARE(storedValue(untagged, "massage_volt_max"), 99);
        // A file without a tag gains the fixed mode's tag on the way back.
        QCOMPARE(platform::readIniText("strings", "ConfType", "", untagged), QString("WZQ"));
        QVERIFY2(plain.script.problems().isEmpty(), qPrintable(plain.script.problems().join('\n')));

        // Two memories on one value slot: the window cannot show it and would not save it; neither
        // does the run, which ends with status 1 and leaves the file as it was.
        const QString shared = testutil::writeFile(dir.filePath("s.cfg"), "[configuration]\ntype=KVR5E\n[parameters]\n"
                                                                         "mem1_value_index=2\nmem2_value_index=2\n");
        const QByteArray sharedBefore = testutil::readFile(shared);
        WindowTest undecodable;
        undecodable.script.expect(MessageKind::Information, "Configuration cannot be decoded correctly by configurator.\n\n"
                                                            "Cannot program/save until reset to defaults is performed.");
        auto u = undecodable.start({"WZQ", "LOADSAVE", shared});
        u->formActivate();
        QCOMPARE(undecodable.lastExitCode, 1);
        QCOMPARE(testutil::readFile(shared), sharedBefore);
        QVERIFY2(undecodable.script.problems().isEmpty(), qPrintable(undecodable.script.problems().join('\n')));
    }

    // type is the library configuration opened for the file and tag is its ConfType. normalised
    // lists values the round trip changes. In the desk row, ref1_sls_accelerate 5 comes back as 1,
    // plug_type 65535 as 255 and dcout3_voltmax 255 as 65535.
    void loadSaveRunOfEachMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<Values>("values"); // set, and expected back unless listed below
        QTest::addColumn<Values>("normalised");
        using V = QList<QPair<QString, int>>;
        QTest::newRow("desk") << QStringList{"COMBINED"} << "KVR5E" << "KVR5E"
                              << V{{"channel1", 0}, {"channel2", 1}, {"channel3", 2}, {"channel4", 3}, {"ref2_reference", 1},
                                   {"ref3_reference", 2}, {"ref4_reference", 3}, {"ref1_stroke_max", 5000},
                                   {"ref2_speed_up", 6554}, {"custom1", 25}, {"ref1_sls_accelerate", 5},
                                   {"plug_type", 65535}, {"dcout3_voltmax", 255}, {"dcout3_voltmin", 65535}}
                              << V{{"ref1_sls_accelerate", 1}, {"plug_type", 255}, {"dcout3_voltmax", 65535}, {"dcout3_voltmin", 65535}};
        QTest::newRow("bed") << QStringList{"WZQ"} << "KVR5E" << "WZQ"
                             << V{{"channel1", 6}, {"channel2", 7}, {"ref1_reference", 7}, {"ref2_reference", 6},
                                  {"ref2_stroke_max", 4000}, {"massage_volt_max", 99}, {"mem1_value_index", 0},
                                  {"mem1_pos_mask", 255}, {"mem1_pos8", 1234}}
                             << V{};
        QTest::newRow("RQ9") << QStringList{"rq9"} << "KVR5E" << "RQ9"
                             << V{{"ref1_stroke_max", 700}, {"dcout1_timeout", 300}, {"ref2_speed_dw", 3277}} << V{};
        QTest::newRow("MZ40 Standard") << QStringList{"MZ40STD"} << "MZ40" << "MZ40STD"
                                       << V{{"power_led", 1}, {"pwm_duty", 50}, {"ref1_stroke_max", 3000}} << V{};
        QTest::newRow("MZ40 Advanced") << QStringList{"mz40adv"} << "MZ40" << "MZ40ADV"
                                       << V{{"snore_time", 5}, {"ref_always_parallel", 0x30}, {"chirps_disabled", 1}} << V{};
    }

    void loadSaveRunOfEachMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, type);
        QFETCH(QString, tag);
        using V = QList<QPair<QString, int>>;
        QFETCH(V, values);
        QFETCH(V, normalised);
        QTemporaryDir dir;
        const QString file = dir.filePath("m.cfg");
        // The file is built through the library directly. Each set must return 0, so a name the
        // library rejects fails here, not as a wrong value later.
        lin_OpenConfig(type.toLatin1().constData(), 0, 0);
        for (const auto& [name, v] : values)
            QCOMPARE(lin_SetConfig(name.toLatin1().constData(), uint16_t(v)), int16_t(0));
        lin_SetStringConfig("ConfType", tag.toLatin1().constData());
        QCOMPARE(lin_SaveConfig(file.toLocal8Bit().constData(), nullptr, 1), int16_t(0));

        // In the test's own process: the built program's run and its exit status are below.
        WindowTest t;
        // LOADSAVE and the file are appended after the row's product argument.
        auto w = t.start(arguments + QStringList{"LOADSAVE", file});
        w->formActivate();
        // The run must ask to quit exactly once, with status 0.
        QCOMPARE(t.quitRequests, 1);
        QCOMPARE(t.lastExitCode, 0);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
        QCOMPARE(platform::readIniText("strings", "ConfType", "", file), tag);
        for (const auto& [name, v] : values) {
            // The set value is expected back unless a normalised entry for the same name overrides
            // it; plug_type in the desk row is expected as 255.
            int expected = v;
            for (const auto& [n, changed] : normalised)
                if (n == name)
                    expected = changed;
            QVERIFY2(storedValue(file, name) == expected,
                     qPrintable(QStringLiteral("%1: %2 instead of %3").arg(name).arg(storedValue(file, name)).arg(expected)));
        }
    }

    // Runs the built binary in a child process, so the real exit status is checked rather than one
    // recorded in this process.
    void loadSaveProcess()
    {
        QTemporaryDir dir;
        const QString file = writeConfiguration(dir.filePath("p.cfg"), "KVR5E", "KVR5E", 2500);
        QProcess run;
        run.setProcessEnvironment(programEnvironment(dir));
        // CONFIGURATOR_BINARY is a macro that gives the path of the built program.
        run.start(QStringLiteral(CONFIGURATOR_BINARY), {"LOADSAVE", file});
        // Waits at most 60 s; a run that never ends fails here.
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(storedValue(file, "ref1_stroke_max"), 2500);
        QCOMPARE(platform::readIniText("strings", "ConfType", "", file), QString("KVR5E"));

    }

    // A file that does not exist leaves the program running, its window open.
    void loadSaveOfAMissingFileKeepsTheWindow()
    {
        QTemporaryDir dir;
        WindowTest t;
        auto w = t.start({"LOADSAVE", dir.filePath("none.cfg")});
        w->formActivate();
        // Nor later: a few of the window's ticks with its events running.
        QTest::qWait(3 * int(platform::intervals::pause(platform::intervals::kGuiTick).count()));
        QCOMPARE(t.quitRequests, 0);
        QVERIFY2(t.script.problems().isEmpty(), qPrintable(t.script.problems().join('\n')));
    }

    // Without a display nobody can answer a message: the run tells it on standard error, takes the
    // safe answer and ends, leaving the file as it was.
    void unattendedRunNeverWaits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An empty content means writeConfiguration writes a file tagged RQ9 with 700 stored.
        QTest::addColumn<QByteArray>("content"); // empty: a configuration tagged RQ9
        QTest::addColumn<QStringList>("expectedLines");
        // With no arguments the run is told to use the RQ9 configurator; it answers OK by itself
        // and ends.
        QTest::newRow("file of another mode")
            << QStringList{} << QByteArray()
            << QStringList{"Configurator: Information: Please use RQ9 configurator to read this file",
                           "Configurator: no display, answered: OK"};
        QTest::newRow("mode change asked")
            << QStringList{"COMBINED"} << QByteArray()
            << QStringList{"Configurator: Question: Configurator needs to change mode to continue.", "    ",
                           "    Are you sure you want to change to RQ9", "Configurator: no display, answered: No"};
        QTest::newRow("file not decodable")
            << QStringList{} << QByteArray("not a configuration\n")
            << QStringList{"Configurator: Information: Could not read config file (not for supported hardware?)",
                           "Configurator: no display, answered: OK"};
    }

    void unattendedRunNeverWaits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expectedLines);
        QTemporaryDir dir;
        const QString file = dir.filePath("u.cfg");
        // An empty content chooses the tagged library file; any other content is written as it
        // stands.
        if (content.isEmpty())
            writeConfiguration(file, "KVR5E", "RQ9", 700);
        else
            testutil::writeFile(file, content);
        const QByteArray before = testutil::readFile(file);
        QProcess run;
        run.setProcessEnvironment(programEnvironment(dir));
        run.start(QStringLiteral(CONFIGURATOR_BINARY), arguments + QStringList{"LOADSAVE", file});
        // A run that waits for an answer would never end; the 30 s limit turns that into a
        // failure.
        const bool ended = run.waitForFinished(30000);
        // The process is killed and reaped before QVERIFY2 can return, so it never outlives the
        // test.
        if (!ended) {
            run.kill();
            run.waitForFinished();
        }
        QVERIFY2(ended, "the run still waits after 30 s");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        // Every row expects status 1 with the file's bytes unchanged.
        QCOMPARE(run.exitCode(), 1);
        QCOMPARE(testutil::readFile(file), before);
        QStringList lines;
        // Only lines starting with "Configurator: " or four spaces are kept; any other output on
        // standard error is ignored.
        for (const QString& line : QString::fromLocal8Bit(run.readAllStandardError()).split(u'\n'))
            if (line.startsWith(u"Configurator: ") || line.startsWith(u"    "))
                lines << line;
        QCOMPARE(lines, expectedLines);
    }
};



// QTEST_MAIN creates the application and runs each private slot in the order declared. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestConfigFiles)
#include "tst_configfiles.moc"
