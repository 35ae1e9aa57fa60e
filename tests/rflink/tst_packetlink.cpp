// The packet-receive exchange without windows: number boxes, the receive command, the FIFO
// words and the cutting of received bytes into packets.

#include "tools/rflink/packetlink.h"
#include "tools/rflink/packetsend.h"

#include <QTest>

using namespace krv::rflink;

// Each test calls the packet-link functions directly, with no board or window, so the expected
// texts here are the exact strings and words those functions produce.
class PacketLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a box's text and its lower bound; the upper bound is always 255.
    void numberBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "100" << 1 << "100";
        QTest::newRow("leading zero kept") << "013" << 0 << "013";
        QTest::newRow("below") << "0" << 1 << "1";
        QTest::newRow("above") << "300" << 1 << "255";
        QTest::newRow("negative") << "-5" << 0 << "0";
        QTest::newRow("no number") << "abc" << 0 << "0";
        QTest::newRow("trailing text") << "12x" << 0 << "12";
        QTest::newRow("fraction") << "12.5" << 0 << "12";
        QTest::newRow("empty") << "" << 1 << "1";
    }
    // The number at the start of the text is read and held within minimum to 255. A text already
    // in range comes back as typed, so "013" keeps its zero. A text with no leading number ("abc",
    // "") gives the minimum.
    void numberBoxes() {
        QFETCH(QString, text);
        QFETCH(int, minimum);
        QFETCH(QString, kept);
        QCOMPARE(clampedNumberText(text, minimum, 255), kept);
    }

    // A digit box keeps its digits and its point, so that a typed fraction is refused by name
    // rather than cut off; the maximum replaces the whole part; letters after the number go; a
    // text with other characters, or digits after them, is left whole for the box's reading.
    void digitBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("kept");
        // A maximum of -1 never clamps in these rows. The length of 3 passed below limits only the
        // whole part: "1234.56" loses its fourth whole digit but keeps ".56".
        QTest::newRow("digits") << "123" << -1 << "123";
        QTest::newRow("beyond the length") << "12345" << -1 << "123";
        QTest::newRow("a fraction beyond the length") << "1234.56" << -1 << "123.56";
        QTest::newRow("a letter typed") << "12a" << -1 << "12";
        QTest::newRow("letters typed over the length") << "1234ab" << -1 << "123";
        QTest::newRow("a letter pasted before digits") << "1x23" << -1 << "1x23";
        QTest::newRow("an exponent") << "1e2" << -1 << "1e2";
        QTest::newRow("a second point") << "1.2.3" << -1 << "1.2.3";
        QTest::newRow("a point first") << ".5" << -1 << ".5";
        QTest::newRow("above the maximum") << "300" << 255 << "255";
        QTest::newRow("above the maximum, with a fraction") << "300.5" << 255 << "255.5";
        QTest::newRow("empty") << "" << 255 << "";
    }
    void digitBoxes() {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(QString, kept);
        QCOMPARE(digitBoxText(text, maximum, 3), kept);
    }

    // The board number, the end condition and the revision value pick the command's prefix and its
    // suffix.
    void receiveCommands_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("condition");
        QTest::addColumn<long>("rev");
        QTest::addColumn<QString>("command");
        // On board 2 the suffix ",1" follows for revision 1 and revision 0 alike. Only the prefix
        // changes with the condition: F11 for 0, F12 for 1.
        QTest::newRow("2.x") << 2 << 0 << 1L << "F11,13,100,1";
        QTest::newRow("2.x end byte") << 2 << 1 << 0L << "F12,13,100,1";
        // On board 1, revision 1 gives no suffix while revision 0 gives ",1"; condition 2 gives
        // the prefix F3.
        QTest::newRow("1.x F") << 1 << 0 << 1L << "F1,13,100";
        QTest::newRow("1.x E") << 1 << 2 << 0L << "F3,13,100,1";
        // Without a board, only the end byte and the length remain, with no prefix and no suffix.
        QTest::newRow("no board") << 0 << 0 << 0L << "13,100";
    }
    void receiveCommands() {
        QFETCH(int, board);
        QFETCH(int, condition);
        QFETCH(long, rev);
        QFETCH(QString, command);
        QCOMPARE(
            receiveCommand(board, EndCondition(condition), "13", "100", receiverSuffix(board, rev)),
            command);
    }

    // The words are compared as four upper-case hex digits. The off word from CE87 is CE84 or CE85
    // depending on the second argument, and the on word from CE84 with argument 1 is CE87.
    void fifoWords() {
        QCOMPARE(hexWord(receiverFifoWords(0xCE87, 0).off), QStringLiteral("CE84"));
        QCOMPARE(hexWord(receiverFifoWords(0xCE87, 1).off), QStringLiteral("CE85"));
        QCOMPARE(hexWord(receiverFifoWords(0xCE84, 1).on), QStringLiteral("CE87"));
    }

    // take returns 0 while more bytes are needed, 1 for bytes used up without packet data, and 2
    // for a report whose data is kept.
    void reports_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("data");
        const QByteArray ok = krv::rflink::okEnding();
        QTest::newRow("report") << "\n\rReceived packet: 05 bytes: HELLO" + ok << 2
                                << QByteArray("HELLO");
        QTest::newRow("after an acknowledgement")
            << ok + "\n\rReceived packet: 02 bytes: AB" + ok << 2 << QByteArray("AB");
        QTest::newRow("CR and LF in the data")
            << "\n\rReceived packet: 05 bytes: A\rB\nC" + ok << 2 << QByteArray("A\rB\nC");
        QTest::newRow("acknowledgement") << ok << 1 << QByteArray();
        QTest::newRow("length not a number")
            << "\n\rReceived packet: x5 bytes: HELLO" + ok << 1 << QByteArray();
        // The length field decides where the data ends. Five bytes where three are declared make
        // the report refused rather than cut.
        QTest::newRow("data longer than its length")
            << "\n\rReceived packet: 03 bytes: HELLO" + ok << 1 << QByteArray();
        // The ending is read as data, since nine bytes are still due, so the reader waits.
        QTest::newRow("ending inside the data")
            << "\n\rReceived packet: 09 bytes: A" + ok << 0 << QByteArray();
        QTest::newRow("no ending yet")
            << QByteArray("\n\rReceived packet: 05 bytes: HE") << 0 << QByteArray();
    }
    void reports() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QByteArray, data);
        ReportReader reader;
        QByteArray buffer = bytes;
        QCOMPARE(int(reader.take(buffer)), result);
        // Whatever take accepts or refuses leaves nothing in the buffer for the next read.
        if (result != 0)
            QVERIFY(buffer.isEmpty());
        if (result == 2)
            QCOMPARE(reader.data(), data);
    }

    void acknowledgementsRemoveThemselves() {
        QByteArray buffer =
            "\r\nRS 12" + krv::rflink::okEnding() + "xx" + krv::rflink::okEnding() + "packet";
        // Everything up to and including each OK ending goes, not only the ending itself. The call
        // returns true when something was dropped, and false on a buffer holding no ending.
        QVERIFY(dropAcknowledgements(buffer));
        QCOMPARE(buffer, QByteArray("packet"));
        QVERIFY(!dropAcknowledgements(buffer));
    }
};

// Runs with a core application only, since no widget is made.
QTEST_GUILESS_MAIN(PacketLinkTest)
#include "tst_packetlink.moc"
