/*
 * Tests how channel codes are packed and how the window's channel page uses them. encodeChannel
 * and decodeChannel are checked against rows of worked codes, and selectionForCodes is checked for
 * how it maps four codes and a hardware mode to a preset. The window slots each build their own
 * WindowTest, so no state carries between them. They write the "Hardware" setting before start
 * when a mode matters, then click presets or pick list items and read back codes, enabled states,
 * labels, tags and layout.
 */
#include "config/access.h"
#include "config/catalog.h"
#include "form/channelcontrols.h"
#include "form/transfers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "windowtest.h"

using namespace config;
using testutil::WindowTest;

class TestChannels : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::newRow("automatic") << 0 << 65535 << 0 << 0 << 65535;
        QTest::newRow("reference 3, mode 0") << 2 << 0 << 0 << 0 << 2;
        // The same reference gives 2 in mode 0 and 5 in mode 1: in mode 1 a lone reference counts
        // down from 7, so index 2 becomes 7 - 2 = 5.
        QTest::newRow("reference 3, mode 1") << 2 << 0 << 0 << 1 << 5;
        QTest::newRow("automatic tag on an aux item") << 8 << 65535 << 1 << 0 << 0x0908;
        QTest::newRow("massage 1 with aux 2") << 12 << 0 << 1 << 0 << 0x0910;
        QTest::newRow("massage 1 with massage 2") << 12 << 0 << 5 << 1 << 0x1110;
        QTest::newRow("aux 4 with massage 1") << 11 << 0 << 4 << 0 << 0x100B;
    }
    void encode()
    {
        QFETCH(int, a);
        QFETCH(int, tag);
        QFETCH(int, b);
        QFETCH(int, mode);
        QFETCH(int, code);
        QCOMPARE(int(encodeChannel(a, tag, b, mode)), code);
    }

    void decode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("ok");
        QTest::newRow("mode 0 reference") << 2 << 0 << 2 << 0 << true;
        // Any mode other than 1 decodes as mode 0 does, so code 2 gives reference index 2 under
        // mode 2 as well.
        QTest::newRow("mode 2 counts like mode 0") << 2 << 2 << 2 << 0 << true;
        QTest::newRow("mode 1 counts down") << 7 << 1 << 0 << 0 << true;
        QTest::newRow("massage 1 + massage 2") << 0x1110 << 1 << 12 << 5 << true;
        QTest::newRow("aux 1 + aux 2") << 0x0908 << 0 << 8 << 1 << true;
        QTest::newRow("B byte 14 is invalid") << 0x0E08 << 0 << 8 << 0 << false;
        // The automatic value decodes to no channel at all and reports ok as false, with both
        // indexes left at 0.
        QTest::newRow("automatic is no code") << 65535 << 0 << 0 << 0 << false;
        QTest::newRow("A byte 13 is invalid") << 0x080D << 0 << 0 << 0 << false;
    }
    void decode()
    {
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(bool, ok);
        const DecodedChannel d = decodeChannel(uint16_t(code), mode);
        QCOMPARE(d.a, a);
        QCOMPARE(d.b, b);
        QCOMPARE(d.ok, ok);
    }

    void radioButtonFromCodes_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selection");
        // With all four codes automatic, mode decides the preset: mode 0 gives PnP, and mode 1
        // falls back to Custom.
        QTest::newRow("all automatic, mode 0") << QList<int>{65535, 65535, 65535, 65535} << 0 << int(Selection::PnP);
        QTest::newRow("all automatic, mode 1") << QList<int>{65535, 65535, 65535, 65535} << 1 << int(Selection::Custom);
        QTest::newRow("aux and automatic") << QList<int>{0x0908, 65535, 8, 8} << 0 << int(Selection::PnP);
        QTest::newRow("all aux") << QList<int>{0x0908, 8, 8, 8} << 0 << int(Selection::Custom);
        QTest::newRow("one reference with aux") << QList<int>{0, 0, 8, 0} << 0 << int(Selection::OneRef);
        // The first two codes share reference 0 and the rest are single, which is the two-parallel
        // pattern. In the last row, {1, 0, 2, 3} holds the same references as "single" but in
        // another order, so it is not a preset and gives Custom.
        QTest::newRow("2 parallel + singles") << QList<int>{0, 0, 1, 2} << 0 << int(Selection::TwoPar);
        QTest::newRow("2 + 2") << QList<int>{0, 0, 1, 1} << 0 << int(Selection::TwoPlusTwo);
        QTest::newRow("3 parallel") << QList<int>{0, 0, 0, 1} << 0 << int(Selection::ThreePar);
        QTest::newRow("single") << QList<int>{0, 1, 2, 3} << 0 << int(Selection::Single);
        QTest::newRow("anything else") << QList<int>{1, 0, 2, 3} << 0 << int(Selection::Custom);
    }
    void radioButtonFromCodes()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, mode);
        QFETCH(int, selection);
        const std::array<uint16_t, 4> c{uint16_t(codes[0]), uint16_t(codes[1]), uint16_t(codes[2]), uint16_t(codes[3])};
        QCOMPARE(int(selectionForCodes(c, mode)), selection);
    }

    void presetsStoreTheirCodes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("codes");
        // rows holds, for actuator rows 1 to 4, whether that row's cmbAct box is enabled after the
        // click.
        QTest::addColumn<QList<bool>>("rows");
        QTest::newRow("rb2par, mode 0") << 0 << "rb2par" << QList<int>{0, 0, 1, 2} << QList<bool>{true, true, true, false};
        QTest::newRow("rbSingle, mode 0") << 0 << "rbSingle" << QList<int>{0, 1, 2, 3} << QList<bool>{true, true, true, true};
        QTest::newRow("rbPnP, mode 0") << 0 << "rbPnP" << QList<int>{65535, 65535, 65535, 65535} << QList<bool>{true, false, false, false};
        QTest::newRow("rb1Ref, mode 0") << 0 << "rb1Ref" << QList<int>{0, 0, 0, 0} << QList<bool>{true, false, false, false};
    }
    void presetsStoreTheirCodes()
    {
        QFETCH(int, mode);
        QFETCH(QString, button);
        QFETCH(QList<int>, codes);
        QFETCH(QList<bool>, rows);
        WindowTest t;
        // The mode must be stored before start, since the window reads it when it starts and the
        // codes below are encoded with the same mode.
        t.writeSetting("Hardware", QByteArray::number(mode));
        auto w = t.start({"COMBINED"});
        w->control<QRadioButton>(button)->click();
        for (int r = 0; r < 4; ++r)
            QCOMPARE(w->control(QStringLiteral("cmbAct%1").arg(r + 1))->isEnabled(), rows[r]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(encodeChannel(w->control<QComboBox>(QStringLiteral("cmbChan%1").arg(i + 1)),
                                       w->control<QComboBox>(QStringLiteral("cmbChan%1B").arg(i + 1)), mode)),
                     codes[i]);
        // The first reference label takes the text of the first item of channel 1's list.
        QCOMPARE(w->control<QLabel>("lblRefRef1")->text(), w->control<QComboBox>("cmbChan1")->itemText(0));
    }

    void sameSelectionOutsideMode0CountsDown()
    {
        WindowTest t;
        t.writeSetting("Hardware", "1");
        auto w = t.start({"COMBINED"});
        w->control<QRadioButton>("rbCustom")->click();
        const int items[] = {0, 0, 1, 2};
        for (int i = 0; i < 4; ++i) {
            auto* box = w->control<QComboBox>(QStringLiteral("cmbChan%1").arg(i + 1));
            box->setCurrentIndex(items[i]);
            // setCurrentIndex alone does not emit activated in Qt, so the signal is raised by hand
            // for the window to react as it would to the user.
            emit box->activated(items[i]);
        }
        // Items 0, 0, 1 and 2 count down from 7 in mode 1, giving 7, 7, 6 and 5.
        const int expected[] = {7, 7, 6, 5};
        for (int i = 0; i < 3; ++i) // reference 3 has no fourth row in mode 1
            QCOMPARE(int(encodeChannel(w->control<QComboBox>(QStringLiteral("cmbChan%1").arg(i + 1)), nullptr, 1)), expected[i]);
    }

    void customSelectionNamesAndNumbersTheRows()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        w->control<QRadioButton>("rbCustom")->click();
        QVERIFY(!w->control("gbCustomSelection")->isHidden());
        const int items[] = {1, 1, 4, 0}; // references 2, 2, 5 and 1
        for (int i = 0; i < 4; ++i)
            w->control<QComboBox>(QStringLiteral("cmbChan%1").arg(i + 1))->setCurrentIndex(items[i]);
        // All four indexes are set first, and one activated signal then refreshes the page from
        // all of them at once.
        emit w->control<QComboBox>("cmbChan1")->activated(1);
        // The labels list the distinct references in use in ascending order, here 1, 2 and 5, and
        // any row left over shows "Unused".
        QCOMPARE(w->control<QLabel>("lblRefRef1")->text(), QString("Reference 1"));
        QCOMPARE(w->control<QLabel>("lblRefRef2")->text(), QString("Reference 2"));
        QCOMPARE(w->control<QLabel>("lblRefRef3")->text(), QString("Reference 5"));
        QCOMPARE(w->control<QLabel>("lblRefRef4")->text(), QString("Unused"));
        QCOMPARE(w->control<QLabel>("lblSetRef3")->text(), QString("Reference 5"));
        QVERIFY(!w->control("cmbAct4")->isEnabled());
        QVERIFY(!w->control("cmbStroke4")->isEnabled());
        QVERIFY(w->control("cmbStroke3")->isEnabled());
        // The whole unused row follows its actuator list: the box of every reference parameter but
        // the SLS returns (they follow their ignore boxes), and the boxes of none; not its labels.
        for (const config::Row& row : config::referenceRows())
            if (*row.control && !QByteArray(row.control).startsWith("cmbSlsRet"))
                QVERIFY2(!w->control(ui::resolvePattern(row.control, 3))->isEnabled(), row.control);
        for (const char* name : {"cmbEopUp4", "cmbEopDw4", "cbxSafetyMem4", "cbxImpDw4", "cbxImpMem4"})
            QVERIFY2(!w->control(name)->isEnabled(), name);
        QVERIFY(w->control("lblSetRef4")->isEnabled());
        // Each channel's tag is the position of its reference in that sorted list: reference 2 is
        // at 1, reference 5 at 2 and reference 1 at 0.
        const int tags[] = {1, 1, 2, 0};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w->control(QStringLiteral("cmbChan%1").arg(i + 1))->property("tag").toInt(), tags[i]);
        // A reference in use gets a bold label; reference 3 is not picked, so its label stays
        // normal.
        QVERIFY(w->control<QLabel>("lblRef5")->font().bold());
        QVERIFY(!w->control<QLabel>("lblRef3")->font().bold());

        // An aux channel shows its B port and the group grows.
        const int before = w->control("gbCustomSelection")->height();
        w->control<QComboBox>("cmbChan2")->setCurrentIndex(12);
        emit w->control<QComboBox>("cmbChan2")->activated(12);
        QVERIFY(!w->control("cmbChan2B")->isHidden());
        QVERIFY(w->control("cmbChan1B")->isHidden());
        QVERIFY(!w->control("lPortB")->isHidden());
        auto* b1 = w->control("cmbChan1B");
        // The group's height is set to the bottom of the B column, taken from cmbChan1B's y plus
        // its height, plus an 11 pixel margin.
        QCOMPARE(w->control("gbCustomSelection")->height(), b1->y() + b1->height() + 11);
        QVERIFY(w->control("gbCustomSelection")->height() > before);
        auto* actuators = w->control("gbActuatorType");
        auto* custom = w->control("gbCustomSelection");
        // The actuator type group moves to sit 8 pixels below the resized custom group.
        QCOMPARE(actuators->y(), custom->y() + custom->height() + 8);
    }

    void ignoringSlsDisablesTheReturnBox()
    {
        WindowTest t;
        auto w = t.start({"COMBINED"});
        w->control<QRadioButton>("rbSingle")->click();
        auto* ignore = w->control<QCheckBox>("cbxIgnUp2");
        // Unchecking first makes the next click always check the box, whatever state the window
        // started in.
        ignore->setChecked(false);
        ignore->click();
        QVERIFY(!w->control("cmbSlsRetUp2")->isEnabled());
        ignore->click();
        QVERIFY(w->control("cmbSlsRetUp2")->isEnabled());
        // The down-side return box follows only its own ignore box, cbxIgnDw2, and not the up-side
        // box clicked above.
        QVERIFY(w->control("cmbSlsRetDw2")->isEnabled() == !w->control<QCheckBox>("cbxIgnDw2")->isChecked());
    }
};

QTEST_MAIN(TestChannels)
#include "tst_channels.moc"
