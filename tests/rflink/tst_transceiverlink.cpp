// The transceiver RF link test on simulated boards sharing one air: the payload editor and the
// packet command, single and continuous sending, arming and packets received, and what leaving
// the window stops.

#include "app/updown.h"
#include "armingreplies.h"
#include "boardport.h"
#include "common/dialogs.h"
#include "common/monitorbox.h"
#include "panels/transceiver/transceiverpanel.h"
#include "readable.h"
#include "rflinktest.h"
#include "tools/rflink/transceiverrflink.h"
#include "waitlimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace krv;
using krv::rflink::Frm_YambleRfLinkTest;
using krv::test::LinkRig;

namespace {

// The menu action is enabled first, because a disabled QAction ignores trigger(). The window is
// then fetched by its object name.
Frm_YambleRfLinkTest* openLink(LinkRig& rig) {
    rig.main().mnuToolsYambleRFlink->setEnabled(true);
    rig.main().mnuToolsYambleRFlink->trigger();
    return rig.window<Frm_YambleRfLinkTest>(QStringLiteral("Frm_YambleRfLinkTest"));
}

// The HC913 panel's link window set to send "Hi" every 2 s, its repetition box confirmed by the
// up-down as the user would.
Frm_YambleRfLinkTest* openRepeatingLink(LinkRig& rig) {
    rig.main().YambleV3_show();
    Frm_YambleRfLinkTest* link = openLink(rig);
    link->setPayloadText("Hi");
    link->TB_RepetitionTime->setText("2");
    // One step up and one step down cancel out, so the box ends on 2.
    link->UD_RepetitionTime->upArrow()->click();
    link->UD_RepetitionTime->downArrow()->click();
    return link;
}

// A second board on the rig's air, driven through its own port.
struct OtherBoard {
    // The simulator's radio joins the shared air before the simulator starts, so frames pass
    // between this board and the rig's. Any failure ends the whole run through qFatal, since no
    // test can go on without the board.
    explicit OtherBoard(sim::Air& air) {
        simulator.radio().setAir(&air);
        if (!simulator.start())
            qFatal("the second board's simulator opened no terminal");
        port = std::make_unique<sim::test::BoardPort>(simulator.devicePath());
        if (!port->open())
            qFatal("%s: %s", qPrintable(simulator.devicePath()),
                   qPrintable(port->port().errorString()));
    }
    // Declared before port, so the port is destroyed before the simulator.
    sim::BoardSimulator simulator{sim::Personality::Board2};
    std::unique_ptr<sim::test::BoardPort> port;
};

// The one message expected when the board is lost while sending.
const QString lostMessage =
    QStringLiteral("Loadboard disconnected!\r\nPlease press connect again!");

void typeInto(QPlainTextEdit* box, const QString& text) {
    // Focus comes first, so the keys go in at the box's caret as a user's typing would.
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace

class TransceiverLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payloadEditorAndPacketCommand() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().show();
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        QVERIFY(link);
        QCOMPARE(link->Label1->text(), QStringLiteral("Payload (64 bytes)"));
        // Send starts disabled. The continuous box, checked at the start, decides the button's
        // text.
        QVERIFY(!link->PB_Send->isEnabled());
        QCOMPARE(link->PB_Send->text(), QStringLiteral("&Start Sending"));
        link->CB_Continous->setChecked(false);
        QCOMPARE(link->PB_Send->text(), QStringLiteral("&Send Packet"));

        link->OB_HexView->setChecked(true);
        // The hex view upper-cases letters and drops any character that is not a hex digit, so
        // aa2dG keeps AA2D.
        typeInto(link->TB_Payload, "aa2dG");
        QCOMPARE(link->TB_Payload->toPlainText(), QStringLiteral("AA2D"));
        // The new digits follow the old ones, giving nine bytes. The command is T14, then each
        // byte in hex separated by commas, then the end byte 0D from its box.
        typeInto(link->TB_Payload, "d448656c6c6f");
        rig.mark();
        link->PB_Send->click();
        QCOMPARE(rig.linesSinceMark(), QStringList{"T14,AA,2D,D4,48,65,6C,6C,6F,0D"});

        // The label counts whole digit pairs only: seven digits give three bytes, and 64 − 3 = 61.
        // Send still sends the lone digit, as the next check shows.
        link->setPayloadText("AA2DD44");
        QCOMPARE(link->Label1->text(), QStringLiteral("Payload ( 61 byte(s) )"));
        link->setPayloadText("ABC");
        link->TB_EOP_0->clear();
        rig.mark();
        link->PB_Send->click();
        // A lone last digit is a byte of its own; an empty end box sends 00.
        QCOMPARE(rig.linesSinceMark(), QStringList{"T14,AB,0C,00"});

        // The text view holds the same bytes raw, AB and 0C, not the digits.
        link->OB_AsciiView->setChecked(true);
        QCOMPARE(link->payload(), QByteArray("\xAB\x0C"));
        link->setPayloadText("Hello");
        // With the end byte off, its box is disabled and the command ends at a trailing comma with
        // no byte after it.
        link->CB_EOP->setChecked(false);
        QVERIFY(!link->TB_EOP_0->isEnabled());
        rig.mark();
        link->PB_Send->click();
        QCOMPARE(rig.linesSinceMark(), QStringList{"T14,48,65,6C,6C,6F,"});

        // Inserted bytes in the text view; a CR stays a CR through both views.
        link->setPayloadText("AB");
        // The preamble button adds byte AA behind the caret, here at the end, and the label counts
        // it: three bytes leave 61.
        link->PB_Preable->click();
        QCOMPARE(link->payload(), QByteArray("AB\xAA"));
        QCOMPARE(link->Label1->text(), QStringLiteral("Payload ( 61 byte(s) )"));
        // 41 0D 42 typed in hex becomes A, CR, B in the text view, and the hex view gives the same
        // digits back unchanged.
        link->PB_Clear_Payload->click();
        link->OB_HexView->setChecked(true);
        typeInto(link->TB_Payload, "410D42");
        link->OB_AsciiView->setChecked(true);
        QCOMPARE(link->payload(), QByteArray("A\rB"));
        link->OB_HexView->setChecked(true);
        QCOMPARE(link->TB_Payload->toPlainText(), QStringLiteral("410D42"));
    }

    // The text view leaves the caret where the user types; a paste over the length limit keeps
    // what fits, where it was pasted.
    void payloadTypingAndPasting() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->CB_Continous->setChecked(false);
        link->CB_EOP->setChecked(false);
        typeInto(link->TB_Payload, "Hello");
        // The caret moves between He and llo, so the typed keys go there and not at the end.
        QTextCursor caret = link->TB_Payload->textCursor();
        caret.setPosition(2);
        link->TB_Payload->setTextCursor(caret);
        QTest::keyClicks(link->TB_Payload, "XY");
        QCOMPARE(link->TB_Payload->toPlainText(), QStringLiteral("HeXYllo"));
        rig.mark();
        link->PB_Send->click();
        // The sent bytes follow the edited text, where 58 and 59 are X and Y.
        QCOMPARE(rig.linesSinceMark(), QStringList{"T14,48,65,58,59,6C,6C,6F,"});

        // 62 characters pasted after "He" in "Hello": 59 fit the 64-character limit.
        link->setPayloadText("Hello");
        // Five characters are already in, so 64 − 5 = 59 of the 62 fit. The caret ends behind them
        // at 2 + 59 = 61, and the label reads 0 because the limit is reached.
        caret.setPosition(2);
        link->TB_Payload->setTextCursor(caret);
        link->TB_Payload->insertPlainText(QString(62, u'Z'));
        QCOMPARE(link->TB_Payload->toPlainText(), "He" + QString(59, u'Z') + "llo");
        QCOMPARE(link->TB_Payload->textCursor().position(), 61);
        QCOMPARE(link->Label1->text(), QStringLiteral("Payload ( 0 byte(s) )"));

        // 130 digits pasted into an empty hexadecimal payload: 128 of them.
        link->PB_Clear_Payload->click();
        link->OB_HexView->setChecked(true);
        QString digits;
        // The digits cycle from 0 to F. 128 of them make 64 bytes, the same limit counted in digit
        // pairs.
        for (int i = 0; i < 130; ++i)
            digits += QStringLiteral("0123456789ABCDEF").at(i % 16);
        link->TB_Payload->insertPlainText(digits);
        QCOMPARE(link->TB_Payload->toPlainText(), digits.left(128));
        QCOMPARE(link->payload().size(), 64);
        QCOMPARE(link->Label1->text(), QStringLiteral("Payload ( 0 byte(s) )"));
    }

    // After an insert the caret stands behind the inserted bytes, in the payload, and the user
    // types on there, in either view.
    void typingGoesOnBehindAnInsert_data() {
        // Each row gives the view, the insert button's name, the key typed after the insert, and
        // the payload then expected.
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("preamble, text view") << false << "PB_Preable"
                                             << "X"
                                             << QByteArray("ABC\xAA"
                                                           "X");
        // In hex view ABC is three digits. The preamble's AA follows them and E comes after,
        // giving ABCAAE, read in pairs as AB CA AE.
        QTest::newRow("preamble, hexadecimal view") << true << "PB_Preable"
                                                    << "E" << QByteArray("\xAB\xCA\xAE");
        QTest::newRow("pattern, text view") << false << "PB_SynchPatt"
                                            << "X"
                                            << QByteArray("ABC\x2D\xD4"
                                                          "X");
        // In the same way ABC, the pattern's 2DD4 and E give ABC2DD4E, read in pairs as AB C2 DD
        // 4E.
        QTest::newRow("pattern, hexadecimal view") << true << "PB_SynchPatt"
                                                   << "E" << QByteArray("\xAB\xC2\xDD\x4E");
    }
    void typingGoesOnBehindAnInsert() {
        QFETCH(bool, hex);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QByteArray, payload);
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().show();
        // Focus can only be checked in an active window, so the test waits for the window first.
        QVERIFY(QTest::qWaitForWindowActive(&rig.main(), krv::test::waitLimitMs()));
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->OB_HexView->setChecked(hex);
        typeInto(link->TB_Payload, "ABC");
        // A real mouse click can move focus to the button, unlike click(). Focus and caret must be
        // back in the payload for the typing below.
        QTest::mouseClick(link->findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), link->TB_Payload);
        QCOMPARE(link->TB_Payload->textCursor().position(),
                 int(link->TB_Payload->toPlainText().size()));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(link->payload(), payload);
    }

    // The board goes between two packets: its loss is the one message, and sending stops.
    void aBoardLostWhileSendingGivesOneMessage() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        Frm_YambleRfLinkTest* link = openRepeatingLink(rig);
        link->PB_Send->click();
        // The real timer is stopped, so each tick below is called by hand and the number of ticks
        // is exact.
        link->Timer_CntMode->stop();
        rig.board().vanish();
        // The main window registers the loss before any tick tries to send.
        QTRY_COMPARE_WITH_TIMEOUT(rig.main().CommStatus->text(), QStringLiteral("No comm."),
                                  krv::test::waitLimitMs());
        // Six ticks, enough for two packets in the continuous sending test, give only one message
        // and end sending.
        for (int tick = 0; tick < 6; ++tick)
            link->Timer_CntMode_Timer();
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        QVERIFY(!link->sending());
    }

    // The window has its larger tab's design size on both tabs: a tab switch neither moves nor
    // resizes it, and each tab's content fits it.
    void sizeStaysOnEveryTab() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        // A main window of screen size leaves room for the link window's full design size.
        rig.main().resize(1920, 1080);
        rig.main().show();
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        QMdiSubWindow* frame = rig.main().frameOf(link);
        const QRect placed = frame->geometry();
        // The frame's height is the design height converted from twips.
        QCOMPARE(frame->height(), twipsToPixels(Frm_YambleRfLinkTest::heightTwips));
        // The order 1, 0, 1 checks the switch in both directions from the starting tab.
        for (const int tab : {1, 0, 1}) {
            link->TabStrip1->setCurrentIndex(tab);
            // Events are processed so that any layout or resize caused by the switch has happened
            // before the geometry is compared.
            QCoreApplication::processEvents();
            QCOMPARE(frame->geometry(), placed);
            QVERIFY2(frame->minimumSizeHint().height() <= frame->height(),
                     qPrintable(QString::number(frame->minimumSizeHint().height())));
            test::checkReadable(link, QStringLiteral("Frm_YambleRfLinkTest_%1").arg(tab));
        }
    }

    void continuousSendingTicksAndStops() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        Frm_YambleRfLinkTest* link = openRepeatingLink(rig);
        rig.mark();
        link->PB_Send->click();
        // While sending, the button reads Stop Sending, and the tab strip and the payload are
        // locked.
        QCOMPARE(link->PB_Send->text(), QStringLiteral("&Stop Sending"));
        QVERIFY(!link->TabStrip1->isEnabled());
        QVERIFY(!link->TB_Payload->isEnabled());
        // Six ticks driven by hand give two packets. Each is Hi as 48 69 followed by the end byte
        // 0D.
        for (int tick = 0; tick < 6; ++tick)
            link->Timer_CntMode_Timer();
        QCOMPARE(rig.linesSinceMark(), (QStringList{"T14,48,69,0D", "T14,48,69,0D"}));
        QVERIFY(link->Lbl_Sent->isVisibleTo(link));
        rig.mark();
        // Stopping sends T0 and unlocks the tabs.
        link->PB_Send->click();
        QCOMPARE(rig.linesSinceMark(), QStringList{"T0"});
        QCOMPARE(link->PB_Send->text(), QStringLiteral("&Start Sending"));
        QVERIFY(link->TabStrip1->isEnabled());

        // A packet due while the port is closed stops sending with one message.
        link->PB_Send->click();
        // The port closes after sending has started again, so the first packet that falls due
        // finds it closed.
        rig.main().link()->MSComm2->setPortOpen(false);
        const qsizetype before = rig.dialogs().messages.size();
        for (int tick = 0; tick < 6; ++tick)
            link->Timer_CntMode_Timer();
        // There is one message, not one per tick, and sending has stopped.
        QCOMPARE(rig.dialogs().messages.size(), before + 1);
        QCOMPARE(rig.dialogs().messages.constLast().text,
                 QStringLiteral("Commport not available, please open commport!"));
        QVERIFY(!link->sending());
    }

    void aTickNeverEntersTheOneThatWaits() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        Frm_YambleRfLinkTest* link = openRepeatingLink(rig);
        link->PB_Send->click();
        // The real timer is stopped, and two ticks run before the mark, so the ticks counted after
        // the mark are exact.
        link->Timer_CntMode->stop();
        link->Timer_CntMode_Timer();
        link->Timer_CntMode_Timer();
        rig.mark();
        // Ticks due while the packet waits for its slow reply; enough of them to send another.
        rig.board().setFault(sim::Fault::Paced, 1);
        // A queued call runs only from an event loop. If the tick below turns events while it
        // waits for the reply, these three ticks land inside it, and the single expected line
        // shows that none of them sent a packet.
        QMetaObject::invokeMethod(
            link,
            [link] {
                for (int tick = 0; tick < 3; ++tick)
                    link->Timer_CntMode_Timer();
            },
            Qt::QueuedConnection);
        link->Timer_CntMode_Timer();
        QCOMPARE(rig.linesSinceMark(), QStringList{"T14,48,69,0D"});
    }

    void enterInThePayloadOnlyEditsIt() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        rig.mark();
        typeInto(link->TB_Payload, "A");
        // Return in the payload box adds a line feed to the payload. It neither arms reception nor
        // sends a line.
        QTest::keyClick(link->TB_Payload, Qt::Key_Return);
        QVERIFY(!link->receiving());
        QCOMPARE(rig.linesSinceMark(), QStringList());
        QCOMPARE(link->payload(), QByteArray("A\n"));
    }

    // Each row gives the panel's sensitive reset box, the receive condition button, and the arming
    // lines expected.
    void armingFollowsTheOpenPanels_data() {
        QTest::addColumn<bool>("sensitiveReset");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("arming");
        // Compared with this row, a set sensitive reset box turns CA80 and CA82 into CA81 and
        // CA83. The condition picks F11, F12 or F13, while 13 and 100 stay the same.
        QTest::newRow("HC913") << false << "OB_EOPorPL"
                               << test::armingLines("CA80", "F11,13,100", "CA82");
        QTest::newRow("sensitive reset off")
            << true << "OB_EOP" << test::armingLines("CA81", "F12,13,100", "CA83");
        QTest::newRow("length only")
            << false << "OB_PL" << test::armingLines("CA80", "F13,13,100", "CA82");
    }
    void armingFollowsTheOpenPanels() {
        QFETCH(bool, sensitiveReset);
        QFETCH(QString, condition);
        QFETCH(QStringList, arming);
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        // The panel is loaded and its box set before the link window opens, and the arming lines
        // follow that box.
        rig.main().loadedForm<TransceiverPanel>("YambleV3")->SensResEn->setChecked(sensitiveReset);
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(1);
        link->findChild<QRadioButton*>(condition)->setChecked(true);
        rig.mark();
        // Arming sets TRxLinkOn, changes the button to Disable Receive and locks the tabs.
        link->PB_Enable->click();
        QCOMPARE(rig.linesSinceMark(), arming);
        QVERIFY(rig.main().TRxLinkOn);
        QCOMPARE(link->PB_Enable->text(), QStringLiteral("&Disable Receive"));
        QVERIFY(!link->TabStrip1->isEnabled());
        rig.mark();
        // Disabling sends F0 and then the first arming word again.
        link->PB_Enable->click();
        QCOMPARE(rig.linesSinceMark(), (QStringList{"F0", arming.first()}));
        QVERIFY(!rig.main().TRxLinkOn);
    }

    void lengthBoxIsClampedWhenArming() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(1);
        link->TB_PL->setText("200");
        // Enter arms at once, without the box's leave rule.
        rig.mark();
        QTest::keyClick(link->TB_PL, Qt::Key_Return);
        // A length of 200 is over 128, so the box is set to 128 and the arming line carries 128.
        QCOMPARE(link->TB_PL->text(), QStringLiteral("128"));
        QVERIFY(rig.linesSinceMark().contains("F11,13,128"));
    }

    // An arrow beside a digit box holding a fraction refuses it in the words of the box's own
    // reading (Enter) and steps nothing: the box goes back to its value, and the next arrow steps
    // from there.
    void anArrowRefusesAFractionAsTheBoxDoes_data() {
        // Each row gives the tab, the box and its arrows by name, the value the box goes back to,
        // and the value one up-step gives.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("arrowsName");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("repetition time") << 0 << "TB_RepetitionTime"
                                         << "UD_RepetitionTime"
                                         << "0"
                                         << "1";
        QTest::newRow("packet length") << 1 << "TB_PL"
                                       << "UD_PL"
                                       << "100"
                                       << "101";
    }
    void anArrowRefusesAFractionAsTheBoxDoes() {
        QFETCH(int, tab);
        QFETCH(QString, boxName);
        QFETCH(QString, arrowsName);
        QFETCH(QString, value);
        QFETCH(QString, stepped);
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(tab);
        auto* box = link->findChild<QLineEdit*>(boxName);
        auto* arrows = link->findChild<UpDown*>(arrowsName);
        QVERIFY(box && arrows);
        const auto typeFraction = [box] {
            // Selecting all first lets 12.5 replace the box's value.
            box->selectAll();
            test::typeText(box, QStringLiteral("12.5"));
        };
        typeFraction();
        QCOMPARE(box->text(), QStringLiteral("12.5"));
        QTest::keyClick(box, Qt::Key_Return);
        // Enter gives exactly one refusal, which quotes the typed text, and the box returns to its
        // value.
        const QStringList refusal = rig.messageTexts();
        QCOMPARE(refusal.size(), 1);
        QVERIFY2(refusal[0].contains(QStringLiteral("takes a whole number, not \"12.5\"")),
                 qPrintable(refusal[0]));
        QCOMPARE(box->text(), value);
        typeFraction();
        QCOMPARE(box->text(), QStringLiteral("12.5"));
        rig.mark();
        // The first arrow repeats the same refusal and restores the value without stepping. Only
        // the second arrow steps, from 0 to 1 or from 100 to 101, and neither sends a line to the
        // board.
        arrows->upArrow()->click();
        QCOMPARE(rig.messageTexts(), refusal + refusal);
        QCOMPARE(box->text(), value);
        arrows->upArrow()->click();
        QCOMPARE(box->text(), stepped);
        QCOMPARE(rig.messageTexts().size(), 2);
        QCOMPARE(rig.linesSinceMark(), QStringList());
    }

    void packetsFromAnotherBoard() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        // The sender board is made on the rig's air, so its frames reach the rig's board.
        OtherBoard sender(rig.air);
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(1);
        link->PB_Enable->click();
        sender.port->exchange("T14,AA,2D,D4,48,65,6C,6C,6F,0D");
        QVERIFY(test::waitUntil([&] { return link->packetCount() == 1; }));
        // The monitor shows only what follows AA 2D D4, that is Hello and CR. The hex view below
        // shows the same bytes as digits.
        QCOMPARE(link->TB_MonitoredData->bytes(), QByteArray("Hello\r"));
        link->OB_RxHexView->setChecked(true);
        QCOMPARE(link->TB_MonitoredData->toPlainText(), QStringLiteral("48656C6C6F0D"));

        // Frame after frame, each sent once the one before was counted and the board armed
        // again, with a Reset between them: every frame is counted, and the count starts again
        // from the Reset.
        link->CB_AutoClear->setChecked(true);
        // Each frame waits for the receiving radio to be armed again, so no frame meets an unarmed
        // radio and every frame must be counted. A false return comes with a warning that names
        // the frame not counted.
        const auto sendCounted = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                const qint64 before = link->packetCount();
                if (!test::waitUntil([&] { return rig.board().radio().armed(); }))
                    return false;
                sender.port->send("T14,AA,2D,D4,41,0D");
                if (!test::waitUntil([&] { return link->packetCount() == before + 1; })) {
                    qWarning() << "frame" << frame + 1 << "of" << frames << "not counted; count"
                               << link->packetCount() << "after" << before;
                    return false;
                }
            }
            return true;
        };
        QVERIFY(sendCounted(10));
        link->PB_Reset->click();
        // Reset sets the count box to zero.
        QCOMPARE(link->TB_PacketCount->text(), QStringLiteral("0"));
        QVERIFY(sendCounted(10));
        QCOMPARE(link->packetCount(), qint64(10));
        QCOMPARE(link->TB_PacketCount->text(), QStringLiteral("10"));
        // With auto clear on, the monitor holds only the last frame's byte.
        QCOMPARE(link->TB_MonitoredData->bytes(), QByteArray("A"));
        rig.mark();
        link->PB_Enable->click();
        // Disabling starts with F0, and nothing in the whole run raised a message.
        QCOMPARE(rig.linesSinceMark().value(0), QStringLiteral("F0"));
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    // The board answers the arming word with its OK and the packet's report in one write:
    // the report reaches the window all the same, and each packet is counted and armed again.
    void aReportInTheArmingReplysReadIsCounted() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(1);
        // With continuous receive on, the helper presses Enable and feeds five packets through
        // arming replies, reading the count through the lambda.
        link->CB_ContReceive->setChecked(true);
        constexpr int packets = 5;
        QVERIFY(test::receivePacketsInArmingReplies(rig.board(), rig.air,
                                                    "\xAA\x2D\xD4"
                                                    "A\r",
                                                    packets, link->PB_Enable,
                                                    [link] { return link->packetCount(); }));
        QVERIFY(link->receiving());
        // Each packet's bytes are added to the monitor, so five A CR pairs pile up.
        QCOMPARE(link->TB_MonitoredData->bytes(), QByteArray("A\r").repeated(packets));
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void lossOnTheAirIsNoError() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        // Ten percent loss with a fixed seed loses the same frames on every run.
        rig.air.setLossPercent(10);
        rig.air.setSeed(3);
        OtherBoard receiver(rig.air);
        Frm_YambleRfLinkTest* link = openLink(rig);
        // The receiving board is armed directly through its own port, not through a window.
        receiver.port->exchange("F11,13,100");
        receiver.port->exchange("S2CA86");
        link->setPayloadText("Hi");
        link->CB_Continous->setChecked(false);
        int reports = 0;
        for (int packet = 0; packet < 20; ++packet) {
            const qsizetype from = receiver.port->received().size();
            link->PB_Send->click();
            // Once the frame is on the air the other board has it, or the air lost it and the
            // board still waits.
            QVERIFY(test::waitUntil(
                [&] { return rig.board().radio().sentFrames().size() == packet + 1; }));
            // If the receiver is still armed, the air lost the frame. Otherwise the test waits for
            // the receiver's report and arms it again.
            if (receiver.simulator.radio().armed())
                continue;
            QVERIFY(receiver.port->waitForEndings(from, 1));
            ++reports;
            receiver.port->exchange("F11,13,100");
        }
        // A count between 10 and 20 shows that some frames were lost and most got through, and the
        // loss raised no message.
        QVERIFY2(reports > 10 && reports < 20, qPrintable(QString::number(reports)));
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void receivingWindowCountsWhatTheLossyAirDelivers() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().YambleV3_show();
        rig.air.setLossPercent(10);
        rig.air.setSeed(5);
        OtherBoard sender(rig.air);
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->TabStrip1->setCurrentIndex(1);
        link->PB_Enable->click();
        const sim::BoardRadio& radio = rig.board().radio();
        qint64 delivered = 0;
        for (int frame = 0; frame < 20; ++frame) {
            // Each frame waits for the re-arming, so only the air can lose it.
            QVERIFY(test::waitUntil([&] { return radio.armed() && radio.fifoWord() == 0xCA82; }));
            sender.port->exchange("T14,AA,2D,D4,41,0D");
            // If the radio is still armed after the exchange, the frame was lost. A delivered
            // frame must raise the count by one.
            if (radio.armed())
                continue;
            ++delivered;
            QVERIFY(test::waitUntil([&] { return link->packetCount() == delivered; }));
        }
        QVERIFY2(delivered > 10 && delivered < 20, qPrintable(QString::number(delivered)));
        // The count box matches what was delivered, and reception is still on.
        QCOMPARE(link->TB_PacketCount->text(), QString::number(delivered));
        QVERIFY(link->receiving());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void leavingTheWindowStopsReceptionAndSending() {
        LinkRig rig;
        QVERIFY(rig.connectBoard());
        rig.main().show();
        rig.main().YambleV3_show();
        Frm_YambleRfLinkTest* link = openLink(rig);
        link->setPayloadText("Hi");
        link->PB_Send->click();
        QVERIFY(link->sending());
        rig.mark();
        // Activating the panel's subwindow leaves the link window, which sends T0 and stops
        // sending.
        rig.main().mdiArea()->setActiveSubWindow(
            rig.main().frameOf(rig.main().loadedForm(QStringLiteral("YambleV3"))));
        QCOMPARE(rig.linesSinceMark(), QStringList{"T0"});
        QVERIFY(!link->sending());

        rig.main().showForm(link);
        link->TabStrip1->setCurrentIndex(1);
        link->PB_Enable->click();
        rig.mark();
        // With the window shown again and armed, unloading it sends F0 and S2CA80 and clears
        // TRxLinkOn.
        rig.main().unloadForm(QStringLiteral("Frm_YambleRfLinkTest"));
        QCOMPARE(rig.linesSinceMark(), (QStringList{"F0", "S2CA80"}));
        QVERIFY(!rig.main().TRxLinkOn);
    }
};

QTEST_MAIN(TransceiverLinkTest)
#include "tst_transceiverlink.moc"
