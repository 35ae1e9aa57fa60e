// The words the board receives and the bytes a file holds for the same clicks, whatever the
// desktop's locale: run under C and again under each comma locale, with the same expectations.

#include "app/ismmain.h"
#include "openwindow.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace krv;

namespace {

void leave(QLineEdit* box, const QString& text) {
    box->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
}

// A box that takes a typed number, and how the user makes it count: Enter in it, or a button
// of its window; `after` lists the buttons that then send what the box set (Update).
struct NumberBox {
    QString window;
    QString box;
    QString prepare; // a button that makes the box editable
    QString button;  // empty: Enter in the box
    QStringList after;
    QString watch;              // a box that shows what the number became
    bool keepsNoNumber = false; // its own check reads a text without a number (the supplies)
};

// What was typed and the messages it brought, for a check that failed.
QString said(const QString& typed, const QStringList& messages) {
    return QStringLiteral("typed \"%1\": %2 messages: %3")
        .arg(typed)
        .arg(messages.size())
        .arg(messages.join(QStringLiteral(" | ")));
}

QString digitsOf(const QString& text, char16_t zero, QChar point) {
    QString typed;
    for (const QChar c : text)
        typed += c.isDigit() ? QChar(char16_t(zero + c.digitValue())) : c == u'.' ? point : c;
    return typed;
}

struct Outcome {
    QStringList lines;
    QString box;
    QString watch;
    QStringList messages;
    QString before; // the box's text before the typing
};

// The box's text selected and replaced by typing, as the user does, then made to count.
Outcome typeInto(test::Rig& rig, const NumberBox& row, const QString& text, bool after = true) {
    QWidget* form = test::open(rig.main(), row.window);
    if (!form)
        return {};
    auto* box = form->findChild<QLineEdit*>(row.box);
    if (!box)
        return {};
    if (!row.prepare.isEmpty())
        form->findChild<QAbstractButton*>(row.prepare)->click();
    rig.board().clearReceived();
    rig.dialogs().messages.clear();
    const QString before = box->text();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        test::typeText(box, text);
    if (row.button.isEmpty()) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &enter);
    } else {
        form->findChild<QAbstractButton*>(row.button)->click();
    }
    if (after) {
        for (const QString& name : row.after)
            form->findChild<QAbstractButton*>(name)->click();
    }
    auto* watch = row.watch.isEmpty() ? nullptr : form->findChild<QLineEdit*>(row.watch);
    return {rig.board().receivedLines(), box->text(), watch ? watch->text() : QString(),
            rig.messageTexts(), before};
}

// The boxes as a table; `withDigitFilters` adds the boxes that keep only digits as they are typed
// into, which have nothing left to refuse.
void addNumberBoxes(bool withDigitFilters) {
    QTest::addColumn<NumberBox>("row");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("caption");
    const QStringList update{QStringLiteral("Update")};
    QTest::newRow("panel frequency")
        << NumberBox{"YambleV3", "FreqCenter", {}, {}, update, "Freqw"} << "434.5"
        << "Center frequency (fo)";
    QTest::newRow("panel crystal")
        << NumberBox{"YambleV3", "Crystalfreq", "NonStdCrystal", {}, update, "Freqw"} << "10.25"
        << "Crystal frequency";
    QTest::newRow("panel supply") << NumberBox{"YambleV3", "PowerSupply", {}, {}, {}, {}, true}
                                  << "3.3"
                                  << "Supply voltage";
    QTest::newRow("transmitter frequency")
        << NumberBox{"MivraV2", "FreqCenter", {}, {}, update, "Freqw"} << "434.5"
        << "Center frequency (fo)";
    QTest::newRow("transmitter wake-up")
        << NumberBox{"HT539", "WKUPM", {}, {}, update, "Wkupw"} << "10.25"
        << "M";
    QTest::newRow("receiver data-rate divider")
        << NumberBox{"DruskV1", "DATARATEDIV", {}, {}, update, "Dataratew"} << "12"
        << "R";
    QTest::newRow("panel data-rate divider")
        << NumberBox{"YambleV3", "DATARATEDIV", {}, {}, update, "Dataratew"} << "12"
        << "R";
    QTest::newRow("supply window")
        << NumberBox{"frm_PowerSupply", "Voltage", {}, "PB_Voltage", {}, {}, true} << "4.1"
        << "Tolvano Chip Voltage";
    QTest::newRow("console supply") << NumberBox{"SPI", "Voltage", {}, {}, {}, {}} << "3.7"
                                    << "Voltage";
    QTest::newRow("command editor data rate")
        << NumberBox{"Frm_CmdSequence", "TB_DataRate", {}, {}, {}, "TB_DataRateCmd"} << "4800.5"
        << "Data rate";
    QTest::newRow("RF link end of packet")
        << NumberBox{"DruskV1rflink_LB2", "EOP", {}, {}, {"EnRx", "EnRx"}, {}} << "13"
        << "EOP";
    QTest::newRow("preference") << NumberBox{"Preferences", "ComNr_max", {}, "Save", {}, {}} << "3"
                                << "To";
    QTest::newRow("test mode state")
        << NumberBox{"MivraV2test", "GearBoxData", "Manual", {}, {}, "Test0w"} << "5"
        << "Set State";
    if (withDigitFilters)
        QTest::newRow("RF link payload length")
            << NumberBox{"Frm_YambleRfLinkTest", "TB_PL", {}, {}, {}, {}} << "64" << QString();
}

} // namespace

Q_DECLARE_METATYPE(NumberBox)

class TestLocaleWords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The supply of the settings (2.5 V) at connect, after the scan's and the connect's banners.
    void connectSendsTheSupplyOfTheSettings() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QCOMPARE(rig.board().receivedLines(), (QStringList{"i", "i", "Z3", "V83", "X1"}));
    }

    void typedFrequencyGivesItsWord() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
        QVERIFY(panel);
        panel->Band868->setChecked(true);
        leave(panel->FreqCenter, QStringLiteral("868.3"));
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("868.3"));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A67C"));
        rig.board().clearReceived();
        panel->Update_Click();
        QVERIFY2(rig.board().receivedLines().contains(QStringLiteral("S2A67C")),
                 qPrintable(rig.board().receivedLines().join(u' ')));

        // Saved and read back, the file holds the point and gives the same word.
        const QString path = rig.folder() + QStringLiteral("/frequency.trc");
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("\"868.3\""), saved.constData());
        leave(panel->FreqCenter, QStringLiteral("915"));
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("868.3"));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A67C"));
        QCOMPARE(rig.messageTexts(), QStringList());
    }

    // 3.3 V typed into each kind of supply box: Enter in a panel's or the console's box, the
    // button of the supply window.
    void typedSupplyIsSent_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("line");
        QTest::newRow("panel") << "YambleV3"
                               << "PowerSupply"
                               << ""
                               << "VA1";
        QTest::newRow("supply window") << "frm_PowerSupply"
                                       << "Voltage"
                                       << "PB_Voltage"
                                       << "VA1";
        QTest::newRow("console") << "SPI"
                                 << "Voltage"
                                 << ""
                                 << "VA1";
    }
    void typedSupplyIsSent() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, line);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QWidget* form = rig.main().form(window);
        QVERIFY(form);
        auto* entry = form->findChild<QLineEdit*>(box);
        QVERIFY(entry);
        rig.board().clearReceived();
        entry->setText(QStringLiteral("3.3"));
        if (button.isEmpty())
            QTest::keyClick(entry, Qt::Key_Return);
        else
            form->findChild<QPushButton*>(button)->click();
        QCOMPARE(rig.board().receivedLines(), QStringList{line});
        QCOMPARE(entry->text(), QStringLiteral("3.3"));
    }

    // A number typed with a decimal comma, or in Arabic-Indic or Persian digits, sends what the
    // number typed with the point sends, and the box shows it with the point.
    void typedNumberInAnyScriptSendsWhatThePointSends_data() { addNumberBoxes(true); }
    void typedNumberInAnyScriptSendsWhatThePointSends() {
        QFETCH(NumberBox, row);
        QFETCH(QString, number);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        const Outcome reference = typeInto(rig, row, number);
        QCOMPARE(reference.messages, QStringList());
        QVERIFY2(!reference.box.isEmpty(), "no such window or box, or the box shows nothing");
        const QStringList typings{
            QString(number).replace(u'.', u','),
            digitsOf(number, u'\u0660', QChar(0x066B)),
            digitsOf(number, u'\u06F0', QChar(u'.')),
            digitsOf(number, u'\u06F0', QChar(0x066B)),
        };
        for (const QString& typed : typings) {
            const Outcome outcome = typeInto(rig, row, typed);
            QVERIFY2(outcome.messages.isEmpty(), qPrintable(said(typed, outcome.messages)));
            QCOMPARE(outcome.lines, reference.lines);
            QCOMPARE(outcome.box, reference.box);
            QCOMPARE(outcome.watch, reference.watch);
        }
    }

    // A text that is still not one number, or holds none at all, is refused with one message
    // naming the box; the board gets nothing and the box shows again the value it held. The
    // supply boxes' own format check reads a text without a number itself.
    void typedTextThatIsNoNumberIsRefused_data() { addNumberBoxes(false); }
    void typedTextThatIsNoNumberIsRefused() {
        QFETCH(NumberBox, row);
        QFETCH(QString, number);
        QFETCH(QString, caption);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        const Outcome held = typeInto(rig, row, QString(number).replace(u'.', u','), false);
        QCOMPARE(held.messages, QStringList());
        QStringList texts{QStringLiteral("1,234,5"), QStringLiteral("3.4,5"),
                          QString::fromUtf8("١٬٢٣٤"), QStringLiteral("1.2.3")};
        if (!row.keepsNoNumber)
            texts << QStringLiteral("abc") << QString() << QStringLiteral("-")
                  << QStringLiteral(".") << QStringLiteral(" + ");
        for (const QString& typed : texts) {
            const Outcome outcome = typeInto(rig, row, typed, false);
            QCOMPARE(outcome.lines, QStringList());
            QCOMPARE(outcome.box, outcome.before);
            QVERIFY2(outcome.messages.size() == 1, qPrintable(said(typed, outcome.messages)));
            QVERIFY2(outcome.messages[0].contains(u'"' + caption + u'"'),
                     qPrintable(outcome.messages[0]));
            QVERIFY2(outcome.messages[0].contains(typed), qPrintable(outcome.messages[0]));
        }
    }

    // Boxes read on every keystroke say nothing while a text is half typed; where their value is
    // used (Update, or leaving a box whose value is kept for later) a text that cannot be read is
    // refused with one message naming the box, nothing is sent, and the box shows its value again.
    void boxReadWhileTypingIsRefusedWhereUsed_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("use"); // the button that sends it; empty: leaving the box
        QTest::addColumn<QString>("caption");
        const int board2 = int(sim::Personality::Board2);
        QTest::newRow("data filter level") << board2 << "YambleV3"
                                           << "StatefiltNr"
                                           << "Update"
                                           << "DQD parameter";
        QTest::newRow("FIFO level") << board2 << "DruskV1"
                                    << "ITlevelNr"
                                    << "Update"
                                    << "FIFO IT level";
        QTest::newRow("transmitter FIFO level") << board2 << "HT539"
                                                << "TB_FIFOITLevel"
                                                << "Update"
                                                << "FIFO IT Level";
        QTest::newRow("board 1 read timeout") << int(sim::Personality::Board1) << "DruskV1rflink"
                                              << "RxLinkTimeout"
                                              << ""
                                              << "Read timeout";
    }
    void boxReadWhileTypingIsRefusedWhereUsed() {
        QFETCH(int, board);
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, use);
        QFETCH(QString, caption);
        test::Rig rig{sim::Personality(board)};
        QVERIFY(rig.connectBoard());
        QWidget* form = test::open(rig.main(), window);
        QVERIFY(form);
        auto* entry = form->findChild<QLineEdit*>(box);
        QVERIFY(entry);
        const QString held = entry->text();
        const long timeout = rig.main().Pref_RxLinkTimeout;
        for (const QString& typed : {QStringLiteral("abc"), QStringLiteral(",,")}) {
            rig.board().clearReceived();
            rig.dialogs().messages.clear();
            entry->selectAll();
            test::typeText(entry, typed);
            QCOMPARE(rig.messageTexts(), QStringList());
            QCOMPARE(entry->text(), typed);
            if (use.isEmpty()) {
                QFocusEvent out(QEvent::FocusOut);
                QApplication::sendEvent(entry, &out);
            } else {
                form->findChild<QAbstractButton*>(use)->click();
            }
            QCOMPARE(rig.board().receivedLines(), QStringList());
            QVERIFY2(rig.messageTexts().size() == 1, qPrintable(said(typed, rig.messageTexts())));
            QVERIFY2(rig.messageTexts()[0].contains(u'"' + caption + u'"'),
                     qPrintable(rig.messageTexts()[0]));
            QCOMPARE(entry->text(), held);
            QCOMPARE(rig.main().Pref_RxLinkTimeout, timeout);
        }
    }

    // The transceiver link test's digit boxes take a typed comma as the point rather than
    // dropping it; a fraction is refused by name, as typed, when the box is used, and nothing is
    // sent. The typing stays as typed until it is taken.
    void digitBoxRefusesAFraction_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kept");
        QTest::newRow("receive length") << "TB_PL"
                                        << "PB_Enable"
                                        << "PL"
                                        << "100";
        QTest::newRow("receive end byte") << "TB_EOP_1"
                                          << "PB_Enable"
                                          << "EOP"
                                          << "13";
        QTest::newRow("send end byte") << "TB_EOP_0"
                                       << "PB_Send"
                                       << "EOP character"
                                       << "13";
    }
    void digitBoxRefusesAFraction() {
        QFETCH(QString, box);
        QFETCH(QString, use);
        QFETCH(QString, caption);
        QFETCH(QString, kept);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QWidget* form = test::open(rig.main(), QStringLiteral("Frm_YambleRfLinkTest"));
        QVERIFY(form);
        if (box == u"TB_EOP_0") {
            form->findChild<QAbstractButton*>(QStringLiteral("CB_EOP"))->setChecked(true);
            // One packet at a click, sent while the click runs.
            form->findChild<QAbstractButton*>(QStringLiteral("CB_Continous"))->setChecked(false);
            form->findChild<QPlainTextEdit*>(QStringLiteral("TB_Payload"))
                ->setPlainText(QStringLiteral("AB"));
        } else {
            form->findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
        }
        auto* entry = form->findChild<QLineEdit*>(box);
        QVERIFY(entry);
        for (const QString& typed :
             {QStringLiteral("10,25"), QString::fromUtf8("١٠٫٢٥"), QString::fromUtf8("۱۰,۲۵")}) {
            rig.board().clearReceived();
            rig.dialogs().messages.clear();
            entry->selectAll();
            test::typeText(entry, typed);
            QCOMPARE(entry->text(), typed);
            form->findChild<QAbstractButton*>(use)->click();
            QCOMPARE(rig.board().receivedLines(), QStringList());
            QVERIFY2(rig.messageTexts().size() == 1, qPrintable(said(typed, rig.messageTexts())));
            QVERIFY2(rig.messageTexts()[0].contains(u'"' + caption + u'"'),
                     qPrintable(rig.messageTexts()[0]));
            QVERIFY(rig.messageTexts()[0].contains(u'"' + typed + u'"'));
            QCOMPARE(entry->text(), kept);
        }
        // A whole number typed with its point reads as that number.
        entry->selectAll();
        test::typeText(entry, QStringLiteral("12,"));
        QCOMPARE(entry->text(), QStringLiteral("12,"));
        rig.dialogs().messages.clear();
        form->findChild<QAbstractButton*>(use)->click();
        QCOMPARE(rig.messageTexts(), QStringList());
        QCOMPARE(entry->text(), QStringLiteral("12"));
        QVERIFY(!rig.board().receivedLines().isEmpty());
    }
};

QTEST_MAIN(TestLocaleWords)
#include "test_localewords.moc"
