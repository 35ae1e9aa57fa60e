/*
 * Tests start-up of the main window, ISMmain, through a test Rig. The checks cover the defaults it
 * sets, how it reads the KRV.ini settings file in the program folder, how it refuses a bad file
 * with one message and starts on its defaults, the board port being closed when the window closes,
 * and the data folders placed beside the program folder. Each test makes its own Rig. Any settings
 * file must be written before rig.start(), because start-up reads it. The test then checks the
 * window's fields and the dialogs the Rig recorded.
 */
#include "app/ismmain.h"
#include "common/programfolder.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace krv;
using krv::test::Rig;

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The ports given are "3" first and "2" last, and they are kept as given even though the first
    // is above the last. The mode box is filled with three items but none is chosen (index -1).
    // CommState starts at 1, with both Connect and Disconnect disabled.
    void setsTheSharedDefaults() {
        Rig rig;
        rig.writeSettings("3", "2");
        ISMmain& main = rig.start();
        QCOMPARE(main.windowTitle(), QStringLiteral("Korvanethilmorasquendaplix"));
        QCOMPARE(main.Last7OK, QStringLiteral("\n\rOK\n\r>"));
        QCOMPARE(main.Last7ERROR, QStringLiteral("RROR\n\r>"));
        QCOMPARE(main.Pref_Voltage, QStringLiteral("2.5"));
        QCOMPARE(main.Pref_DruskRevision, QStringLiteral("'F' or above"));
        QCOMPARE(main.Pref_RxLinkTimeout, 50L);
        QCOMPARE(main.TXButton->text(), QStringLiteral("HT53x"));
        QCOMPARE(main.RXButton->text(), QStringLiteral("HR65x"));
        QCOMPARE(main.TRXButton->text(), QStringLiteral("HC91x"));
        QCOMPARE(main.Commport_min, QStringLiteral("3"));
        QCOMPARE(main.Commport_max, QStringLiteral("2"));
        QVERIFY(!main.IsBijakuModeSet());
        QVERIFY(!main.mnuView->isEnabled());
        QCOMPARE(main.CB_Mode->count(), 3);
        QCOMPARE(main.CB_Mode->itemText(2), QStringLiteral("Data Mode"));
        QCOMPARE(main.CB_Mode->currentIndex(), -1);
        QVERIFY(main.Toolbar3->isHidden());
        QCOMPARE(main.CommState, 1L);
        QVERIFY(!main.ConnectButton->isEnabled());
        QVERIFY(!main.DisconnectButton->isEnabled());
    }

    // With no KRV.ini, start-up shows no message and writes the file with the defaults. That is
    // five CR LF lines: the 2.2.0 banner, first port "1", two options at 0, and last port "8".
    // Text items are quoted and numbers are bare.
    void aMissingSettingsFileIsWrittenWithTheDefaults() {
        Rig rig;
        ISMmain& main = rig.start();
        QVERIFY(rig.dialogs().messages.isEmpty());
        QFile file(ProgramFolder::file("KRV.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("\"# KRV ini file version 2.2.0\"\r\n\"1\"\r\n0\r\n0\r\n\"8\"\r\n"));
        QCOMPARE(main.CommState, 1L);
    }

    // With the 2.1.0 banner, the first port "4" and the options are taken from the file. The last
    // port "6" is not, so Commport_max stays at the default "8".
    void anOlderBannerKeepsTheDefaultLastPort() {
        Rig rig;
        QFile file(ProgramFolder::file("KRV.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"# KRV ini file version 2.1.0\"\r\n\"4\"\r\n0\r\n1\r\n\"6\"\r\n");
        file.close();
        ISMmain& main = rig.start();
        QCOMPARE(main.Commport_min, QStringLiteral("4"));
        QCOMPARE(main.Pref_CCautoLoad, 1L);
        QCOMPARE(main.Commport_max, QStringLiteral("8"));
    }

    void aBrokenSettingsFileIsReportedAndStartUpGoesOn() {
        Rig rig;
        QFile file(ProgramFolder::file("KRV.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"# KRV ini file version 2.2.0\"\r\n\"1\"\r\n#TRUE#\r\n");
        file.close();
        ISMmain& main = rig.start();
        QCOMPARE(rig.dialogs().messages.size(), 1);
        QCOMPARE(
            rig.dialogs().messages[0].text,
            QStringLiteral("Error occured:13,Type mismatch in line 3 (LoadWS)\r\nPlease save the "
                           "preferences again!"));
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        QCOMPARE(main.Commport_max, QStringLiteral("8"));
        QCOMPARE(main.CommState, 1L);
        QCOMPARE(main.CB_Mode->count(), 3);
    }

    // Items of the right kind that cannot be what they stand for: a start-up option is 0 or 1,
    // a scan port one number in the range the Preferences window accepts (the ports have their
    // own table with the settings files). The file is refused whole with its one message and the
    // program starts on its defaults.
    void aSettingsValueOutOfItsRangeIsReported_data() {
        // Each row's refusal is only the tail of the message; the test puts error 380 and "Please
        // save the preferences again!" around it.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("restore");
        QTest::addColumn<QByteArray>("configure");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("huge option")
            << QByteArray("\"1\"") << QByteArray("1E+300") << QByteArray("0") << QByteArray("\"8\"")
            << " in line 3 (LoadWS): 1E+300 is not 0 or 1";
        QTest::newRow("option 2") << QByteArray("\"1\"") << QByteArray("0") << QByteArray("2")
                                  << QByteArray("\"8\"")
                                  << " in line 4 (CCautoLoad): 2 is not 0 or 1";
        QTest::newRow("option -1")
            << QByteArray("\"1\"") << QByteArray("-1") << QByteArray("0") << QByteArray("\"8\"")
            << " in line 3 (LoadWS): -1 is not 0 or 1";
        QTest::newRow("option with a fraction")
            << QByteArray("\"1\"") << QByteArray("0.5") << QByteArray("0") << QByteArray("\"8\"")
            << " in line 3 (LoadWS): 0.5 is not 0 or 1";
        QTest::newRow("huge ports")
            << QByteArray("\"99999999999\"") << QByteArray("1") << QByteArray("0")
            << QByteArray("\"99999999999\"")
            << " in line 2 (ComNr_min): \"99999999999\" is not a port 0 to 16";
    }
    void aSettingsValueOutOfItsRangeIsReported() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, restore);
        QFETCH(QByteArray, configure);
        QFETCH(QByteArray, last);
        QFETCH(QString, refusal);
        Rig rig;
        QFile file(ProgramFolder::file("KRV.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"# KRV ini file version 2.2.0\"\r\n" + first + "\r\n" + restore + "\r\n" +
                   configure + "\r\n" + last + "\r\n");
        file.close();
        ISMmain& main = rig.start();
        QCOMPARE(rig.messageTexts(),
                 QStringList{"Error occured:380,Invalid property value" + refusal +
                             "\r\nPlease save the preferences again!"});
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        QCOMPARE(main.Commport_min, QStringLiteral("1"));
        QCOMPARE(main.Commport_max, QStringLiteral("8"));
        QCOMPARE(main.Pref_LoadWS, 0L);
        QCOMPARE(main.Pref_CCautoLoad, 0L);
        QCOMPARE(main.CommState, 1L);
    }

    // A port text holding a double quote is no text the file can hold: taken, it would make every
    // later save of the preferences fail. It is refused at start-up by its line and item.
    void aSettingsTextTheWriterCannotWriteIsRefused_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("last");
        QTest::addColumn<QString>("place");
        // An extra double quote after the port makes the item a type mismatch, error 13, rather
        // than an out-of-range value, error 380.
        QTest::newRow("first port")
            << QByteArray("\"1\"\"") << QByteArray("\"8\"") << "line 2 (ComNr_min)";
        QTest::newRow("last port")
            << QByteArray("\"1\"") << QByteArray("\"8\"\"") << "line 5 (ComNr_max)";
    }
    void aSettingsTextTheWriterCannotWriteIsRefused() {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, last);
        QFETCH(QString, place);
        Rig rig;
        QFile file(ProgramFolder::file("KRV.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"# KRV ini file version 2.2.0\"\r\n" + first + "\r\n0\r\n0\r\n" + last +
                   "\r\n");
        file.close();
        ISMmain& main = rig.start();
        QCOMPARE(rig.messageTexts(), QStringList{"Error occured:13,Type mismatch in " + place +
                                                 "\r\nPlease save the preferences again!"});
        QCOMPARE(main.Commport_min, QStringLiteral("1"));
        QCOMPARE(main.Commport_max, QStringLiteral("8"));
    }

    // The QPointer turns null once the LinkWindow is destroyed. Right after close() the port must
    // be shut, unless the window is already gone. The wait up to waitLimitMs then lets the
    // window's deletion happen after close() returns.
    void closingTheMainWindowClosesTheBoardPort() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        QPointer<LinkWindow> link = rig.main().loadedLink();
        rig.main().close();
        QVERIFY(!link || !link->MSComm2->portOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!link, krv::test::waitLimitMs());
    }

    // As an installation has them: the data folders stand beside a fresh program folder, where
    // the file dialogs open, and what an earlier run left in them stays.
    void theDataFoldersStandBesideTheProgramFolder() {
        // The temporary folder and all it holds are removed when the test ends, so no run sees
        // another's files.
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("EEPROM_Images/board.asc"));
        // The program folder does not exist yet, and the next check shows that setPath creates it.
        ProgramFolder::setPath(dir.filePath(QStringLiteral("program")));
        QVERIFY(QDir().exists(dir.filePath(QStringLiteral("program"))));
        // Each data folder must be a sibling of "program" inside the temporary folder, and must
        // already exist as a directory once setPath returns.
        for (const auto& [which, name] :
             {std::pair{ProgramFolder::Data::ProjectConfigurations, "Project_Configurations"},
              {ProgramFolder::Data::EepromImages, "EEPROM_Images"},
              {ProgramFolder::Data::Documentation, "Documentation"},
              {ProgramFolder::Data::Examples, "Examples"}}) {
            QCOMPARE(ProgramFolder::dataFolder(which), dir.filePath(QLatin1String(name)));
            QVERIFY2(QFileInfo(ProgramFolder::dataFolder(which)).isDir(), name);
        }
        QFile image(kept);
        // write returns the bytes written: the \x02 byte plus the five letters of "image", 6 in
        // all.
        QVERIFY(image.open(QIODevice::WriteOnly) && image.write("\x02image") == 6);
        image.close();
        // Setting the same path a second time must leave the file written in EEPROM_Images between
        // the two calls byte for byte as it was.
        ProgramFolder::setPath(dir.filePath(QStringLiteral("program")));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QCOMPARE(image.readAll(), QByteArray("\x02image"));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
