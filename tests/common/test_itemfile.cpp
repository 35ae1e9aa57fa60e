/*
 * Checks that ItemWriter puts each text, Boolean and number on a line of its own ended by CR LF,
 * with texts between double quotes and Booleans as #TRUE# and #FALSE#, and that ItemReader gives
 * them back in the same order. A reader takes its bytes whole in the constructor and is then used
 * up item by item through its typed calls, while count, peekKind and atEnd look ahead without
 * taking anything. An item of the wrong kind, a missing item or an overlong line throws an Error
 * that carries a number and a description. Writer calls chain and end in bytes() or save(path). A
 * text the file cannot hold is refused when it is written, and a failed save leaves the earlier
 * file as it was.
 */
#include "common/error.h"
#include "common/itemfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace krv;

class TestItemFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesEachItemOnItsOwnLine() {
        ItemWriter writer;
        writer.text("# banner").boolean(true).boolean(false).number(42).number(2.5).number(-1);
        // The expected bytes show that whole values such as 42 and -1 are written with no decimal
        // part.
        QCOMPARE(writer.bytes(),
                 QByteArray("\"# banner\"\r\n#TRUE#\r\n#FALSE#\r\n42\r\n2.5\r\n-1\r\n"));
    }

    void readsBackWhatItWrote() {
        ItemWriter writer;
        writer.text("Non standard").boolean(true).number(868.3).number(7);
        ItemReader reader(writer.bytes());
        QCOMPARE(reader.text(), QStringLiteral("Non standard"));
        QCOMPARE(reader.boolean(), true);
        QCOMPARE(reader.number(), 868.3);
        // An item written by number(7) reads back through wholeNumber as a long long, hence the
        // 7LL.
        QCOMPARE(reader.wholeNumber(), 7LL);
        // atEnd turns true only once the last item has been taken.
        QVERIFY(reader.atEnd());
    }

    void acceptsLineFeedOnlyFiles() {
        ItemReader reader("\"a\"\n#FALSE#\n3\n");
        // count() gives three here because each of the three lines holds one item, and a bare LF
        // ends a line just as CR LF does.
        QCOMPARE(reader.count(), 3);
        QCOMPARE(reader.text(), QStringLiteral("a"));
        QCOMPARE(reader.boolean(), false);
        QCOMPARE(reader.wholeNumber(), 3LL);
    }

    void aCommaOutsideQuotesEndsAnItem_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Booleans") << QByteArray("#TRUE#,#FALSE#\r\n3\r\n")
                                  << QStringList{"#TRUE#", "#FALSE#", "3"};
        QTest::newRow("comma inside quotes")
            << QByteArray("\"a, b\",7\r\n") << QStringList{"a, b", "7"};
        QTest::newRow("blanks around") << QByteArray("\"x\" , -2\r\n") << QStringList{"x", "-2"};
        // Traced: "1" comes first, the comma last on the line leaves an empty item after it, and
        // the empty line is an item of its own before "2", so four items in all.
        QTest::newRow("a comma last, an empty line")
            << QByteArray("1,\r\n\r\n2") << QStringList{"1", "", "", "2"};
        QTest::newRow("a lone CR ends a line as everywhere")
            << QByteArray("1\r2\n3") << QStringList{"1", "2", "3"};
    }
    void aCommaOutsideQuotesEndsAnItem() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, items);
        ItemReader reader(bytes);
        QStringList read;
        // any() hands back each item's bare text: Booleans keep their hashes, texts lose their
        // quotes, and the blanks around an item are dropped.
        while (!reader.atEnd())
            read << reader.any();
        QCOMPARE(read, items);
    }

    // A megabyte of commas was split into a million items before the first was checked. A line
    // of more items than any real one is refused once the reader comes to it; what comes
    // before it is read.
    void aLineOfTooManyItemsIsRefused() {
        // With MostItemsInALine at 64 this builds 63 copies of "1," followed by a last "1", which
        // is exactly the most a line may hold. The third line adds ",1", so it holds one item too
        // many.
        const QByteArray most = QByteArray("1,").repeated(ItemReader::MostItemsInALine - 1) + "1";
        ItemReader reader("\"banner\"\r\n" + most + "\r\n" + most + ",1\r\n");
        QCOMPARE(reader.text(), QStringLiteral("banner"));
        for (qsizetype i = 0; i < ItemReader::MostItemsInALine; ++i)
            QCOMPARE(reader.wholeNumber(), 1LL);
        try {
            reader.atEnd();
            QFAIL("a line of too many items was read");
        } catch (const Error& e) {
            QCOMPARE(e.number, errors::InvalidFileFormat);
            QCOMPARE(e.description, QStringLiteral("Line 3 holds more than 64 items"));
        }
        // Commas between quotes end no item.
        ItemReader quoted("\"" + QByteArray(1000, ',') + "\"\r\n");
        QCOMPARE(quoted.count(), 1);
    }

    void refusesItemsOfTheWrongKindAndMissingItems() {
        ItemReader reader("\"text\"\r\n#TRUE#\r\n");
        try {
            // number() throws when the item is a text; it does not try to read the text as a
            // number.
            reader.number();
            QFAIL("a text read as a number");
        } catch (const Error& e) {
            QCOMPARE(e.number, 13);
        }
        ItemReader shortFile("\"text\"\r\n");
        shortFile.text();
        try {
            // Asking for an item past the last one also throws, with a number of its own.
            shortFile.boolean();
            QFAIL("read past the end");
        } catch (const Error& e) {
            QCOMPARE(e.number, 62);
        }
    }

    // What the reader takes an item for, read once: its kind and its value are one reading, so a
    // check can never pass an item that its use reads otherwise. Blanks around an item are the
    // space and the tab; a text is what the writer can write back, so a double quote inside it
    // makes it no text.
    void readsEachItemOnceAsWhatItIs_data() {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        // The kinds are kept as ints because the data column is an int column.
        const int text = int(ItemReader::Kind::Text);
        const int number = int(ItemReader::Kind::Number);
        const int other = int(ItemReader::Kind::Other);
        QTest::newRow("number") << QByteArray("3.3") << number << "3.3";
        QTest::newRow("tab and blank around a number") << QByteArray("\t3.3 ") << number << "3.3";
        // The literal is split into two strings so that the hex escape \xA0 does not take in the
        // following "3". Only the space and the tab count as blanks, so this byte, the form feed
        // and the vertical tab all turn the item into Other.
        QTest::newRow("no-break space before a number") << QByteArray("\xA0"
                                                                      "3.3")
                                                        << other << "";
        QTest::newRow("form feed after a number") << QByteArray("3.3\f") << other << "";
        QTest::newRow("vertical tab before a number") << QByteArray("\v-2") << other << "";
        // A number too large for a double is still of kind Number, with the value negative
        // infinity.
        QTest::newRow("beyond double") << QByteArray("-1e999") << number << "-inf";
        QTest::newRow("text") << QByteArray(" \"434.5\"\t") << text << "434.5";
        QTest::newRow("form feed before a text") << QByteArray("\f\"434.5\"") << other << "";
        QTest::newRow("text holding a quote") << QByteArray("\"434.5\"\"") << other << "";
        QTest::newRow("quote inside a text") << QByteArray("\"5\" disk\"") << other << "";
        // Inside quotes the byte 0xA0 is kept and reads as U+00A0.
        QTest::newRow("no-break space inside a text") << QByteArray("\"\xA0"
                                                                    "3.3\"")
                                                      << text
                                                      << QStringLiteral("\u00A0"
                                                                        "3.3");
        QTest::newRow("Boolean") << QByteArray("\t#TRUE# ") << int(ItemReader::Kind::Boolean)
                                 << "#TRUE#";
    }
    void readsEachItemOnceAsWhatItIs() {
        QFETCH(QByteArray, item);
        QFETCH(int, kind);
        QFETCH(QString, value);
        // Two readers are made over the same bytes. One checks that peekKind agrees with item(),
        // the other checks the typed call, so neither reading can disturb the other.
        ItemReader peeked(item + "\r\n");
        QCOMPARE(int(peeked.peekKind()), kind);
        const ItemReader::Item read = peeked.item();
        QCOMPARE(int(read.kind), kind);
        ItemReader taken(item + "\r\n");
        try {
            switch (ItemReader::Kind(kind)) {
            case ItemReader::Kind::Text:
                QCOMPARE(taken.text(), value);
                QCOMPARE(read.text, value);
                break;
            case ItemReader::Kind::Number:
                QCOMPARE(taken.number(), value.toDouble());
                QCOMPARE(read.number, value.toDouble());
                break;
            case ItemReader::Kind::Boolean:
                QCOMPARE(taken.boolean(), true);
                break;
            case ItemReader::Kind::Other:
                // For Other, number() has to throw TypeMismatch, which lands in the catch below.
                // If it returned instead, QFAIL ends the test.
                taken.number();
                QFAIL("an item that is no number read as one");
            }
        } catch (const Error& e) {
            // Reaching the catch from any kind other than Other fails the test, since those reads
            // must not throw.
            QCOMPARE(ItemReader::Kind(kind), ItemReader::Kind::Other);
            QCOMPARE(e.number, errors::TypeMismatch);
        }
        // What the reader took, the writer writes, and it reads back as the same.
        if (ItemReader::Kind(kind) == ItemReader::Kind::Text) {
            ItemWriter writer;
            writer.text(read.text);
            QCOMPARE(ItemReader(writer.bytes()).text(), value);
        } else if (ItemReader::Kind(kind) == ItemReader::Kind::Number &&
                   std::isfinite(read.number)) {
            // A value beyond double is each reader's to keep to its range before it is written.
            ItemWriter writer;
            // Infinite values are left out here, as the comment above says, so only finite numbers
            // go through this round trip.
            writer.number(read.number);
            QCOMPARE(ItemReader(writer.bytes()).number(), read.number);
        }
    }

    void aFailedSaveKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("KRV.ini");
        // The old file is written while the folder can still be written. After that the folder
        // keeps only read and search rights for its owner.
        ItemWriter().text("old").save(path);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Whoever may write into a read-only folder (root) cannot see this save fail.
        QFile probe(dir.filePath("probe"));
        // If a file can still be made in the folder, the process ignores folder permissions. Write
        // rights are given back so that QTemporaryDir can remove the folder, and the test is
        // skipped.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore the folder's permissions");
        }
        bool failed = false;
        try {
            ItemWriter().text("new").save(path);
        } catch (const Error&) {
            failed = true;
        }
        // Rights are given back before the checks, because a failing QVERIFY returns at once and
        // would otherwise leave a folder that QTemporaryDir could not remove.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(failed, "a save into a read-only folder succeeded");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier file has to be byte for byte as it was first written.
        QCOMPARE(file.readAll(), QByteArray("\"old\"\r\n"));
    }

    // Texts are written between quotes with no escaping, byte for byte as every earlier file: a
    // text either reads back identical, with every item after it in its place, or is refused
    // with a message naming its field.
    void aTextReadsBackIdenticalOrIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // empty: the text reads back identical
        QTest::newRow("plain") << "Non standard" << QString();
        QTest::newRow("comma and blanks") << "  a, b " << QString();
        QTest::newRow("Latin-1") << QStringLiteral("\u00B5s \u00E4") << QString();
        // The refusal begins with the field name given to text(), here "Note", and quotes the
        // whole text as it was given.
        QTest::newRow("quote and comma")
            << "note\", 7"
            << "Note: the text \"note\", 7\" holds a double quote, which the file cannot hold. "
               "Nothing was saved.";
        QTest::newRow("a quote alone")
            << "5\" disk"
            << "Note: the text \"5\" disk\" holds a double quote, which the file cannot hold. "
               "Nothing was saved.";
        QTest::newRow("line break") << "two\nlines"
                                    << "Note: the text \"two\nlines\" holds a line break, which "
                                       "the file cannot hold. Nothing was saved.";
        QTest::newRow("beyond Latin-1")
            << QStringLiteral("5 \u20AC")
            << QStringLiteral(
                   "Note: the text \"5 \u20AC\" holds \"\u20AC\" (U+20AC) at character 3 "
                   "(single-byte Latin-1 text only), which the file cannot hold. "
                   "Nothing was saved.");
    }
    void aTextReadsBackIdenticalOrIsRefused() {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        ItemWriter writer;
        writer.text("# banner");
        try {
            // A refused text throws before number and boolean are added, so the chain stops there.
            writer.text(text, "Note").number(7).boolean(true);
            QVERIFY2(refusal.isEmpty(), "a text the file cannot hold was written");
        } catch (const Error& e) {
            QCOMPARE(e.number, errors::TextNotWritable);
            QCOMPARE(e.description, refusal);
            // A refused write leaves nothing to read back, so the test ends here.
            return;
        }
        ItemReader reader(writer.bytes());
        QCOMPARE(reader.text(), QStringLiteral("# banner"));
        QCOMPARE(reader.text(), text);
        QCOMPARE(reader.wholeNumber(), 7LL);
        QCOMPARE(reader.boolean(), true);
        QVERIFY(reader.atEnd());
    }

    void aRefusedTextWithoutAFieldIsQuotedShort() {
        try {
            // Given 100 x's and then a quote, the message keeps only the first 40 characters
            // followed by "...". With no field name given, it begins with "The text".
            ItemWriter().text(QString(100, u'x') + u'"');
            QFAIL("a quote was written");
        } catch (const Error& e) {
            QCOMPARE(e.description, "The text \"" + QString(40, u'x') +
                                        "...\" holds a double quote, which the file cannot "
                                        "hold. Nothing was saved.");
        }
    }
};

// The tests need no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestItemFile)
#include "test_itemfile.moc"
