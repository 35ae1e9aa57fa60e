/*
 * Tests the transceiver configuration file reader and writer on their own, with no panel and no
 * QApplication (QTEST_APPLESS_MAIN). sample() fills a ConfigValues for a chip. writeConfig and
 * readConfig pick the file type from that chip. replaceLine swaps one line of the written bytes.
 * The layout test checks chosen lines of the written bytes, and the round trip reads them back and
 * writes them again. The refusal rows edit one or two lines and check the error number and the
 * exact message that readConfig throws.
 */
#include "common/error.h"
#include "panels/transceiver/trxconfigfile.h"

#include <QTest>

using namespace krv;
using namespace krv::trx;

namespace {

// The items the sample sets; every other item is written at its start value.
ConfigValues sample(Chip chip) {
    ConfigValues c;
    c.flags["StdCrystal"] = false;
    c.flags["NonStdCrystal"] = true;
    c.texts["Crystalfreq"] = "11";
    c.flags["Band868"] = true;
    c.numbers["EnTXLatch"] = 1;
    c.texts["Cxtal"] = "16.0 pF";
    c.numbers["chb_er"] = 1;
    c.numbers["chb_ex"] = 1;
    c.numbers["chb_dc"] = 2;
    c.texts["FreqCenter"] = "868.3";
    c.flags["Pin8IsVDI"] = true;
    c.texts["VDI"] = "Slow";
    c.texts["LNAgain"] = "-6 dB";
    c.texts["DRSSI"] = "-97 dBm";
    c.numbers["BasebandBW"] = 5;
    c.texts["ModPol"] = "fo - df";
    c.numbers["ModFreq"] = 15;
    c.texts["OutputPower"] = "-21 dB";
    c.texts["WKUPM"] = "100";
    c.texts["WKUPR"] = "13";
    c.numbers["enlowdc"] = 1;
    c.texts["DUTY"] = "7";
    c.numbers["CLKout"] = -1;
    c.texts["LBD"] = "31";
    c.numbers["afcen"] = 1;
    c.texts["AFCauto"] = "Manual";
    c.texts["AFCres"] = "Unlimited";
    c.texts["DATARATEDIV"] = "12";
    c.texts["ClkRecMode"] = "Auto";
    c.texts["FILTTYPE"] = "Analog LPF";
    c.numbers["DFILTbit5"] = 1;
    c.numbers["STATEFILT"] = 7;
    c.numbers["ffillen"] = 1;
    c.texts["FIFOstrt"] = "Always";
    c.numbers["ITLEVEL"] = 15;
    c.texts["Pref_Voltage"] = "3.3";
    // Only the HC916 file carries these items. Its file has 58 lines against the HC913's 52, and
    // the sample sets four of the six extra items; the rest are written at their start values.
    if (chip == Chip::HC916) {
        c.numbers["CB_LPX"] = 1;
        c.texts["CB_RFT"] = "3.3 MHz";
        c.texts["CB_PLLBW"] = "Max. 86.2 kbps";
        c.texts["TB_SP"] = "0A";
    }
    return c;
}

// The chip alone decides the layout, so the same ConfigValues can be written for either chip.
QByteArray writeConfig(const ConfigValues& values, Chip chip) {
    return writeConfigItems(fileType(chip), values);
}

ConfigValues readConfig(const QByteArray& bytes, Chip chip) {
    return readConfigFile(fileType(chip), bytes);
}

// `line` counts from 1. Splitting on '\n' leaves each line's '\r' and an empty last piece after
// the final CRLF, so the new text gets its '\r' back and the join restores the file's ending.
// Example: replaceLine(good, 2, "\"x\"") puts "\"x\"\r" where StdCrystal's "#FALSE#\r" stood.
QByteArray replaceLine(QByteArray bytes, int line, const QByteArray& text) {
    QList<QByteArray> lines = bytes.split('\n');
    lines[line - 1] = text + '\r';
    return lines.join('\n');
}

} // namespace

class TrxConfigFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hc913Layout();
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void patternByteLongerThanItsBox();
    void aBoxItemIsReadAsTypedIntoTheBox_data();
    void aBoxItemIsReadAsTypedIntoTheBox();
};

void TrxConfigFile::hc913Layout() {
    const QByteArray bytes = writeConfig(sample(Chip::HC913), Chip::HC913);
    const QList<QByteArray> lines = bytes.split('\n');
    // The bytes end in CRLF, so the split gives one piece more than there are lines: 53 pieces, 52
    // items.
    QCOMPARE(lines.size() - 1, 52);
    QCOMPARE(lines.at(0), "\"# KRV Transceiver configuration file. Version 2.0.0\"\r");
    QCOMPARE(lines.at(1), "#FALSE#\r");
    QCOMPARE(lines.at(3), "\"11\"\r");
    // A greyed check box is written as the number 2, not as a boolean.
    QCOMPARE(lines.at(18), "2\r");       // chb_dc greyed
    QCOMPARE(lines.at(25), "5\r");       // BasebandBW by index
    QCOMPARE(lines.at(29), "\"100\"\r"); // WKUPM follows OutputPower on the HC913
    QCOMPARE(lines.at(33), "-1\r");      // CLKout without a selection
    QCOMPARE(lines.at(51), "\"3.3\"\r"); // supply voltage last
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> hc916 = writeConfig(sample(Chip::HC916), Chip::HC916).split('\n');
    QCOMPARE(hc916.size() - 1, 58);
    QCOMPARE(hc916.at(0), "\"# KRV HC916 Transceiver configuration file. Version 2.0.0\"\r");
    QCOMPARE(hc916.at(32), "\"3.3 MHz\"\r");
    QCOMPARE(hc916.at(56), "\"0A\"\r");
}

void TrxConfigFile::roundTrip_data() {
    QTest::addColumn<int>("chip");
    QTest::newRow("HC913") << int(Chip::HC913);
    QTest::newRow("HC916") << int(Chip::HC916);
}

void TrxConfigFile::roundTrip() {
    QFETCH(int, chip);
    const Chip c = Chip(chip);
    const QByteArray bytes = writeConfig(sample(c), c);
    const ConfigValues back = readConfig(bytes, c);
    // Writing what was read must give the same bytes, so no item is lost or changed on its way
    // through ConfigValues.
    QCOMPARE(writeConfig(back, c), bytes);
    QCOMPARE(back.text("Crystalfreq"), "11");
    QCOMPARE(back.number("chb_dc"), 2LL);
    QCOMPARE(back.number("CLKout"), -1LL);
    QCOMPARE(back.text("Pref_Voltage"), "3.3");
    // LF-only line ends read the same.
    QByteArray lf = bytes;
    lf.replace("\r\n", "\n");
    QCOMPARE(writeConfig(readConfig(lf, c), c), bytes);
}

void TrxConfigFile::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    // Every row is read as an HC913 file by refused(); most rows edit this good file one line at a
    // time.
    const QByteArray good = writeConfig(sample(Chip::HC913), Chip::HC913);
    // A whole HC916 file fails at its first line, the banner, before any item is checked.
    QTest::newRow("other banner") << writeConfig(sample(Chip::HC916), Chip::HC916) << 1226
                                  << "Incorrect configuration file version";
    QTest::newRow("banner case") << replaceLine(
                                        good, 1,
                                        "\"# krv Transceiver configuration file. Version 2.0.0\"")
                                 << 1226 << "Incorrect configuration file version";
    // A file that ends before its last item, an empty one included, gives error 62.
    QTest::newRow("empty") << QByteArray() << 62 << "Input past end of file";
    // Cut just before the VDI item's text, so the reader runs out halfway through the items.
    QTest::newRow("ends early") << good.left(good.indexOf("\"Slow\"")) << 62
                                << "Input past end of file";
    // The voltage is the last item, so this cut leaves every other item whole.
    QTest::newRow("no voltage") << good.left(good.lastIndexOf("\"3.3\"")) << 62
                                << "Input past end of file";
    // A boolean item must be #TRUE# or #FALSE#. A quoted text is a type mismatch (13), and the
    // message names the line and the item but no value.
    QTest::newRow("boolean is text")
        << replaceLine(good, 2, "\"x\"") << 13 << "Type mismatch in line 2 (StdCrystal)";
    QTest::newRow("check box is text")
        << replaceLine(good, 9, "\"1\"") << 13 << "Type mismatch in line 9 (EnTXLatch)";
    // A check box item is a whole number from 0 to 2, where 2 is grey. A whole number outside that
    // range is error 380 with the range in the message, while a fraction is a type mismatch.
    QTest::newRow("check box 3") << replaceLine(good, 9, "3") << 380
                                 << "Invalid property value in line 9 (EnTXLatch): 3 is not 0 to 2";
    QTest::newRow("check box 0.5")
        << replaceLine(good, 9, "0.5") << 13 << "Type mismatch in line 9 (EnTXLatch)";
    // A list's index runs from -1, no selection, to its last entry.
    QTest::newRow("index 6") << replaceLine(good, 26, "6") << 380
                             << "Invalid property value in line 26 (BasebandBW): 6 is not -1 to 5";
    QTest::newRow("index -2") << replaceLine(good, 28, "-2") << 380
                              << "Invalid property value in line 28 (ModFreq): -2 is not -1 to 15";
    QTest::newRow("DQD 8") << replaceLine(good, 47, "8") << 380
                           << "Invalid property value in line 47 (STATEFILT): 8 is not 0 to 7";
    QTest::newRow("IT level 16")
        << replaceLine(good, 51, "16") << 380
        << "Invalid property value in line 51 (ITLEVEL): 16 is not 0 to 15";
    // Every value out of its range, in one message.
    QTest::newRow("every range in one message")
        << replaceLine(replaceLine(good, 9, "3"), 51, "16") << 380
        << "Invalid property value in line 9 (EnTXLatch): 3 is not 0 to 2; line 51 (ITLEVEL): 16 "
           "is not 0 to 15";
    // A box refuses a text without a number when it is typed, and so does its item.
    QTest::newRow("empty box") << replaceLine(good, 35, "\"\"") << 13
                               << "Type mismatch in line 35 (LBD): \"\" is not one number";
    // A text item written bare, without quotes, is a type mismatch.
    QTest::newRow("text is number")
        << replaceLine(good, 4, "11") << 13 << "Type mismatch in line 4 (Crystalfreq)";
    QTest::newRow("voltage text") << replaceLine(good, 52, "\"abc\"") << 13
                                  << "Type mismatch in line 52 (Pref_Voltage): \"abc\" is not "
                                     "one number";
    QTest::newRow("voltage empty")
        << replaceLine(good, 52, "\"\"") << 13
        << "Type mismatch in line 52 (Pref_Voltage): \"\" is not one number";
    QTest::newRow("voltage comma")
        << replaceLine(good, 52, "\"2,5\"") << 13
        << "Type mismatch in line 52 (Pref_Voltage): \"2,5\" is not one number";
    // A box's number is its whole text: one read up to a blank would load another value.
    QTest::newRow("frequency and more digits")
        << replaceLine(good, 20, "\"434 5\"") << 13
        << "Type mismatch in line 20 (FreqCenter): \"434 5\" is not one number";
    // Every bad box is named in one message, each part joined by "; ".
    QTest::newRow("every such box in one message")
        << replaceLine(replaceLine(good, 20, "\"434.5.1\""), 35, "\"1,500\"") << 13
        << "Type mismatch in line 20 (FreqCenter): \"434.5.1\" is not one number; line 35 "
           "(LBD): \"1,500\" is not one number";
    // The voltage must be a number above zero. A zero or a negative voltage is error 380, not 13.
    QTest::newRow("voltage zero")
        << replaceLine(good, 52, "\"0\"") << 380
        << "Invalid property value in line 52 (Pref_Voltage): \"0\" is not above 0";
    QTest::newRow("voltage negative")
        << replaceLine(good, 52, "\"-3\"") << 380
        << "Invalid property value in line 52 (Pref_Voltage): \"-3\" is not above 0";
}

void TrxConfigFile::refused() {
    QFETCH(QByteArray, bytes);
    // readConfig must throw; a read that returns fails the row.
    try {
        readConfig(bytes, Chip::HC913);
        QFAIL("the file was accepted");
    } catch (const krv::Error& e) {
        QTEST(e.number, "number");
        QTEST(e.description, "description");
    }
}

void TrxConfigFile::patternByteLongerThanItsBox() {
    const QByteArray good = writeConfig(sample(Chip::HC916), Chip::HC916);
    try {
        readConfig(replaceLine(good, 57, "\"D4A\""), Chip::HC916);
        QFAIL("the file was accepted");
    } catch (const krv::Error& e) {
        QCOMPARE(e.number, 380);
    }
    QCOMPARE(readConfig(replaceLine(good, 57, "\"A\""), Chip::HC916).text("TB_SP"), "A");
}

QTEST_APPLESS_MAIN(TrxConfigFile)
#include "tst_trxconfigfile.moc"

// What the box takes typed, its item takes from the file, in the program's form.
void TrxConfigFile::aBoxItemIsReadAsTypedIntoTheBox_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("read");
    QTest::newRow("letters after the number") << QByteArray("\"1A\"") << "1A";
    QTest::newRow("a unit letter") << QByteArray("\"10k\"") << "10k";
    // A decimal comma comes back as a point; the other rows come back unchanged.
    QTest::newRow("decimal comma") << QByteArray("\"2,5\"") << "2.5";
    QTest::newRow("as written") << QByteArray("\"12\"") << "12";
}

void TrxConfigFile::aBoxItemIsReadAsTypedIntoTheBox() {
    QFETCH(QByteArray, item);
    const QByteArray good = writeConfig(sample(Chip::HC913), Chip::HC913);
    QTEST(readConfig(replaceLine(good, 35, item), Chip::HC913).text("LBD"), "read");
}
