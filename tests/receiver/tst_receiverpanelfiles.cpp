/*
 * Drives the two receiver panels, DruskV1 with ".rc" files and Ovalt with ".rc2" files, through
 * saving and loading configuration files. Each test builds a test::Rig and gets the panel from its
 * main form. Before each ConfSave_Click or ConfLoad_Click, the test queues the file path in
 * rig.dialogs().files as the answer to the file dialog. Most tests save a panel, optionally edit
 * the bytes on disk, then load into the same panel or into a fresh rig. They compare everyWord
 * snapshots, field texts, the lines the simulated board received and the message texts the rig
 * captured. connectBoard gives a rig with an open port, while start alone leaves the port closed.
 */
#include "common/dialogs.h"
#include "common/supply.h"
#include "panels/receiver/druskv1.h"
#include "panels/receiver/ovalt.h"
#include "receiverpaneltest.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace krv;
using krv::test::everyWord;
using krv::test::leave;

class ReceiverPanelFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filesRoundTrip_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("ext");
        QTest::newRow("rc") << "DruskV1"
                            << "rc";
        QTest::newRow("rc2") << "Ovalt"
                             << "rc2";
    }
    void filesRoundTrip() {
        QFETCH(QString, form);
        QFETCH(QString, ext);
        // The rig must connect so that the load can reach the board; the assertion stops the test
        // early when it cannot.
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = qobject_cast<ReceiverPanel*>(rig.main().form(form));
        panel->NonStdCrystal->setChecked(true);
        leave(panel->Crystalfreq, "11");
        panel->Band915->setChecked(true);
        panel->BasebandBW->setCurrentIndex(3);
        panel->LNAgain->setCurrentIndex(2);
        panel->AFCres->setCurrentIndex(1);
        panel->ClkRecMode->setCurrentText("Auto");
        leave(panel->DATARATEDIV, "77");
        panel->ITLEVEL->setValue(5);
        panel->ent->setCheckState(Qt::Unchecked);
        // Snapshot of every control word after the edits; the fresh panel must reproduce it from
        // the file alone.
        const QStringList saved = everyWord(panel);
        const QString path = rig.folder() + "/a." + ext;
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QVERIFY(QFile::exists(path));

        // A second rig starts from its own defaults, so a match cannot come from state left in the
        // first panel.
        test::Rig other;
        QVERIFY(other.connectBoard());
        auto* fresh = qobject_cast<ReceiverPanel*>(other.main().form(form));
        // Clears the connect traffic, so that only the lines the load sends are compared below.
        other.board().clearReceived();
        other.dialogs().files << path;
        fresh->ConfLoad_Click();
        QCOMPARE(everyWord(fresh), saved);
        QCOMPARE(fresh->Crystalfreq->text(), QStringLiteral("11"));
        QVERIFY(!fresh->LabelUpdate->isHidden());
        // After the load, the board receives only the line "V83" and no control words.
        QCOMPARE(other.board().receivedLines(), QStringList{"V83"});
        QVERIFY(other.messageTexts().isEmpty());
    }

    void startStateFileBytes_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("rc") << "DruskV1"
                            << QStringList{"\"# KRV Receiver configuration file. Version 2.0.0\"",
                                           "1234",
                                           "#TRUE#",
                                           "#FALSE#",
                                           "\"10\"",
                                           "#FALSE#",
                                           "#TRUE#",
                                           "#FALSE#",
                                           "#FALSE#",
                                           "0",
                                           "0",
                                           "1",
                                           "\"10.0 pF\"",
                                           "1",
                                           "0",
                                           "\"435\"",
                                           "1",
                                           "\"Always\"",
                                           "\"max.\"",
                                           "\"-103 dBm\"",
                                           "\"150\"",
                                           "\"1\"",
                                           "\"150\"",
                                           "\"7\"",
                                           "0",
                                           "\"0\"",
                                           "\"Auto, keep Foffset\"",
                                           "\"+3/-4 Fs\"",
                                           "0",
                                           "1",
                                           "1",
                                           "1",
                                           "\"35\"",
                                           "0",
                                           "\"Slow\"",
                                           "\"Digital LPF\"",
                                           "1",
                                           "8",
                                           "\"Synchron pattern\"",
                                           "0",
                                           "1",
                                           "\"3.3\"",
                                           "\"'F' or above\""};
        QTest::newRow("rc2") << "Ovalt"
                             << QStringList{"\"# KRV HR658 configuration file. Version 2.2.2\"",
                                            "1234",
                                            "#TRUE#",
                                            "#FALSE#",
                                            "\"10\"",
                                            "#FALSE#",
                                            "#FALSE#",
                                            "#TRUE#",
                                            "#FALSE#",
                                            "1",
                                            "0",
                                            "1",
                                            "\"12.5 pF\"",
                                            "0",
                                            "0",
                                            "\"868.3\"",
                                            "0",
                                            "\"Clock Recovery locked\"",
                                            "\"max.\"",
                                            "\"-103 dBm\"",
                                            "\"150\"",
                                            "\"1\"",
                                            "\"0\"",
                                            "\"150\"",
                                            "\"7\"",
                                            "0",
                                            "1",
                                            "0",
                                            "\"3\"",
                                            "\"Auto, drop Foffset\"",
                                            "\"Unlimited\"",
                                            "0",
                                            "1",
                                            "1",
                                            "1",
                                            "\"19\"",
                                            "0",
                                            "\"Fast\"",
                                            "\"Digital LPF\"",
                                            "\"2\"",
                                            "0",
                                            "1",
                                            "40",
                                            "\"Synchron pattern\"",
                                            "1",
                                            "1",
                                            "\"3.3\"",
                                            "1",
                                            "0",
                                            "0",
                                            "#TRUE#",
                                            "#FALSE#",
                                            "\"60 kHz\"",
                                            "\"D4\"",
                                            "\"'A' or above\""};
    }
    // The start state written item by item in the file's order and encodings.
    void startStateFileBytes() {
        QFETCH(QString, form);
        QFETCH(QStringList, lines);
        test::Rig rig;
        rig.start();
        // Setting these two settings makes them show in the file: 1234 as the second line and
        // "3.3" as the line before the revision.
        rig.main().Pref_RxLinkTimeout = 1234;
        rig.main().Pref_Voltage = "3.3";
        auto* panel = qobject_cast<ReceiverPanel*>(rig.main().form(form));
        const QString path = rig.folder() + (form == "Ovalt" ? QStringLiteral("/start.rc2")
                                                             : QStringLiteral("/start.rc"));
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QCOMPARE(rig.messageTexts(), QStringList{});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is the items in order, each line ending in CRLF, including the last one, and
        // encoded as Latin-1.
        QCOMPARE(file.readAll(), (lines.join("\r\n") + "\r\n").toLatin1());
    }

    void otherRevisionFileKeepsItsChoices() {
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<DruskV1>("DruskV1");
        // Saving under the 'E' or below revision with non-default list choices checks that loading
        // that file sets Rev to 0 and keeps these choices instead of resetting them for the
        // revision.
        panel->Revision->setCurrentText("'E' or below");
        panel->VDI->setCurrentText("DQD and DRSSI");
        panel->FILTTYPE->setCurrentText("Analog LPF");
        const QStringList saved = everyWord(panel);
        const QString path = rig.folder() + "/e.rc";
        rig.dialogs().files << path;
        panel->ConfSave_Click();

        test::Rig other;
        other.start();
        auto* fresh = other.main().form<DruskV1>("DruskV1");
        other.dialogs().files << path;
        fresh->ConfLoad_Click();
        // Rev 0 follows from the file's 'E' or below revision, not from the fresh panel's default.
        QCOMPARE(fresh->Rev, 0L);
        QCOMPARE(fresh->VDI->currentText(), QStringLiteral("DQD and DRSSI"));
        QCOMPARE(fresh->FILTTYPE->currentText(), QStringLiteral("Analog LPF"));
        QCOMPARE(everyWord(fresh), saved);
    }

    void olderRevisionFileWithPrescalerKeepsADataRateWord_data() {
        QTest::addColumn<QString>("panelRevision");
        QTest::addColumn<bool>("panelPrescaler");
        QTest::addColumn<QByteArray>("filePrescaler");
        // In each row the file's revision is 'E' or below, and the panel's revision and prescaler
        // are set before the load, so all rows end with Rev 0 and the prescaler cleared, even the
        // row whose file prescaler is already 0.
        QTest::newRow("into 'E'") << "'E' or below" << false << QByteArray("1");
        QTest::newRow("into 'F'") << "'F' or above" << false << QByteArray("1");
        QTest::newRow("into 'F' with its prescaler") << "'F' or above" << true << QByteArray("0");
    }
    // Under the older revision the divider takes all eight bits, so a prescaler a file brings
    // along is cleared rather than spilling into the command bits.
    void olderRevisionFileWithPrescalerKeepsADataRateWord() {
        QFETCH(QString, panelRevision);
        QFETCH(bool, panelPrescaler);
        QFETCH(QByteArray, filePrescaler);
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<DruskV1>("DruskV1");
        panel->Revision->setCurrentText("'E' or below");
        const QString path = rig.folder() + "/presc.rc";
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // In the saved file the data rate divider "35" is directly followed by the prescaler 0, so
        // this pair marks the place to edit.
        QVERIFY(bytes.contains("\"35\"\r\n0\r\n"));
        // 200 is the largest divider that fits in the eight bits named above; as hex it is C8, the
        // low byte the word is expected to show.
        bytes.replace("\"35\"\r\n0\r\n", "\"200\"\r\n" + filePrescaler + "\r\n");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        panel->Revision->setCurrentText(panelRevision);
        panel->dataratepresc->setChecked(panelPrescaler);
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        QCOMPARE(panel->Rev, 0L);
        QVERIFY(!panel->dataratepresc->isChecked());
        QCOMPARE(panel->DATARATEDIV->text(), QStringLiteral("200"));
        // The low byte C8 is the divider 200 with no prescaler bit added.
        QCOMPARE(panel->Dataratew->text(), QStringLiteral("C8C8"));
    }

    void loadedDqdParameterIsClamped() {
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<Ovalt>("Ovalt");
        const QString path = rig.folder() + "/dqd.rc2";
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // The text after "Digital LPF" is the DQD parameter, "2" in the Ovalt start state, so the
        // edit changes only that value.
        QVERIFY(bytes.contains("\"Digital LPF\"\r\n\"2\"\r\n"));
        // 9 is out of range; the load is expected to clamp it to 7.
        bytes.replace("\"Digital LPF\"\r\n\"2\"\r\n", "\"Digital LPF\"\r\n\"9\"\r\n");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        QCOMPARE(panel->StatefiltNr->text(), QStringLiteral("7"));
        QCOMPARE(panel->STATEFILT->value(), 7);
        // The field, the slider and the data filter word all show the clamped 7, not the file's 9.
        QCOMPARE(panel->Datafiltw->text(), QStringLiteral("C467"));
    }

    // A file's list text need not be one of the list's entries: it loads, and leaves the list and
    // its field as they were, or gives the field the chip's list gives it ("DQD and DRSSI" the
    // field of "Always"; any other PLL bandwidth 3, "120 kHz"; any other clock recovery mode
    // "Slow"). The words are those of the file with that entry.
    void listTextsThatAreNoEntriesLoadAsTheListReadsThem_data() {
        QTest::addColumn<QString>("form");
        // 1-based line of the file that holds the list's text.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("entry"); // empty: the list stays as it was
        QTest::newRow("HR651 VDI") << "DruskV1" << 18 << "VDI" << QByteArray("Bogus") << "";
        QTest::newRow("HR651 Cxtal") << "DruskV1" << 13 << "Cxtal" << QByteArray("99 pF") << "";
        QTest::newRow("HR651 Revision")
            << "DruskV1" << 43 << "Revision" << QByteArray("'G' or above") << "";
        QTest::newRow("HR651 ClkRecMode")
            << "DruskV1" << 35 << "ClkRecMode" << QByteArray("Bogus") << "Slow";
        QTest::newRow("HR658 VDI") << "Ovalt" << 18 << "VDI" << QByteArray("Bogus") << "";
        QTest::newRow("HR658 VDI of the HR651")
            << "Ovalt" << 18 << "VDI" << QByteArray("DQD and DRSSI") << "Always";
        QTest::newRow("HR658 LNAgain") << "Ovalt" << 19 << "LNAgain" << QByteArray("-14 dB") << "";
        QTest::newRow("HR658 CB_PLLBW")
            << "Ovalt" << 53 << "CB_PLLBW" << QByteArray("Bogus") << "120 kHz";
    }
    void listTextsThatAreNoEntriesLoadAsTheListReadsThem() {
        QFETCH(QString, form);
        QFETCH(int, line);
        QFETCH(QString, list);
        QFETCH(QByteArray, text);
        QFETCH(QString, entry);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = qobject_cast<ReceiverPanel*>(rig.main().form(form));
        auto* box = panel->findChild<QComboBox*>(list);
        QVERIFY(box);
        // An entry other than the one the text stands for, so that the load shows its work.
        for (int i = box->count() - 1; i >= 0; --i)
            if (box->itemText(i) != entry && box->itemText(i) != QStringLiteral("Always")) {
                box->setCurrentIndex(i);
                break;
            }
        const QString ext = form == "Ovalt" ? "rc2" : "rc";
        const QString twin = rig.folder() + "/twin." + ext;
        rig.dialogs().files << twin;
        panel->ConfSave_Click();
        QFile file(twin);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        // Before editing, confirms that the chosen line really holds this list's quoted text.
        QCOMPARE(lines[line - 1], '"' + box->currentText().toLatin1() + "\"\r");
        const QString shown = box->currentText();
        // The lines still end in '\r' from the split, so joining on '\n' restores CRLF; every
        // other line of the file is left as saved.
        const auto writeLine = [&](const QString& path, const QByteArray& item) {
            QList<QByteArray> changed = lines;
            changed[line - 1] = '"' + item + "\"\r";
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(changed.join('\n'));
        };
        const QString odd = rig.folder() + "/odd." + ext;
        writeLine(odd, text);
        // When the odd text should read as an entry, the twin file gets that entry, so that
        // loading it is the reference for the words the odd file must give; otherwise the twin
        // keeps the shown entry.
        if (!entry.isEmpty())
            writeLine(twin, entry.toLatin1());

        // What typed is not the file's stays not: the file loads whole.
        leave(panel->DATARATEDIV, "77");
        rig.dialogs().files << odd;
        panel->ConfLoad_Click();
        QCOMPARE(rig.messageTexts(), QStringList());
        QCOMPARE(box->currentText(), entry.isEmpty() ? shown : entry);
        QVERIFY(panel->DATARATEDIV->text() != QStringLiteral("77"));
        const QStringList loaded = everyWord(panel);
        leave(panel->DATARATEDIV, "77");
        rig.dialogs().files << twin;
        panel->ConfLoad_Click();
        // The twin file must give the same words as the odd one, which shows the odd text loaded
        // as the list reads it.
        QCOMPARE(everyWord(panel), loaded);
    }

    void badFilesChangeNothing_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("message");
        // Template for a refused item: the argument is the line number, the item name, the value
        // and the reason.
        const QString refused = "Error occured:380,Invalid property value in line %1\r\nPlease try "
                                "again!";
        QTest::newRow("banner") << "DruskV1" << QByteArray("Version 2.0.0")
                                << QByteArray("Version 2.0.1")
                                << "Error occured:1226,Incorrect configuration file version\r\n"
                                   "Please try again!";
        QTest::newRow("voltage") << "DruskV1" << QByteArray("\"2.5\"") << QByteArray("\"0\"")
                                 << refused.arg("42 (Pref_Voltage): \"0\" is not above 0");
        // Removing the last line, the revision, makes the read run past the end.
        QTest::newRow("short") << "DruskV1" << QByteArray("\"'F' or above\"\r\n") << QByteArray()
                               << "Error occured:62,Input past end of file\r\nPlease try again!";
        QTest::newRow("pattern longer than its box")
            << "Ovalt" << QByteArray("\"D4\"") << QByteArray("\"D4A\"")
            << refused.arg("54 (TB_SP): \"D4A\" is longer than 2 characters");
        QTest::newRow("divider longer than its box")
            << "Ovalt" << QByteArray("\"0\"\r\n\"150\"") << QByteArray("\"12\"\r\n\"150\"")
            << refused.arg("23 (WKUPD): \"12\" is longer "
                           "than 1 characters");
    }
    void badFilesChangeNothing() {
        QFETCH(QString, form);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, message);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = qobject_cast<ReceiverPanel*>(rig.main().form(form));
        const QString path = rig.folder() + (form == "Ovalt" ? "/b.rc2" : "/b.rc");
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.contains(from));
        // Changing the crystal frequency from 10 to 11 as well means a partly applied load would
        // show 11 in Crystalfreq, which the check below rules out.
        bytes.replace("\"10\"", "\"11\"").replace(from, to);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Toggling to the non-standard crystal and back changes panel state before the snapshot,
        // so the comparison covers state set after the save and not only the saved state.
        panel->NonStdCrystal->setChecked(true);
        panel->StdCrystal->setChecked(true);
        const QStringList before = everyWord(panel);
        rig.board().clearReceived();
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        // The message is the last one captured, since other messages may come first.
        QCOMPARE(rig.messageTexts().constLast(), message);
        QCOMPARE(everyWord(panel), before);
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("10"));
        // Nothing is sent to the board and the stored voltage stays 2.5, so a refused file changes
        // neither the board nor the settings.
        QVERIFY(rig.board().receivedLines().isEmpty());
        QCOMPARE(rig.main().Pref_Voltage, QStringLiteral("2.5"));
    }

    void wrongExtensionRefused() {
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<Ovalt>("Ovalt");
        // A ".rc" file offered to Ovalt, which uses ".rc2", is refused by its extension with the
        // message below.
        rig.dialogs().files << rig.folder() + "/x.rc";
        panel->ConfLoad_Click();
        QCOMPARE(rig.messageTexts(), QStringList{"File type not supported! Please try again!"});
    }

    void closedPortLoadKeepsTheFileButRefusesTheSupply() {
        test::Rig rig;
        // start without connectBoard leaves the port closed.
        rig.start();
        auto* panel = rig.main().form<Ovalt>("Ovalt");
        leave(panel->DATARATEDIV, "77");
        const QStringList saved = everyWord(panel);
        const QString path = rig.folder() + "/closed.rc2";
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        // Typing 19 after the save shows that the load still restores the file's 77 although the
        // port is closed.
        leave(panel->DATARATEDIV, "19");
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        QCOMPARE(everyWord(panel), saved);
        QCOMPARE(rig.messageTexts(), QStringList{"Commport not available, please open commport. "
                                                 "Power control settings were not updated."});
        // The only message is that the power settings were not sent, and the status line shows the
        // communication fault.
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
    }

    void automaticLoadKeepsTheFilePowerBits() {
        QString path;
        {
            test::Rig rig;
            rig.start();
            auto* panel = rig.main().form<Ovalt>("Ovalt");
            panel->ent->setCheckState(Qt::Unchecked);
            panel->enx->setCheckState(Qt::Unchecked);
            // The file goes to the system temp folder, named with the process id so that parallel
            // runs do not share it.
            path = QDir::tempPath() + "/krv_autoload_" +
                   QString::number(QCoreApplication::applicationPid()) + ".rc2";
            rig.dialogs().files << path;
            panel->ConfSave_Click();
        }
        test::Rig rig;
        rig.start();
        // With automatic load on, opening the form asks the file dialog once and loads the answer,
        // so the path is queued before form is called.
        rig.main().Pref_CCautoLoad = 1;
        rig.dialogs().files << path;
        auto* panel = rig.main().form<Ovalt>("Ovalt");
        // The form has already loaded the file, so removing it here only cleans up the temp
        // folder.
        QFile::remove(path);
        QCOMPARE(rig.dialogs().fileRequests.size(), 1);
        QVERIFY(!panel->ent->isChecked());
        QVERIFY(!panel->enx->isChecked());
        // The file's cleared ent and enx check boxes must survive the automatic load, together
        // with the control word and the disabled WKUPM they lead to.
        QCOMPARE(panel->Ctrlw->text(), QStringLiteral("908A"));
        QVERIFY(!panel->WKUPM->isEnabled());
    }

    void loadedSupplyVoltageIsClamped_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("above") << "7"
                               << "5.4"
                               << "Maximum supply voltage is 5.4 V!";
        QTest::newRow("below") << "1.5"
                               << "2"
                               << "Minimum supply voltage is 2.0 V!";
        // A value inside the range keeps its text as written, trailing zero included, and leaves
        // the status line empty.
        QTest::newRow("inside") << "3.30"
                                << "3.30"
                                << "";
    }
    void loadedSupplyVoltageIsClamped() {
        QFETCH(QString, stored);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<DruskV1>("DruskV1");
        rig.main().Pref_Voltage = stored;
        const QString path = rig.folder() + "/v.rc";
        // The path is queued twice: once for the save and once for the load.
        rig.dialogs().files << path << path;
        panel->ConfSave_Click();
        // Resetting to 2.5 after the save means the loaded value can only come from the file.
        rig.main().Pref_Voltage = "2.5";
        rig.board().clearReceived();
        panel->ConfLoad_Click();
        QCOMPARE(rig.main().Pref_Voltage, kept);
        QCOMPARE(panel->Statusline->text(), message);
        QCOMPARE(rig.board().receivedLines(),
                 QStringList{supplyLine(kept.toDouble(), supplyk::Board2).chopped(1)});
        QVERIFY(rig.messageTexts().isEmpty());
    }

    void loadWaitsForRunningStatusRead() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<DruskV1>("DruskV1");
        const QString path = rig.folder() + "/afcoff.rc";
        panel->afcen->setChecked(false);
        // The command that switches AFC off, taken from the word box while the box is unchecked.
        const QString afcOff = "S2" + panel->AFCw->text();
        rig.main().Pref_Voltage = "3.3";
        rig.dialogs().files << path;
        panel->ConfSave_Click();
        panel->afcen->setChecked(true);
        const QString afcOn = "S2" + panel->AFCw->text();
        rig.main().Pref_Voltage = "2.5";
        // The update sends the panel's current state, AFC on and 2.5 V, so the board differs from
        // the saved file before the load.
        panel->Update_Click();

        rig.board().clearReceived();
        // Paced makes the simulated board answer step by step, so the read can be caught between
        // its steps.
        rig.board().setFault(sim::Fault::Paced, -1);
        panel->ReadStatus_Click();
        // Between the read's steps: AFC is switched off for the read and is to be switched on
        // again.
        QVERIFY(test::waitUntil([&] { return rig.main().CommState == 2; }));
        rig.dialogs().files << path;
        panel->ConfLoad_Click();
        // The read is still running right after the load is started, so the load has not waited by
        // blocking.
        QVERIFY(panel->StatusReadActive);
        const QString supply = supplyLine(3.3, supplyk::Board2).chopped(1);
        QVERIFY(test::waitUntil([&] { return rig.board().receivedLines().contains(supply); }));
        // The read's lines all come first, including the command that switches AFC on again with
        // the word from before the load, and the loaded supply line comes only after the read
        // ends.
        QCOMPARE(rig.board().receivedLines(),
                 (QStringList{afcOff, "H2", "L2", "L0", "RS", "RS", "H2", afcOn, supply}));
        // The panel still takes the file's AFC-off setting and voltage even though the read sent
        // the AFC-on word last.
        QVERIFY(!panel->afcen->isChecked());
        QCOMPARE("S2" + panel->AFCw->text(), afcOff);
        QCOMPARE(rig.main().Pref_Voltage, "3.3");
    }

    void loadedPatternByteGetsTwoDigits() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<Ovalt>("Ovalt");
        panel->TB_SP->setText("a");
        // A typed lower-case letter is shown upper-case at once.
        QCOMPARE(panel->TB_SP->text(), QStringLiteral("A"));
        const QString path = rig.folder() + "/p.rc2";
        rig.dialogs().files << path << path;
        panel->ConfSave_Click();
        panel->ConfLoad_Click();
        // After the load the one-digit pattern byte is padded to two digits, and the synchron
        // pattern word carries it in its low byte.
        QCOMPARE(panel->TB_SP->text(), QStringLiteral("0A"));
        QCOMPARE(panel->SynchPatt->text(), QStringLiteral("C10A"));
        rig.board().clearReceived();
        panel->Update_Click();
        // Waits until at least 13 lines have arrived, then expects the padded pattern word among
        // the lines the update sent.
        QVERIFY(test::waitUntil([&] { return rig.board().receivedLines().size() >= 13; }));
        QVERIFY(rig.board().receivedLines().contains("S2C10A"));
    }
};

QTEST_MAIN(ReceiverPanelFilesTest)
#include "tst_receiverpanelfiles.moc"
