// The model library on its own, as a program without a window runs it: linked without Qt Gui and
// Qt Widgets, under a QCoreApplication, no display. A .cfg is loaded through the device library,
// every parameter listed with its group and its value in millimetres and in inches, and the file
// programmed into a box of the simulated bench and read back.

#include "compare/catalogdescriber.h"
#include "config/productmode.h"
#include "config/sessionvalues.h"
#include "device/moxtalib.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <moxtasim.h>

namespace {

// The Qt libraries mapped into this process.
QStringList qtLibrariesLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (const qsizetype at = line.indexOf("libQt6"); at >= 0) {
            const QString library = QString::fromLatin1(line.mid(at).split('.').first());
            if (!found.contains(library))
                found << library;
        }
    return found;
}

compare::CatalogDescriber describer(bool inch)
{
    compare::DescriberSettings settings;
    settings.productMode = config::ModeTavrin;
    settings.advanced = true;
    settings.inch = inch;
    return compare::CatalogDescriber(settings);
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        moxtasim::loadBench("[bench]\nlin_baud=0\n[adapter:ZUBREX-0001]\nserial=100001\n[box:ZUBREX-0001:0]\n");
    }

    void runsWithoutAWindow()
    {
        QVERIFY(!QCoreApplication::instance()->inherits("QGuiApplication"));
        const QStringList loaded = qtLibrariesLoaded();
        QVERIFY2(loaded.contains("libQt6Core"), qPrintable(loaded.join(' ')));
        QVERIFY2(!loaded.contains("libQt6Gui") && !loaded.contains("libQt6Widgets"), qPrintable(loaded.join(' ')));
    }

    void loadListProgramAndReadBack()
    {
        namespace lib = device::lib;
        QTemporaryDir folder;
        const QString file = folder.filePath("desk.cfg");

        // A configuration file as the window would save it: the layout's defaults and two lengths.
        QVERIFY(lib::openConfig("KVR5E") > 0);
        QCOMPARE(lib::setConfig("ref1_stroke_max", 4000), 0);
        QCOMPARE(lib::setConfig("ref2_stroke_min", 127), 0);
        QCOMPARE(lib::saveConfig(file, QString()), 0);
        lib::closeConfig();

        // Loaded through the library into a fresh session.
        QVERIFY(lib::openConfig("KVR5E") > 0);
        QString hexFile;
        QVERIFY(lib::loadConfig(file, hexFile) >= 0);
        config::SessionValues loaded;
        QCOMPARE(config::readSessionValues(loaded), 0);
        QVERIFY(loaded.size() > 600);

        // Every parameter with its group and its value in both units.
        const compare::CatalogDescriber mm = describer(false);
        const compare::CatalogDescriber inch = describer(true);
        QStringList listing;
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            const QString& name = loaded.names()[i];
            const QString group = mm.group(name);
            QVERIFY2(!group.isEmpty(), qPrintable(name));
            listing << name + '\t' + group + '\t' + mm.shownValue(name, loaded.valueAt(i), loaded) + '\t'
                           + inch.shownValue(name, loaded.valueAt(i), loaded);
        }
        const auto line = [&listing](const QString& name) {
            for (const QString& l : listing)
                if (l.startsWith(name + '\t'))
                    return l;
            return QString();
        };
        QCOMPARE(line("ref1_stroke_max"), QString("ref1_stroke_max\tReference setup › Max stroke length › Reference 1\t"
                                                  "400 mm\t15.75 inch"));
        QCOMPARE(line("ref2_stroke_min"), QString("ref2_stroke_min\tReference setup › Lower Limit of actuator › Reference 2\t"
                                                  "13 mm\t0.5 inch"));
        QCOMPARE(line("ref5_stroke_max").section('\t', 1, 1), QString("Reference 5"));

        // Programmed into the box and read back: the box holds the file.
        QString adapters;
        QVERIFY(lib::findAllDevices(adapters) > 0);
        QVERIFY(lib::openSpecificDevice(adapters.split('\t').first()));
        QVERIFY(lib::setUsageOfControlLink(8));
        QVERIFY(lib::programConfigRunMode(0) >= 0);
        QVERIFY(lib::activateConfig(0) >= 0);
        moxtasim::StoredConfiguration stored;
        QVERIFY(moxtasim::storedConfiguration("ZUBREX-0001", 0, stored));
        QCOMPARE(stored.type, std::string("KVR5E"));

        lib::closeConfig();
        QVERIFY(lib::openConfig("KVR5E") > 0);
        QVERIFY(lib::readConfigRunMode(0) >= 0);
        config::SessionValues readBack;
        QCOMPARE(config::readSessionValues(readBack), 0);
        QCOMPARE(config::differenceCount(loaded, readBack), 0);
        QCOMPARE(readBack.value("ref1_stroke_max"), std::optional<uint16_t>(4000));
        lib::closeConfig();
        lib::closeDevice();
    }
};

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"
