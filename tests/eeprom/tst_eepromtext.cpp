/*
 * Exercises the EEPROM tool's text handling with Qt Test: building the seven-slot event image and
 * its log, splitting and formatting hex digits, encoding transmit, push-button and data-rate
 * commands, reading and writing ASCII-hex image files, the programmer's page commands, read-back
 * layout and compare reports, and Intel HEX firmware checking. Each data-driven check pairs a
 * _data method, which adds named rows, with a method of the same name that QFETCHes one row per
 * run. Refused input arrives as a thrown Error, and the tests compare its number and description.
 * The shared captions and allChecked arrays feed every generate call.
 */
#include "common/boundedfile.h"
#include "common/error.h"
#include "common/textlines.h"
#include "heappeak.h"
#include "tools/eeprom/ascfile.h"
#include "tools/eeprom/commandselection.h"
#include "tools/eeprom/eventimage.h"
#include "tools/eeprom/firmwaretext.h"
#include "tools/eeprom/intelhex.h"
#include "tools/eeprom/programmertext.h"

#include <QTest>

using namespace krv;

namespace {

// Names for the seven event routines; generate puts them in its log messages, as in "( E0 )" or "(
// E5 )".
const std::array<QString, 7> captions = {"E0", "E1", "E2", "E3", "E4", "E5", "E6"};
// Every routine checked, so that no routine takes the unchecked path unless a test clears one
// entry.
const std::array<bool, 7> allChecked = {true, true, true, true, true, true, true};

// Drops each log line's colour and keeps its text, so log checks can compare plain strings and use
// contains.
QStringList texts(const QList<eventimage::LogLine>& log) {
    QStringList lines;
    for (const auto& line : log)
        lines.append(line.text);
    return lines;
}

} // namespace

// Slots are run by QTest in the order they are declared; each *_data slot supplies the rows for
// the slot that follows it.
class EepromTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void generateEmptyRoutinesGivesSleepSlots();
    void generateWarnsAndPads();
    void generateRefusesWhatWouldCorruptTheImage_data();
    void generateRefusesWhatWouldCorruptTheImage();
    void formatEEPROMText();
    void splitTakesEveryPartialSlotUpToSeven_data();
    void splitTakesEveryPartialSlotUpToSeven();
    void cutAfterLastTransmit_data();
    void cutAfterLastTransmit();
    void fillCount();
    void dataTransmitCommand_data();
    void dataTransmitCommand();
    void pn9Sequence();
    void pushButtonByte();
    void dataRateCommand_data();
    void dataRateCommand();
    void ascRead_data();
    void ascRead();
    void ascReadFailures_data();
    void ascReadFailures();
    void ascRefusesWhatIsNoImageText_data();
    void ascRefusesWhatIsNoImageText();
    void ascRefusesRecordsAndAWrongChecksum_data();
    void ascRefusesRecordsAndAWrongChecksum();
    void programmerStatusByte_data();
    void programmerStatusByte();
    void ascFullImageRoundTrip();
    void ascRefusesMoreLinesThanTheWorksheetShows();
    void pageCommand();
    void readBackLayout();
    void compareIgnoresCaseAndReportsMissingBytes();
    void compareNamesTheFirstSixteenDifferences();
    void imageProblems();
    void typedImageTextIsReadWholeOrRefusedByLine_data();
    void typedImageTextIsReadWholeOrRefusedByLine();
    void loaderText();
    void intelHexFiles_data();
    void intelHexFiles();
    void firmwareIsReadInMemoryOfItsOwnSize();
};

// With no routines, each of the seven 256-digit slots gets "C400" and 252 zeros, 7 × 256 = 1792
// digits. The log opens with a header and a blank line, then gives two lines per routine at
// indices 2 to 15 (7 × 2 = 14), so the no-function heading falls at index 16.
void EepromTextTest::generateEmptyRoutinesGivesSleepSlots() {
    const auto g = eventimage::generate({}, allChecked, captions);
    QVERIFY(!g.refused);
    QCOMPARE(g.image.size(), 1792);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(g.image.mid(i * 256, 256), "C400" + QByteArray(252, '0'));
    const QStringList lines = texts(g.log);
    QCOMPARE(lines.first(), "EEPROM Code Generation started.");
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[2], "Sleep Command appended to Event code. ( E0 )");
    QCOMPARE(lines[3], "Event code was found correct. ( E0 )");
    QCOMPARE(g.log[3].colour, eventimage::LogColour::Green);
    QCOMPARE(lines[16], "The following Event Routines ( 7 ) have no function:");
    QCOMPARE(lines[17], "    E0");
    QCOMPARE(lines.mid(lines.size() - 2),
             QStringList({"EEPROM Code Generation finished.", "Total warnings: 0"}));
}

// Slot 0 is already full and stays as it is. Slot 2 holds C400 only as a transmit payload and is
// neither extended nor warned about. Slot 3's odd "C40" is completed to "C400". Unchecked slot 4
// stays all zeros and is not flagged as having no function. Three warnings are counted in all, and
// the closing line turns red.
void EepromTextTest::generateWarnsAndPads() {
    eventimage::Routines routines;
    routines[0] = QByteArray(256, 'A'); // full slot, no sleep command
    routines[1] = "C6024869C400";       // sleep inside the routine
    routines[2] = "C602C400";           // only inside a payload: counts as correct
    routines[3] = "C40";                // odd length completes its last byte
    std::array<bool, 7> checks = allChecked;
    checks[4] = false; // stays empty: a warning, no function flag
    const auto g = eventimage::generate(routines, checks, captions);
    QVERIFY(!g.refused);
    QCOMPARE(g.image.left(256), QByteArray(256, 'A'));
    QCOMPARE(g.image.mid(512, 12), "C602C4000000");
    QCOMPARE(g.image.mid(768, 4), "C400");
    // Slot 4 starts at 4 × 256 = 1024 and, being unchecked, receives no sleep command, only zero
    // padding.
    QCOMPARE(g.image.mid(1024, 256), QByteArray(256, '0'));
    QVERIFY(!g.noFunction[4]);
    QVERIFY(g.noFunction[3]);
    const QStringList lines = texts(g.log);
    QVERIFY(lines.contains("WARNING: Missing Sleep Command. ( E0 )"));
    QVERIFY(lines.contains("Event code was found correct. ( E2 )"));
    QVERIFY(lines.contains("WARNING: Missing Sleep Command. ( E4 )"));
    QCOMPARE(lines.mid(lines.size() - 2),
             QStringList({"Total warnings: 3", "THE EEPROM CODE MIGHT BE INCORRECT."}));
    QCOMPARE(g.log.last().colour, eventimage::LogColour::Red);
}

// Either row makes generate refuse the whole image: 257 digits is one more than a 256-digit slot
// holds, and a blank or a letter past F is not hexadecimal.
void EepromTextTest::generateRefusesWhatWouldCorruptTheImage_data() {
    QTest::addColumn<QByteArray>("routine");
    QTest::newRow("257 digits") << QByteArray(257, 'C');
    QTest::newRow("not hex") << QByteArray("C400 XY");
}

// The bad routine is put in slot 5 so the error must name E5. A refusal leaves the image empty
// instead of partly filled.
void EepromTextTest::generateRefusesWhatWouldCorruptTheImage() {
    QFETCH(QByteArray, routine);
    eventimage::Routines routines;
    routines[5] = routine;
    const auto g = eventimage::generate(routines, allChecked, captions);
    QVERIFY(g.refused);
    QVERIFY(g.image.isEmpty());
    QVERIFY(texts(g.log).contains("ERROR: Event code too long or not hexadecimal. ( E5 )"));
}

// Each byte is written as two digits and a blank, and an odd last digit stands alone, giving "AB
// CD E ". For 896 bytes at 32 per line there are 28 lines, and a full line's last blank gives way
// to its line end: 28 × (32 × 3 − 1 + 2) = 2716.
void EepromTextTest::formatEEPROMText() {
    QCOMPARE(eventimage::formatEEPROMText("ABCDE", 32), "AB CD E ");
    const QByteArray image(1792, '0');
    const QByteArray text = eventimage::formatEEPROMText(image, 32);
    QCOMPARE(text.size(), 2716);
    QCOMPARE(text.count("\r\n"), 28);
    QVERIFY(text.endsWith("00\r\n"));
}

// Digits are cut into 256-digit slots, and a partial last slot counts as a slot: 1000 = 3 × 256 +
// 232 gives 4, and 1152 = 4 × 256 + 128 gives 5. 2048 digits would make eight slots, but only
// seven are taken.
void EepromTextTest::splitTakesEveryPartialSlotUpToSeven_data() {
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("slots");
    QTest::addColumn<int>("lastLength");
    QTest::newRow("1000 digits") << 1000 << 4 << 232;
    QTest::newRow("1152 digits keeps the half slot") << 1152 << 5 << 128;
    QTest::newRow("2048 digits stop at seven") << 2048 << 7 << 256;
    QTest::newRow("empty") << 0 << 0 << 0;
}

void EepromTextTest::splitTakesEveryPartialSlotUpToSeven() {
    QFETCH(int, digits);
    QFETCH(int, slots);
    QFETCH(int, lastLength);
    const auto split = eventimage::split(QByteArray(digits, '1'));
    QCOMPARE(split.routines.size(), slots);
    if (slots > 0)
        QCOMPARE(split.routines.last().size(), lastLength);
}

// The cut keeps the last C6 transmit together with as many payload bytes as its count byte names:
// C6 03 plus 414243 drops the C400 after it. Without a complete transmit, or when the count is not
// hex, the routine comes back unchanged.
void EepromTextTest::cutAfterLastTransmit_data() {
    QTest::addColumn<QByteArray>("routine");
    QTest::addColumn<QByteArray>("cut");
    QTest::newRow("payload then sleep")
        << QByteArray("8080C603414243C400") << QByteArray("8080C603414243");
    QTest::newRow("no transmit") << QByteArray("8080C400") << QByteArray("8080C400");
    QTest::newRow("one digit after C6") << QByteArray("80C6") + "1" << QByteArray("80C61");
    QTest::newRow("not a count after C6") << QByteArray("C6ZZC400") << QByteArray("C6ZZC400");
}

void EepromTextTest::cutAfterLastTransmit() {
    QFETCH(QByteArray, routine);
    QFETCH(QByteArray, cut);
    QCOMPARE(eventimage::cutAfterLastTransmit(routine), cut);
}

// The three values agree with half of (251 − n), rounded up: 200 gives 51 / 2 → 26. Past 251 the
// result turns negative, as 300 gives −24.
void EepromTextTest::fillCount() {
    QCOMPARE(eventimage::fillCount(200), 26);
    QCOMPARE(eventimage::fillCount(251), 0);
    QCOMPARE(eventimage::fillCount(300), -24);
}

// The command is C6, then the payload's byte count as two hex digits, then the payload itself:
// "4869" is two bytes, so it becomes C602 followed by 4869. 510 digits make 255 bytes, or FF, the
// largest count; 512 digits make 256, which no longer fits and gives TooLong with an empty
// command.
void EepromTextTest::dataTransmitCommand_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("error");
    const int none = int(eventimage::TransmitError::None);
    const int bad = int(eventimage::TransmitError::OddOrNotHex);
    QTest::newRow("Hi") << QByteArray("4869") << QByteArray("C6024869") << none;
    QTest::newRow("empty") << QByteArray() << QByteArray("C600") << none;
    QTest::newRow("odd") << QByteArray("ABC") << QByteArray() << bad;
    QTest::newRow("not hex") << QByteArray("4G") << QByteArray() << bad;
    QTest::newRow("255 bytes") << QByteArray(510, 'A') << "C6FF" + QByteArray(510, 'A') << none;
    QTest::newRow("256 bytes") << QByteArray(512, 'A') << QByteArray()
                               << int(eventimage::TransmitError::TooLong);
}

void EepromTextTest::dataTransmitCommand() {
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, command);
    QFETCH(int, error);
    const auto t = eventimage::dataTransmitCommand(payload);
    QCOMPARE(t.command, command);
    QCOMPARE(int(t.error), error);
}

// 128 digits make 64 bytes. Only the ends of the sequence are checked against fixed text.
void EepromTextTest::pn9Sequence() {
    const QByteArray pn9 = eventimage::pn9Digits();
    QCOMPARE(pn9.size(), 128);
    QVERIFY(pn9.startsWith("ff83df1732094ed1e7cd"));
    QVERIFY(pn9.endsWith("ed9a1de0"));
}

// Default settings give byte 0, or CA00. Four settings together give 0xA5. The text is always CA
// followed by two upper-case digits, so 0x7 is zero-padded to CA07.
void EepromTextTest::pushButtonByte() {
    cmdsel::PushButtonSettings s;
    QCOMPARE(cmdsel::pushButtonText(cmdsel::pushButtonByte(s)), "CA00");
    s.pullupOff = true;
    s.continuous[1] = true;
    s.debounce = 1;
    s.fourthButton = true;
    QCOMPARE(cmdsel::pushButtonByte(s), 0xA5);
    QCOMPARE(cmdsel::pushButtonText(0xA5), "CAA5");
    QCOMPARE(cmdsel::pushButtonText(0x7), "CA07");
}

// The shown rates agree with xtal / (29 × (n + 1)), rounded, where n is the command's byte: 0x23 =
// 35 gives 10 MHz / 1044 ≈ 9579, and 0xFF gives 10 MHz / 7424 ≈ 1347. A rate slower than FF
// allows, an empty text or a non-number falls back to C8FF. A rate faster than n = 0 gives C800.
// At 12 MHz the slowest rate is 1616, so 1400 also gives C8FF.
void EepromTextTest::dataRateCommand_data() {
    QTest::addColumn<QString>("rate");
    QTest::addColumn<long long>("xtal");
    QTest::addColumn<QString>("command");
    QTest::addColumn<long long>("shown");
    QTest::newRow("9600") << "9600" << 10000000LL << "C823" << 9579LL;
    QTest::newRow("1348") << "1348" << 10000000LL << "C8FF" << 1347LL;
    QTest::newRow("1000") << "1000" << 10000000LL << "C8FF" << 1347LL;
    QTest::newRow("empty") << "" << 10000000LL << "C8FF" << 1347LL;
    QTest::newRow("not a number") << "fast" << 10000000LL << "C8FF" << 1347LL;
    QTest::newRow("above the chip's rate") << "700000" << 10000000LL << "C800" << 344828LL;
    QTest::newRow("slow rate, fast crystal") << "1400" << 12000000LL << "C8FF" << 1616LL;
}

// Each row checks both directions: text to command, then the command back to the rate that would
// be displayed.
void EepromTextTest::dataRateCommand() {
    QFETCH(QString, rate);
    QFETCH(long long, xtal);
    QFETCH(QString, command);
    QFETCH(long long, shown);
    QCOMPARE(cmdsel::dataRateCommand(rate, xtal), command);
    QCOMPARE(cmdsel::rateOfCommand(command, xtal), shown);
}

// The worksheet is the text between the header line and the end mark, without its last line end.
// LF-only lines, a missing ETX and an ETX closing a short line all give the same text. In
// "checksum after the end mark", FF + FF + 01 = 0x1FF, which matches $S01FF,. Lower case $s3,
// matches 01 + 02.
void EepromTextTest::ascRead_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("worksheet");
    const QByteArray header = "\x02 $A00000000,\r\n";
    QTest::newRow("standard") << header + "01 02\r\n\x03\r\n" << QByteArray("01 02");
    QTest::newRow("ETX without line end") << header + "01 02\r\n\x03" << QByteArray("01 02");
    QTest::newRow("LF lines") << QByteArray("\x02 $A00000000,\n01 02\n\x03\n")
                              << QByteArray("01 02");
    QTest::newRow("no ETX keeps the last byte") << header + "01 02\r\n" << QByteArray("01 02");
    QTest::newRow("saved empty image") << header + "\r\n\x03" << QByteArray();
    // As an ASCII-hex tool writes an image: the end mark closes a short last line, and a
    // checksum record (the bytes' sum modulo 65536) follows it.
    QTest::newRow("end mark closing the last line") << header + "01 02 03\x03\r\n"
                                                    << QByteArray("01 02 03");
    QTest::newRow("checksum after the end mark") << header + "FF FF\r\n01\x03$S01FF,\r\n"
                                                 << QByteArray("FF FF\r\n01");
    QTest::newRow("checksum on a line of its own") << header + "01 02\r\n\x03\r\n$s3,\r\n"
                                                   << QByteArray("01 02");
}

// Every row must also yield the default preamble and a loaded text that ends in CR LF.
void EepromTextTest::ascRead() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, worksheet);
    const asc::Image image = asc::read(file);
    QCOMPARE(image.worksheet, worksheet);
    QCOMPARE(image.preamble, asc::defaultPreamble());
    QVERIFY(image.loaded.endsWith("\r\n"));
}

// Only the error numbers are compared here: one for a file with no content at all, and another for
// a file whose header line is not followed by image data.
void EepromTextTest::ascReadFailures_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("number");
    QTest::newRow("empty") << QByteArray() << 1222;
    QTest::newRow("header only") << QByteArray("\x02 $A00000000,\r\n") << 5;
    QTest::newRow("no comma") << QByteArray("\x02 01 02 03\r\n") << 5;
}

void EepromTextTest::ascReadFailures() {
    QFETCH(QByteArray, file);
    QFETCH(int, number);
    try {
        asc::read(file);
        QFAIL("read succeeded");
    } catch (const Error& e) {
        QCOMPARE(e.number, number);
    }
}

void EepromTextTest::ascRefusesWhatIsNoImageText_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem"); // empty: the file is read
    const QByteArray header = "\x02 $A00000000,\r\n";
    const QString notAnImage = QStringLiteral("Not an EEPROM image file: ");
    // Builds the message for a character that is neither a hex digit nor a blank between bytes.
    const auto holds = [](int line, const QString& what) {
        return QStringLiteral("Line %1 holds %2: an image's lines hold bytes of two hexadecimal "
                              "digits each, separated by blanks.")
            .arg(line)
            .arg(what);
    };
    // Builds the message for a group of digits that cannot be cut into whole two-digit bytes.
    const auto split = [](int line, const QString& group) {
        return QStringLiteral("Line %1 holds \"%2\", whose hexadecimal digits make no whole "
                              "bytes: a byte is two digits, with no blank inside it.")
            .arg(line)
            .arg(group);
    };
    // The header needs no fixed form, lower-case digits and a TAB are accepted, and "c1d2" is read
    // as two bytes written without a blank.
    QTest::newRow("own header, lower case, TAB and several bytes without a blank")
        << QByteArray("\x02$A0000,\r\n0a bc\tc1d2 \r\nff\r\n\x03") << QString();
    QTest::newRow("no STX") << QByteArray(" $A00000000,\r\n01 02\r\n\x03")
                            << notAnImage + "it does not begin with STX (0x02).";
    // FF FE comes before STX, so the very first byte is already wrong.
    QTest::newRow("UTF-16 with its byte order mark")
        << QByteArrayLiteral("\xFF\xFE\x02\0 \0$\0,\0\r\0\n\0")
        << notAnImage + "it does not begin with STX (0x02).";
    // Without the mark, STX is found first, but the NUL after it in the header is refused.
    QTest::newRow("UTF-16 without byte order mark")
        << QByteArrayLiteral("\x02\0 \0$\0,\0\r\0\n\0000\0001\0\r\0\n\0\x03\0")
        << notAnImage + "line 1 holds the control character 0x00.";
    // The header line is saved back as it was read: it is held to holding text as well.
    QTest::newRow("NUL in the header line")
        << QByteArrayLiteral("\x02\0\0\0,\r\n00 11\r\n\x03")
        << notAnImage + "line 1 holds the control character 0x00.";
    // 0x9B lies in the C1 range, which is refused as a control character just as C0 controls are.
    QTest::newRow("C1 control in the header line")
        << QByteArray("\x02 $A0000\x9B"
                      "0000,\r\n00 11\r\n\x03")
        << notAnImage + "line 1 holds the control character 0x9B.";
    // The end mark is no fault; the byte after it is.
    QTest::newRow("SUB after the end mark")
        << header + "01 02\r\n\x03\x1A"
        << notAnImage + "line 3 holds the control character 0x1A after the end mark ETX (0x03).";
    QTest::newRow("NUL after the end mark")
        << header + QByteArrayLiteral("01 02\r\n\x03\0")
        << notAnImage + "line 3 holds the control character 0x00 after the end mark ETX (0x03).";
    // Anything but a checksum record after ETX is refused, and so is text after that record.
    QTest::newRow("text after the end mark")
        << header + "01 02\r\n\x03 03"
        << notAnImage + "more follows the end mark ETX (0x03) in line 3.";
    QTest::newRow("text after the checksum")
        << header + "01 02\r\n\x03$S0003,\r\n04"
        << notAnImage + "more follows the end mark ETX (0x03) in line 3.";
    // Every character of a data line is part of a byte or stands between bytes: one skipped
    // would move every byte after it to another address.
    QTest::newRow("C prefixes") << header + "00 01\r\n0x00 0x01 0x02\r\n\x03"
                                << holds(3, QStringLiteral("\"x\" (U+0078)"));
    QTest::newRow("commas") << header + "00,01\r\n\x03"
                            << holds(2, QStringLiteral("\",\" (U+002C)"));
    QTest::newRow("a note") << header + "01 02 (note)\r\n\x03"
                            << holds(2, QStringLiteral("\"(\" (U+0028)"));
    // E4 is shown as the Latin-1 character U+00E4, since on its own it is no valid UTF-8.
    QTest::newRow("Latin-1 text between the digits")
        << header + "01 \xE4 02\r\n\x03" << holds(2, QStringLiteral("\"\xE4\" (U+00E4)"));
    // Written in UTF-8, a full-width digit is three bytes, the last of them a C1 control in
    // single-byte text: the line is said to hold the digit.
    QTest::newRow("full-width digits in UTF-8")
        << header + "01 02\r\n\xEF\xBC\x90\xEF\xBC\x91\r\n\x03"
        << holds(3, QStringLiteral("\"\uFF10\" (U+FF10, written in UTF-8)"));
    // Control characters inside a data line are named by value, ETX included, because the end mark
    // counts only where the data ends.
    QTest::newRow("NUL") << header + QByteArrayLiteral("01 02\r\n03\0 04\r\n\x03")
                         << holds(3, QStringLiteral("the control character 0x00"));
    QTest::newRow("ETX inside") << header + "01\x03 02\r\n\x03"
                                << holds(2, QStringLiteral("the control character 0x03"));
    QTest::newRow("C1 control") << header + "01 \x85 02\r\n\x03"
                                << holds(2, QStringLiteral("the control character 0x85"));
    QTest::newRow("DEL") << header + "01 \x7F\r\n\x03"
                         << holds(2, QStringLiteral("the control character 0x7F"));
    QTest::newRow("a blank inside a byte") << header + "01 0 2 03\r\n\x03" << split(2, "0");
    QTest::newRow("a byte across a line end")
        << header + "01 020\r\n3 04\r\n\x03" << split(2, "020");
}

// When a row is read, the preamble must be the file's own leading bytes, so a header such as
// "\x02$A0000,\r\n" would be saved back unchanged.
void EepromTextTest::ascRefusesWhatIsNoImageText() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    try {
        const asc::Image image = asc::read(file);
        QVERIFY2(problem.isEmpty(), "read succeeded");
        QCOMPARE(image.preamble, file.left(image.preamble.size()));
    } catch (const Error& e) {
        QCOMPARE(e.number, errors::InvalidFileFormat);
        QCOMPARE(e.description, problem);
    }
}

// A leading $A record at address 0 is allowed once. Any other address record, or a $S checksum
// before ETX, is refused. The checksum message shows the sum 01 + 02 as four digits, 0003.
void EepromTextTest::ascRefusesRecordsAndAWrongChecksum_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    const QString address = QStringLiteral(
        "Line %1 holds the address record \"%2\": an image is written byte after byte from "
        "address 0, so it can hold no address record but a leading one at 0.");
    QTest::newRow("address record between the bytes")
        << QByteArray("\x02$A0000,\r\n01 02\r\n$A0020,\r\n03 04\r\n\x03")
        << address.arg(3).arg("$A0020,");
    QTest::newRow("header at another address")
        << QByteArray("\x02$A0100,\r\n01 02\r\n\x03") << address.arg(1).arg("$A0100,");
    QTest::newRow("a second header record")
        << QByteArray("\x02$A0000,\r\n$A0000,\r\n01\r\n\x03") << address.arg(2).arg("$A0000,");
    QTest::newRow("checksum before the end mark")
        << QByteArray("\x02$A0000,\r\n01 02\r\n$S0003,\r\n\x03")
        << "Line 3 holds the record \"$S0003,\", which is no image data.";
    QTest::newRow("checksum that does not match")
        << QByteArray("\x02$A0000,\r\n01 02\r\n\x03$S0004,\r\n")
        << "The image is damaged: its checksum record \"$S0004,\" in line 3 does not match its "
           "bytes, which sum to 0003.";
}

void EepromTextTest::ascRefusesRecordsAndAWrongChecksum() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    try {
        asc::read(file);
        QFAIL("read succeeded");
    } catch (const Error& e) {
        QCOMPARE(e.number, errors::InvalidFileFormat);
        QCOMPARE(e.description, problem);
    }
}

// The status is read only from two hex digits after "RS "; lower case is accepted. A sign, a blank
// or a single digit gives 0 instead of a value that strtol-like parsing would accept.
void EepromTextTest::programmerStatusByte_data() {
    QTest::addColumn<QString>("pair");
    QTest::addColumn<int>("value");
    QTest::newRow("two digits") << "8c" << 0x8C;
    QTest::newRow("minus") << "-1" << 0;
    QTest::newRow("plus") << "+F" << 0;
    QTest::newRow("blank") << " F" << 0;
    QTest::newRow("one digit") << "F" << 0;
}

void EepromTextTest::programmerStatusByte() {
    QFETCH(QString, pair);
    QFETCH(int, value);
    QCOMPARE(
        programmer::statusByte(QStringLiteral("\r\nRS ") + pair + QStringLiteral("\n\rOK\n\r>")),
        value);
}

// 1792 digits format to the same 2716 characters as in formatEEPROMText, and the 18 bytes beyond
// that are the preamble, a closing line end and ETX. sizeText counts two digits as a byte, so 1792
// digits give 896 byte and 3 digits give 1.5 byte.
void EepromTextTest::ascFullImageRoundTrip() {
    const QByteArray worksheet = eventimage::formatEEPROMText(QByteArray(1792, 'c'), 32);
    const QByteArray file = asc::write(asc::defaultPreamble(), worksheet);
    QCOMPARE(file.size(), 2734);
    QVERIFY(file.endsWith("cc\r\n\r\n\x03"));
    QCOMPARE(asc::read(file).worksheet, worksheet);
    QCOMPARE(asc::sizeText(asc::hexDigitCount(QString::fromLatin1(worksheet))), "896 byte");
    QCOMPARE(asc::sizeText(3), "1.5 byte");
}

// The limit counts the header and the end mark as lines, which leaves EepromImageLines − 2 data
// lines. Each "00\r\n" adds 4 characters, minus the last line end. A lone CR also ends a line, so
// one extra CR makes the file too long.
void EepromTextTest::ascRefusesMoreLinesThanTheWorksheetShows() {
    const QByteArray header = asc::defaultPreamble();
    // The header line, the data lines and the end mark.
    const qsizetype dataLines = fileBounds::EepromImageLines - 2;
    QCOMPARE(asc::read(header + QByteArray("00\r\n").repeated(dataLines) + "\x03").worksheet.size(),
             4 * dataLines - 2);
    try {
        asc::read(header + QByteArray("\r").repeated(dataLines + 1) + "\x03");
        QFAIL("more lines than the worksheet shows were taken");
    } catch (const Error& e) {
        QCOMPARE(e.number, errors::FileTooLarge);
        QCOMPARE(e.description, QStringLiteral("File longer than 4096 lines"));
    }
}

// Arguments are a byte offset and a byte count. Offset 16 gives address bytes 00,10, then four
// bytes starting at digit 32. Offset 0x3F0 gives 03,F0. Each byte is comma-separated after the
// fixed SX02 prefix.
void EepromTextTest::pageCommand() {
    const QByteArray digits = QByteArray("00112233445566778899aabbccddeeff") + "A0A1A2A3";
    QCOMPARE(programmer::pageCommand(digits, 16, 4), "SX02,00,10,A0,A1,A2,A3");
    QCOMPARE(programmer::pageCommand(digits, 0, 2), "SX02,00,00,00,11");
    QCOMPARE(programmer::pageCommand(QByteArray(2048, '0'), 0x3F0, 1), "SX02,03,F0,00");
}

// 1024 bytes at 32 per line give 32 lines joined by 31 line ends: 32 × 95 + 31 × 2 = 3102. A full
// last line ends on its digits, while a partial one such as 48 bytes keeps a blank after its last
// byte.
void EepromTextTest::readBackLayout() {
    QByteArray buffer;
    for (int i = 0; i < 1024; ++i)
        buffer += "ab";
    const QByteArray text = programmer::formatReadBack(buffer);
    QCOMPARE(text.size(), 3102);
    QCOMPARE(text.count("\r\n"), 31);
    QVERIFY(text.endsWith("ab"));
    QCOMPARE(programmer::formatReadBack(QByteArray(128, '1')).count("\r\n"), 1);
    QVERIFY(programmer::formatReadBack(QByteArray(128, '1')).endsWith("11 11"));
    QVERIFY(programmer::formatReadBack(QByteArray(96, '1')).endsWith("11 "));
    const QString reply = QStringLiteral("xx\r\n") +
                          QStringLiteral("0a 1b 2c 3d 4e 5f 60 71 82 93 a4 b5 c6 d7 e8 f9 ") +
                          QStringLiteral("\n\rOK\n\r>");
    // The byte line of the reply is freed of its blanks, so 16 bytes become 32 digits.
    QCOMPARE(programmer::sixteenBytes(reply), "0a1b2c3d4e5f60718293a4b5c6d7e8f9");
    // right(15) cuts away the leading CR LF and "RS ", so with its marker gone no status is found
    // and 0 is returned.
    QCOMPARE(programmer::statusByte(QStringLiteral("\r\nRS 03      \n\rOK\n\r>").right(15)), 0);
    // The status is shown in hex without zero padding.
    QCOMPARE(programmer::statusText(0x2), "0x2");
}

// Digits are compared case-blind. Positions count bytes from 1. A byte missing from the device is
// shown as a bare 0x, yet it still counts as a difference among the buffer's bytes.
void EepromTextTest::compareIgnoresCaseAndReportsMissingBytes() {
    QCOMPARE(programmer::compareReport("ABcd", "abCD"), QString());
    QCOMPARE(programmer::compareReport("ab01", "ab02"),
             "difference in pos.: 2\r\nbuffer: 0x01\r\ndevice: 0x02\r\n"
             "Bytes that differ: 1 of 2.");
    QCOMPARE(programmer::compareReport("abcd", "ab"),
             "difference in pos.: 2\r\nbuffer: 0xcd\r\ndevice: 0x\r\nBytes that differ: 1 of 2.");
}

// 2060 digits make 1030 bytes against 1024 read back. Only the first 16 differences get three
// lines each, so the 16th starts at index 15 × 3 = 45 and the summary makes 49 lines. The summary
// still counts all 1030 differences, including the 6 missing ones.
void EepromTextTest::compareNamesTheFirstSixteenDifferences() {
    // 1030 bytes against an erased EEPROM: every byte differs.
    const QString report = programmer::compareReport(QByteArray(2060, '0'), QByteArray(2048, 'f'));
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 16 * 3 + 1);
    QCOMPARE(lines.first(), "difference in pos.: 1");
    QCOMPARE(lines.at(45), "difference in pos.: 16");
    QCOMPARE(lines.last(), "Bytes that differ: 1030 of 1030.");
}

// An empty image is a problem. 2050 digits, or 1025 bytes, are one byte too many, and the message
// names that size. 2048 digits pass.
void EepromTextTest::imageProblems() {
    QVERIFY(programmer::imageProblem("").has_value());
    QVERIFY(programmer::imageProblem(QByteArray(2050, '0'))->contains("1025 bytes"));
    QVERIFY(!programmer::imageProblem(QByteArray(2048, '0')).has_value());
}

// Typed text is looser than a file: bytes may be written without blanks, and CR LF, a lone CR and
// a lone LF each end a line. Problems are matched on their start only, with each character named
// by one code point, so a character outside the basic plane appears as U+1D7D8 rather than as two
// halves.
void EepromTextTest::typedImageTextIsReadWholeOrRefusedByLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QString>("named"); // empty: the text is read
    QTest::newRow("as the programmer writes it")
        << "01 02\r\n0a 0B" << QByteArray("01020a0B") << QString();
    QTest::newRow("bytes without blanks, lone CR and LF lines")
        << "0102\r0304\n\t05 " << QByteArray("0102030405") << QString();
    QTest::newRow("typed full-width digits") << QStringLiteral("01\n\uFF14\uFF13") << QByteArray()
                                             << QStringLiteral("Line 2 holds \"\uFF14\" (U+FF14)");
    QTest::newRow("a character beyond the basic plane")
        << QStringLiteral("01 \U0001D7D8\U0001D7D9") << QByteArray()
        << QStringLiteral("Line 1 holds \"\U0001D7D8\" (U+1D7D8)");
    QTest::newRow("lines counted over a lone CR")
        << "01\r02\r\n0x01" << QByteArray() << QStringLiteral("Line 3 holds \"x\"");
    QTest::newRow("a digit left alone at the end")
        << "01 02 0" << QByteArray() << QStringLiteral("Line 1 holds \"0\", whose");
}

void EepromTextTest::typedImageTextIsReadWholeOrRefusedByLine() {
    QFETCH(QString, text);
    QFETCH(QByteArray, digits);
    QFETCH(QString, named);
    const programmer::ImageDigits image = programmer::imageDigits(text);
    if (named.isEmpty()) {
        QVERIFY2(!image.problem, qPrintable(image.problem.value_or(QString())));
        QCOMPARE(image.digits, digits);
    } else {
        QVERIFY(image.problem);
        QVERIFY2(image.problem->startsWith(named), qPrintable(*image.problem));
    }
}

// The first record gets an L in front of it, every line end becomes CR LF, and empty lines are
// dropped.
void EepromTextTest::loaderText() {
    // Empty lines are not sent.
    QCOMPARE(firmware::loaderText(":0300300002337A1E\r\n\r\n:020000040001F9\n:00000001FF\r\n"),
             "L:0300300002337A1E\r\n:020000040001F9\r\n:00000001FF\r\n");
    // takeRecord moves position past each record and its line end, and returns an empty array once
    // the text is used up.
    qsizetype position = 0;
    const QByteArray text = "L:1\r\n:2\r\n";
    QCOMPARE(firmware::takeRecord(text, position), "L:1\r\n");
    QCOMPARE(firmware::takeRecord(text, position), ":2\r\n");
    QCOMPARE(firmware::takeRecord(text, position), "");
    // An empty text, and one holding only line ends, are both refused as empty files.
    for (const QByteArray& empty : {QByteArray(), QByteArray("\r\n\n")}) {
        try {
            firmware::loaderText(empty);
            QFAIL("an empty file was taken");
        } catch (const Error& e) {
            QCOMPARE(e.number, errors::EmptyFile);
        }
    }
    // 03 + 30 + 02 + 33 + 7A = 0xE2, so the checksum must be 0x100 − 0xE2 = 1E; 1F is refused with
    // the per-line message behind a fixed first line.
    try {
        firmware::loaderText(":0300300002337A1F\r\n:00000001FF\r\n");
        QFAIL("a bad record was taken");
    } catch (const Error& e) {
        QCOMPARE(e.number, errors::InvalidFileFormat);
        QCOMPARE(e.description,
                 "Not an Intel HEX firmware file.\r\nLine 1: checksum 1F, expected 1E");
    }
}

// Character positions count from 1 and include the colon: G is the 10th character, and a blank
// after the 17 characters of a record is the 18th. A record needs at least 5 bytes (count, two
// address bytes, type and checksum), so ":02000000AA54" has 6 − 5 = 1 data byte against a count of
// 2. Empty lines still count when lines are numbered.
void EepromTextTest::intelHexFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    const QByteArray data = ":0300300002337A1E";
    const QByteArray end = ":00000001FF";
    QTest::newRow("every line end, lower case, a trailing empty line")
        << data + "\r\n:020000040001f9\n:10010000000102030405060708090A0B0C0D0E0F77\r" + end +
               "\r\n\r\n"
        << QString();
    QTest::newRow("empty lines between the records") << data + "\n\n\n" + end << QString();
    QTest::newRow("no colon") << data + "\r\n0300300002337A1E\r\n" + end
                              << "Line 2: does not begin with \":\"";
    QTest::newRow("blank before the colon")
        << " " + data + "\r\n" + end << "Line 1: does not begin with \":\"";
    QTest::newRow("not a digit") << ":03003000G2337A1E\r\n" + end
                                 << "Line 1: character 10 is not a hexadecimal digit";
    QTest::newRow("trailing blank")
        << data + " \r\n" + end << "Line 1: character 18 is not a hexadecimal digit";
    QTest::newRow("NUL") << data + QByteArray(1, '\0') + "\r\n" + end
                         << "Line 1: character 18 is not a hexadecimal digit";
    QTest::newRow("odd digits") << ":0300300002337A1E0\r\n" + end
                                << "Line 1: odd number of hexadecimal digits (17)";
    QTest::newRow("too short") << ":00000001\r\n" + end
                               << "Line 1: too short for a record (4 bytes)";
    QTest::newRow("byte count") << ":02000000AA54\r\n" + end
                                << "Line 1: byte count 02, but 1 data bytes";
    QTest::newRow("record type") << ":020000060001F7\r\n" + end
                                 << "Line 1: record type 06, expected 00 to 05";
    QTest::newRow("length of its type")
        << ":0100000400FB\r\n" + end << "Line 1: record type 04 with 1 data bytes, expected 2";
    QTest::newRow("checksum") << data + "\r\n:0300300002337A1F\r\n" + end
                              << "Line 2: checksum 1F, expected 1E";
    QTest::newRow("end record with a bad checksum") << data + "\r\n:00000001FE"
                                                    << "Line 2: checksum FE, expected FF";
    QTest::newRow("record after the end")
        << end + "\r\n\r\n" + data << "Line 3: a record after the end record of line 1";
    QTest::newRow("two end records")
        << data + "\n" + end + "\n" + end << "Line 3: a record after the end record of line 2";
    QTest::newRow("no end record")
        << data + "\r\n" + data << "The file has no end record (:00000001FF).";
}

// Lines are fed one at a time and checking stops at the first problem. Only a file that passes
// every line is asked by finish whether its end record was seen.
void EepromTextTest::intelHexFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    intelhex::FileCheck check;
    std::optional<QString> found;
    for (const QByteArrayView line : TextLines(file)) {
        if ((found = check.take(line)))
            break;
    }
    if (!found)
        found = check.finish();
    QCOMPARE(found.value_or(QString()), problem);
}

// Records are checked as they are read: a file of line ends costs no list of lines. Four
// megabytes of empty lines took 130 MB when the whole file was split first.
void EepromTextTest::firmwareIsReadInMemoryOfItsOwnSize() {
    // 2 << 20 copies of CR LF make 4 MiB of empty lines ahead of two records.
    const QByteArray file =
        QByteArray("\r\n").repeated(2 << 20) + ":0300300002337A1E\r\n:00000001FF\r\n";
    // The check is skipped where heap use cannot be measured, rather than failing there.
    if (!test::HeapPeak::available())
        QSKIP("AddressSanitizer keeps the allocator to itself: the heap is not counted");
    const test::HeapPeak peak;
    QCOMPARE(firmware::loaderText(file), "L:0300300002337A1E\r\n:00000001FF\r\n");
    // Extra heap use may be at most four times the file's size. The byte count is printed when the
    // check fails.
    QVERIFY2(peak.extraBytes() <= 4 * file.size(), qPrintable(QString::number(peak.extraBytes())));
}

// Builds a main that runs every test slot without creating a GUI application.
QTEST_GUILESS_MAIN(EepromTextTest)
#include "tst_eepromtext.moc"
