// The factory test-mode windows: the two test control bytes kept in step with their lists and
// boxes, the tuning value box, the transceiver's PA test mode, and Send with the port open and
// closed.

#include "common/dialogs.h"
#include "common/numbers.h"
#include "panels/common/chippanel.h"
#include "rflinktest.h"
#include "tools/rflink/testfunctions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace krv;
using krv::rflink::TestFunctions;
using krv::test::LinkRig;

namespace {

// Shows the tool window through the main window, then looks it up under the same name, so one
// string has to serve both calls. Callers check the returned pointer before they use it.
TestFunctions* open(LinkRig& rig, const char* name) {
    rig.main().showToolWindow(QString::fromLatin1(name));
    return rig.window<TestFunctions>(QString::fromLatin1(name));
}

// Selects the whole box first, so the keys replace its text instead of adding to it. An empty text
// is sent as Delete, because typing no keys would leave the old text in place.
void typeData(TestFunctions* window, const QString& text) {
    window->TB_GBData->selectAll();
    if (text.isEmpty())
        QTest::keyClick(window->TB_GBData, Qt::Key_Delete);
    else
        QTest::keyClicks(window->TB_GBData, text);
}

} // namespace

class TestModesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bytesAreBuiltAndSent() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        TestFunctions* w = open(rig, "Frm_DruskTestFunctions");
        QVERIFY(w);
        // The window opens with both control bytes at 00, neither pending label shown, the low
        // gain switch chosen and the tuning value box disabled.
        QCOMPARE(w->TB_TestByte[0]->text(), QStringLiteral("00"));
        QCOMPARE(w->TB_TestByte[1]->text(), QStringLiteral("00"));
        QVERIFY(!w->LabelUpdate[0]->isVisibleTo(w) && !w->LabelUpdate[1]->isVisibleTo(w));
        QVERIFY(w->OB_GainswitchLow->isChecked());
        QVERIFY(!w->TB_GBData->isEnabled());
        QCOMPARE(w->CB_DSLC->itemText(15), QStringLiteral("No Frequency Check"));

        // Byte 0 is rebuilt on each of these three changes. So the box reads AF with no Send, and
        // the pending label shows that the byte has not been sent yet.
        w->CB_DSLC->setCurrentIndex(21);
        w->CB_ASLC->setCurrentIndex(3);
        w->CB_DisableSensitivePOR->setChecked(true);
        QCOMPARE(w->TB_TestByte[0]->text(), QStringLiteral("AF"));
        // List index 21 appears as 15, which is 21 in hexadecimal.
        QCOMPARE(w->TB_DSLC->text(), QStringLiteral("15"));
        QVERIFY(w->LabelUpdate[0]->isVisibleTo(w));

        // Byte 1 draws on the DS box, the gain switch and the tuning entry with its typed value.
        // Together they give DA, whose low six bits, 0xDA & 0x3F = 0x1A, are the typed value.
        w->CB_DS->setChecked(true);
        w->OB_GainswitchHigh->setChecked(true);
        w->CB_GBData->setCurrentIndex(1);
        typeData(w, "1A");
        QCOMPARE(w->TB_TestByte[1]->text(), QStringLiteral("DA"));

        rig.mark();
        // The count taken before the sends lets the raw comparison below see only the bytes of
        // these two sends.
        const qsizetype from = rig.board().receivedBytes().size();
        w->PB_Send[0]->click();
        w->PB_Send[1]->click();
        // Each Send puts S2 and a register prefix in front of its byte: DA before byte 0 (AF), and
        // D8 before byte 1 (DA).
        QCOMPARE(rig.linesSinceMark(), (QStringList{"S2DAAF", "S2D8DA"}));
        // Each byte goes with CR LF, where other commands end with CR alone.
        QCOMPARE(rig.board().receivedBytes().mid(from), QByteArray("S2DAAF\r\nS2D8DA\r\n"));
        // A completed send hides the pending label of each byte.
        QVERIFY(!w->LabelUpdate[0]->isVisibleTo(w) && !w->LabelUpdate[1]->isVisibleTo(w));
        // The board logs the written word with a space after the command.
        QVERIFY(rig.board().writtenWords().contains("S2 DAAF"));
    }

    // Each row gives the window, the tuning list entry, what is typed into the value box, and what
    // the box shows after Enter.
    void tuningValueBox_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The first digit may not exceed 3, so 5 is replaced by 1, the entry's number, as in the
        // emptied rows. The letter is upper-cased.
        QTest::newRow("selector held to 0..3") << "Frm_DruskTestFunctions" << 1 << "5a"
                                               << "1A";
        // A single digit is taken as the high digit, so 1 becomes 10.
        QTest::newRow("lone digit") << "Frm_DruskTestFunctions" << 1 << "1"
                                    << "10";
        QTest::newRow("selector typed") << "Frm_DruskTestFunctions" << 1 << "2A"
                                        << "2A";
        QTest::newRow("leading zero stays") << "Frm_DruskTestFunctions" << 1 << "0A"
                                            << "0A";
        QTest::newRow("emptied, entry 2") << "Frm_DruskTestFunctions" << 2 << ""
                                          << "20";
        QTest::newRow("emptied, entry 3") << "Frm_YambleTestFunctions" << 3 << ""
                                          << "30";
        // The non-hex z is dropped, and the lone 1 is then padded to 10.
        QTest::newRow("not hex") << "Frm_DruskTestFunctions" << 1 << "1z"
                                 << "10";
    }
    void tuningValueBox() {
        QFETCH(QString, form);
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        TestFunctions* w = open(rig, qPrintable(form));
        w->CB_GBData->setCurrentIndex(entry);
        typeData(w, typed);
        // Enter makes the box read its text; what the box then shows is what gets compared.
        QTest::keyClick(w->TB_GBData, Qt::Key_Return);
        QCOMPARE(w->TB_GBData->text(), shown);
        // Only the low six bits of byte 1 carry the value. The mask 0x3F drops the top two bits,
        // which other controls set, so 0xDA gives 0x1A.
        const std::optional<long long> testByte = hexValue(w->TB_TestByte[1]->text());
        QVERIFY(testByte);
        QCOMPARE(int(*testByte & 0x3F), shown.toInt(nullptr, 16));
    }

    void paTestMode() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        TestFunctions* w = open(rig, "Frm_YambleTestFunctions");
        // The PA mode list stays hidden until PA test mode is on.
        QVERIFY(!w->CB_GBDataPAMode->isVisibleTo(w));
        w->CB_GBData->setCurrentIndex(1);
        typeData(w, "1A");
        // On the transceiver form, disabling sensitive POR turns on PA test mode. Byte 0 becomes
        // 01, the tuning list jumps to a fifth entry (index 4) whose box is read-only at 20, and
        // the PA mode list appears.
        w->CB_DisableSensitivePOR->setChecked(true);
        QCOMPARE(w->TB_TestByte[0]->text(), QStringLiteral("01"));
        QCOMPARE(w->CB_GBData->currentIndex(), 4);
        QVERIFY(w->TB_GBData->isReadOnly());
        QCOMPARE(w->TB_GBData->text(), QStringLiteral("20"));
        QCOMPARE(w->TB_TestByte[1]->text(), QStringLiteral("20"));
        QVERIFY(w->CB_GBDataPAMode->isVisibleTo(w));
        // The PA mode entry goes into the low bits of byte 1: entry 6 turns 0x20 into 0x26.
        w->CB_GBDataPAMode->setCurrentIndex(6);
        QCOMPARE(w->TB_TestByte[1]->text(), QStringLiteral("26"));
        // Turning PA mode off removes the fifth entry again and restores entry 1 and the 1A typed
        // before, so the earlier choice is kept while PA mode is on.
        w->CB_DisableSensitivePOR->setChecked(false);
        QCOMPARE(w->CB_GBData->count(), 4);
        QCOMPARE(w->CB_GBData->currentIndex(), 1);
        QCOMPARE(w->TB_GBData->text(), QStringLiteral("1A"));
        QVERIFY(!w->TB_GBData->isReadOnly());
        QCOMPARE(w->TB_TestByte[1]->text(), QStringLiteral("1A"));
        QCOMPARE(w->TB_TestByte[0]->text(), QStringLiteral("00"));
        QVERIFY(!w->CB_GBDataPAMode->isVisibleTo(w));
    }

    void closedPortKeepsTheMark() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        // Showing and then hiding the panel leaves it loaded, so the status line checked below
        // exists although the panel is not on screen.
        rig.main().DruskV1_show();
        rig.main().DruskV1_hide();
        TestFunctions* w = open(rig, "Frm_DruskTestFunctions");
        w->CB_DS->setChecked(true);
        // Closing the port on the link's comm object makes the next Send fail.
        rig.main().link()->MSComm2->setPortOpen(false);
        w->PB_Send[1]->click();
        // The failure is reported twice, on the panel's status line and in exactly one message.
        // The pending label stays because the byte never left.
        QCOMPARE(rig.main().loadedForm<ChipPanel>("DruskV1")->Statusline->text(),
                 StatusLine::communicationFault());
        QCOMPARE(rig.dialogs().messages.size(), 1);
        QCOMPARE(rig.dialogs().messages.constFirst().text,
                 QStringLiteral("Commport not available, please open commport. Control words "
                                "were not updated."));
        QVERIFY(w->LabelUpdate[1]->isVisibleTo(w));
        // The transceiver window does not load a panel only to write into it.
        TestFunctions* t = open(rig, "Frm_YambleTestFunctions");
        t->PB_Send[0]->click();
        QVERIFY(!rig.main().loadedForm(QStringLiteral("YambleV3")));
    }
};

QTEST_MAIN(TestModesTest)
#include "tst_testmodes.moc"
