/*
 * Checks the device library's name lookups against fixed expectations: status codes to names, box
 * error codes to texts, and hardware IDs to designations. Each data slot feeds its rows to the
 * test slot of the same name without the _data suffix. Other slots sweep whole ranges, catching
 * entries between the sampled rows. The program runs under QTEST_GUILESS_MAIN, so no GUI
 * application is created.
 */
#include "device/boxerrors.h"
#include "device/names.h"

#include <QSet>
#include <QTest>

#include <climits>

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void statusNames_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "OK";
        QTest::newRow("-1") << -1 << "ERROR_GEN_READWRITE";
        QTest::newRow("-9 (the library's spelling)") << -9 << "ERROR_OFF_BOUNDRY";
        QTest::newRow("-28") << -28 << "ERROR_CFG_NOT_OPEN";
        QTest::newRow("-34") << -34 << "ERROR_CFG_UNDECODABLE_TEXT";
        // Rows -35/-39 and -43/-49 bound two stretches expected to have no name, each bordering
        // named codes (-34, -40, -42, -50).
        QTest::newRow("-35") << -35 << "Unknown error code";
        QTest::newRow("-39") << -39 << "Unknown error code";
        QTest::newRow("-40") << -40 << "ERROR_READ_SERIAL";
        QTest::newRow("-42") << -42 << "ERROR_OUT_OF_SERIAL";
        QTest::newRow("-43") << -43 << "Unknown error code";
        QTest::newRow("-49") << -49 << "Unknown error code";
        QTest::newRow("-50") << -50 << "ERROR_ZBX_TOO_OLD";
        QTest::newRow("-52") << -52 << "ERROR_NO_DOWNLOAD";
        QTest::newRow("-53") << -53 << "Unknown error code";
        QTest::newRow("1") << 1 << "Unknown error code";
        // The extremes travel as int and are cast back to int16_t in statusNames, so statusName
        // receives exactly INT16_MIN and INT16_MAX.
        QTest::newRow("most negative") << int(INT16_MIN) << "Unknown error code";
        QTest::newRow("most positive") << int(INT16_MAX) << "Unknown error code";
    }

    void statusNames()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QCOMPARE(device::statusName(int16_t(status)), name);
        // The second identical call must give the same text as the first, so a lookup must not
        // change what later lookups return.
        QCOMPARE(device::statusName(int16_t(status)), name);
    }

    void everyStatusFromMinus1ToMinus34HasAName()
    {
        // Runs from -1 down to -34 inclusive, 34 codes, covering the ones between the sampled
        // rows.
        for (int s = -1; s >= -34; --s)
            QVERIFY2(device::statusName(int16_t(s)).startsWith(QStringLiteral("ERROR_")), qPrintable(QString::number(s)));
    }

    void boxErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << 0 << "E00 - NO ERROR";
        QTest::newRow("bare code") << 4 << "E04";
        QTest::newRow("the boxes' spelling") << 13 << "E13 - Short curcuit";
        QTest::newRow("middle") << 71 << "E71 - Ch1A short";
        QTest::newRow("last bare") << 99 << "E99";
        QTest::newRow("first three-digit") << 100 << "E100 - Forced init. ref 1";
        QTest::newRow("last") << 107 << "E107 - Forced init. ref 8";
        // 108 is one past the last listed code (107), and -1 is below the first; both must give an
        // empty string, not a placeholder text.
        QTest::newRow("past the table") << 108 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void boxErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(device::boxErrorText(code), text);
    }

    void boxErrorTextsAreInCodeOrder()
    {
        for (int code = 0; code < device::kBoxErrorCount; ++code) {
            // Width 2 is only a minimum: code 4 gives "E04", and code 100 gives "E100".
            const QString prefix = QStringLiteral("E%1").arg(code, 2, 10, QLatin1Char('0'));
            const QString text = device::boxErrorText(code);
            // A text must be the bare prefix or the prefix plus " - " and a description, so a text
            // stored at the wrong index fails with that text shown.
            QVERIFY2(text == prefix || text.startsWith(prefix + QStringLiteral(" - ")), qPrintable(text));
        }
    }

    void hardwareDesignations()
    {
        const QList<int> ids{1,   2,   3,   4,   5,   12,  13,  22,  23,  24,  25,  32,  33,  42,  43,  44,  45,
                             50,  51,  52,  53,  60,  61,  62,  70,  80,  81,  90,  95,  96,  100, 101, 102, 103,
                             104, 110, 120, 130, 131, 132, 133, 134, 135, 136, 137, 138, 140, 145, 146};
        // Guards the literal list itself, so that the library's count is compared against these 49
        // IDs.
        QCOMPARE(ids.size(), 49);
        QCOMPARE(device::hardwareDesignationCount(), 49);

        QSet<QString> texts;
        for (int id = 0; id <= 255; ++id) {
            const QString text = device::hardwareDesignation(uint8_t(id));
            // A repeated lookup of the same ID must return the same text.
            QCOMPARE(device::hardwareDesignation(uint8_t(id)), text);
            if (!ids.contains(id)) {
                QCOMPARE(text, QStringLiteral("UNKNOWN"));
                continue;
            }
            QVERIFY(!text.isEmpty() && text != QStringLiteral("UNKNOWN"));
            // The family prefixes by which bed boxes are recognised belong to their IDs alone.
            QCOMPARE(text.startsWith(QStringLiteral("WZQ")), id == 80 || id == 81);
            QCOMPARE(text.startsWith(QStringLiteral("RQ9")), id == 90 || id == 95 || id == 96);
            // IDs 137 and 138 are left out of the set because they repeat 135 and 136, so the
            // other 47 IDs must give 47 distinct texts.
            if (id != 137 && id != 138)
                texts.insert(text);
        }
        QCOMPARE(texts.size(), 47); // every other text is its own
        QCOMPARE(device::hardwareDesignation(5), QStringLiteral("Reserved"));
        QCOMPARE(device::hardwareDesignation(135), device::hardwareDesignation(137));
        QCOMPARE(device::hardwareDesignation(136), device::hardwareDesignation(138));
        QVERIFY(device::hardwareDesignation(135) != device::hardwareDesignation(136));
    }
};

QTEST_GUILESS_MAIN(TestNames)
#include "tst_names.moc"
