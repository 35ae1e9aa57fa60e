// The console's file readers on real files, with every kind of line end, and at their bounds.

#include "common/boundedfile.h"
#include "common/error.h"
#include "console/batchtext.h"
#include "console/fifocheck.h"
#include "console/registerset.h"
#include "console/windowsetup.h"

#include <QTest>

using namespace krv;
using namespace krv::console;

namespace {

// The three line ends a file may have, each in turn.
QByteArray ended(const QByteArray& crlfText, const char* end) {
    // The copy is changed, not the caller's text, and with end set to CR LF the text comes back as
    // written.
    QByteArray text = crlfText;
    return text.replace("\r\n", end);
}

} // namespace

class ConsoleReadersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each _data slot that calls this runs its test three times, one row per line end, with the
    // row's end fetched from the column end.
    void lineEnds_data() {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }

    void registerSet_data() { lineEnds_data(); }
    void registerSet() {
        QFETCH(QByteArray, end);
        // The first line is the #CHIP header and the second the notes, kept whole with their
        // comma. Each later line splits at its first comma into a trimmed address and value. For
        // example, " 0A , 3 " gives 0A=3, "7F,1,2" gives 7F=1,2, and "1F" gives an empty value,
        // while the blank line and " , " add nothing.
        const RegisterSetFile set = readRegisterSet(
            ended("#CHIP DEMO-REG\r\nbench, 1\r\n07,21\r\n 0A , 3 \r\n\r\n , \r\n1F\r\n7F,1,2",
                  end.constData()));
        QCOMPARE(set.notes, std::optional<QString>("bench, 1"));
        QCOMPARE(set.values.size(), 4);
        QByteArrayList read;
        for (const RegisterSetFile::Value& value : set.values)
            read.append(value.address + '=' + value.value);
        QCOMPARE(read, (QByteArrayList{"07=21", "0A=3", "1F=", "7F=1,2"}));
        // Lines count from one across the whole file, header, notes and skipped lines included, so
        // 1F, the seventh line, reports 7.
        QCOMPARE(set.values[2].line, 7);
        // A file of the header alone has no notes line, so notes stays unset rather than empty.
        QVERIFY(!readRegisterSet("#CHIP DEMO-REG").notes);
    }

    void windowSetup_data() { lineEnds_data(); }
    void windowSetup() {
        QFETCH(QByteArray, end);
        // The notes keep their leading blank and trailing #. Only the first six lines after them
        // become addresses, a blank line as an empty string, so 0D is left out.
        const WindowSetup setup = readWindowSetup(
            ended("#CHIP DEMO-REG\r\n Test Setup #\r\n09\r\n\r\n7f\r\n0A\r\n0B\r\n0C\r\n0D\r\n",
                  end.constData()));
        QCOMPARE(setup.notes, std::optional<QString>(" Test Setup #"));
        QCOMPARE(setup.addresses, (QStringList{"09", "", "7f", "0A", "0B", "0C"}));
        // With fewer lines and no final line end, the list holds just the lines there are.
        QCOMPARE(readWindowSetup("#CHIP x\r\nnotes\r\n01").addresses, QStringList{"01"});
    }

    void batch_data() { lineEnds_data(); }
    void batch() {
        QFETCH(QByteArray, end);
        // The #BATCHNAME line gives the name and stays out of the text, #REFRESH stays in as batch
        // text, and the last line gains the CR LF it lacked.
        const std::optional<LoadedBatch> named =
            readBatch(ended("#BATCHNAME Setup\r\nH1\r\n#REFRESH\r\nZ1", end.constData()));
        QVERIFY(named && named->hasName);
        QCOMPARE(named->name, QStringLiteral("Setup"));
        QCOMPARE(named->text, QStringLiteral("H1\r\n#REFRESH\r\nZ1\r\n"));
        // Whatever the file's line end, the text comes back with CR LF, the blank line included.
        const std::optional<LoadedBatch> plain = readBatch(ended("H1\r\n\r\n", end.constData()));
        QVERIFY(plain && !plain->hasName);
        QCOMPARE(plain->text, QStringLiteral("H1\r\n\r\n"));
        // Empty input gives no batch at all, not an empty one.
        QVERIFY(!readBatch(QByteArray()));
    }

    // The batch box shows every line of a batch; a file of more lines than it shows in time is
    // refused with one message.
    void aBatchOfMoreLinesThanTheBoxShowsIsRefused() {
        // The header and ConsoleFileLines - 1 lines of H1 make a file of exactly ConsoleFileLines
        // lines, the most accepted.
        const QByteArray asMany =
            "#BATCHNAME Long\r\n" + QByteArray("H1\r\n").repeated(fileBounds::ConsoleFileLines - 1);
        // Only the lines after the header reach the text, each H1 with its CR LF being four
        // characters.
        QCOMPARE(readBatch(asMany)->text.size(), 4 * (fileBounds::ConsoleFileLines - 1));
        try {
            // One more line end makes one more, empty, line, putting the file one line over the
            // bound.
            readBatch(asMany + "\n");
            QFAIL("a batch of too many lines was read");
        } catch (const Error& e) {
            QCOMPARE(e.number, errors::FileTooLarge);
            // The description is compared in full, with the bound written out as a number.
            QCOMPARE(e.description, QStringLiteral("File longer than 10000 lines"));
        }
        // The register set reader keeps the same bound.
        QVERIFY_THROWS_EXCEPTION(Error, readRegisterSet(asMany + "\n"));
    }

    void fifoFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("surplus");
        // One file mixes line ends: an LF ends the CD line and a CR LF then ends an empty one. The
        // five lines after the header therefore read A5, Null, CD with its note, empty, and 5.
        const QByteArray file("#FIFO\r\nA5\r\nNull\r\nCD first byte\n\r\n5");
        QTest::newRow("as many lines as bytes")
            << file << 5 << QStringList{"A5", "", "CD", "", "5"} << 5 << false;
        // A FIFO larger than the file is padded with empty values, while loaded still counts the
        // five lines read, Null and blank ones included.
        QTest::newRow("too few") << file << 7 << QStringList{"A5", "", "CD", "", "5", "", ""} << 5
                                 << false;
        // A FIFO smaller than the file takes its first lines only and sets surplus.
        QTest::newRow("too many") << file << 2 << QStringList{"A5", ""} << 2 << true;
        // The line end after the header starts no line, so nothing is loaded and the one value
        // stays empty.
        QTest::newRow("header only")
            << QByteArray("#FIFO\r\n") << 1 << QStringList{""} << 0 << false;
        // Trailing blanks and tabs after one digit are dropped, a lower case digit is kept as
        // written, and a line of blanks reads as empty.
        QTest::newRow("one digit and blanks") << QByteArray("#FIFO\r\n5 \t\r\nb\r\n \r\n") << 3
                                              << QStringList{"5", "b", ""} << 3 << false;
    }
    void fifoFile() {
        QFETCH(QByteArray, file);
        QFETCH(int, size);
        const FifoFile fifo = readFifoFile(file, size);
        QTEST(fifo.values, "values");
        QTEST(fifo.loaded, "loaded");
        QTEST(fifo.surplus, "surplus");
    }

    // Every refused line is named, the first ten of them by number.
    void everyRefusedFifoLineIsNamed() {
        try {
            readFifoFile("#FIFO\r\n12\r\n0xAB\r\n34\r\nZZ\r\n" + QByteArray("123\r\n").repeated(11),
                         20);
            QFAIL("the file was read");
        } catch (const Error& e) {
            QCOMPARE(e.description,
                     QStringLiteral("A FIFO content file holds one byte a line: two hexadecimal "
                                    "digits at the start of the line that no third one follows, or "
                                    "one digit alone. Lines 3, 5, 6, 7, 8, 9, 10, 11, 12, 13 and 3 "
                                    "more hold no such byte. Nothing was loaded."));
        }
    }

    // A register set file's address is found by its value: the file may hold it with or without
    // leading zeros, in either case, as the work table holds it or not.
    void registerKey_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("same");
        QTest::newRow("one digit") << "1"
                                   << "01";
        QTest::newRow("three digits") << "001"
                                      << "01";
        QTest::newRow("lower case") << "00a"
                                    << "0A";
        QTest::newRow("no command reaches it") << "x0001"
                                               << "X0001";
    }
    void registerKey() {
        QFETCH(QString, address);
        QFETCH(QString, same);
        // Each pair must give the same key: leading zeros and case do not matter, even for an
        // address that is no hexadecimal number.
        QCOMPARE(console::registerKey(address), console::registerKey(same));
        // None of them may match 10, so a key that dropped zeros from the wrong end, turning 10
        // into 1, would fail here.
        QVERIFY(console::registerKey(address) != console::registerKey("10"));
    }
};

// The readers need only a QCoreApplication, no widgets.
QTEST_GUILESS_MAIN(ConsoleReadersTest)
#include "tst_consolereaders.moc"
