// Every reader of the program against the shapes a stray or hostile file takes below the
// reader's bound: each answers (reads the file or refuses it) within a second of processor time,
// its heap growing by at most four times the file's size. Splitting a whole file into lists
// first took a megabyte of line ends or of commas 47 to 142 MB and seconds.
//
// And every reader against its writer: whatever a reader takes, its writer writes, and that
// reads back to the same; with the blanks every reader shares (the space and the tab) around a
// number, and every other spacing character refused by its line and item.

#include "app/scriptfile.h"
#include "app/settingsfile.h"
#include "app/workspacefile.h"
#include "common/boundedfile.h"
#include "common/error.h"
#include "common/numbers.h"
#include "console/batchtext.h"
#include "console/consolefiles.h"
#include "console/fifocheck.h"
#include "console/registerset.h"
#include "console/windowsetup.h"
#include "heappeak.h"
#include "panels/common/configitems.h"
#include "panels/receiver/receiverfile.h"
#include "panels/transceiver/trxconfigfile.h"
#include "panels/transmitter/transmitterpanel.h"
#include "testsupport.h"
#include "tools/eeprom/ascfile.h"
#include "tools/eeprom/firmwaretext.h"
#include "tools/eeprom/programmertext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>

using namespace krv;

namespace {

// The processor time this thread has taken, in milliseconds: unlike the wall clock, other work
// on the machine does not add to it.
qint64 threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// At file scope, not in the anonymous namespace: the test class holds a list of them, and a class
// whose member's type only its own file can name is a warning once the file shares a batch of the
// unity build.
struct ShapedReader {
    QString name;
    qint64 bound;      // in bytes
    QByteArray head;   // how a real file of the kind starts
    QByteArray record; // a real line of it
    qsizetype lines;   // the reader's bound in lines, or 0
    std::function<void(const QString& path)> read;
};

// A reader and its writer at one place of a file where a number stands.
struct ReaderWriter {
    QString name;
    // The file with the number's text (Latin-1) at that place.
    std::function<QByteArray(const QByteArray& number)> file;
    QByteArray number; // the number as the writer writes it
    QString place;     // how a refusal names the place ("line 5 (Pref_Voltage)")
    // What the reader takes from the bytes: the number's value as the program shows it and the
    // whole of what was read, and the bytes its writer writes for that. Throws krv::Error when
    // the reader refuses the bytes.
    struct Read {
        QString value;
        QString state;
        QByteArray written;
    };
    std::function<Read(const QByteArray& bytes)> read;
    bool takesEveryBlank = false; // a text sent as it stands: no blank is refused
    // A box's number, whose reading takes text after the number ("3.3 V"): any spacing after
    // it is such text.
    bool takesTextAfter = false;
};

namespace {

// The shapes are a megabyte, or as much as the reader's bound leaves.
constexpr qint64 shapeSize = 1 << 20;

QByteArray filled(const QByteArray& head, const QByteArray& unit, qint64 size) {
    QByteArray bytes = head;
    bytes.reserve(size);
    while (bytes.size() + unit.size() <= size)
        bytes += unit;
    return bytes;
}

QList<std::pair<QString, QByteArray>> shapesOf(const ShapedReader& reader) {
    const qint64 size = std::min(shapeSize, reader.bound - 1);
    const QByteArray& head = reader.head;
    const qint64 room = size - head.size();
    QList<std::pair<QString, QByteArray>> shapes{
        {"commas in one line", head + QByteArray(room, ',')},
        {"commas between quotes", head + '"' + QByteArray(room - 2, ',') + '"'},
        {"empty lines (CR LF)", filled(head, "\r\n", size)},
        {"empty lines (LF)", filled(head, "\n", size)},
        {"CR only", filled(head, "\r", size)},
        {"one long line", head + QByteArray(room, 'A')},
        {"header lines", filled(head, head, size)},
        {"records", filled(head, reader.record, size)},
    };
    if (reader.lines > 0) {
        const qsizetype lines = reader.lines - head.count('\n') - 1;
        shapes.append({"full lines up to the line bound",
                       filled(head, QByteArray(room / lines - 2, '0') + "\r\n", size)});
    }
    return shapes;
}

QByteArray bannerLine(const QString& banner) {
    return '"' + banner.toLatin1() + "\"\r\n";
}

// The blanks a file may hold around a number, and those no writer writes.
const QList<std::pair<const char*, QByteArray>> blankKinds{{"space", " "},
                                                           {"tab", "\t"},
                                                           {"no-break space", "\xA0"},
                                                           {"form feed", "\f"},
                                                           {"vertical tab", "\v"}};

// Every item of a configuration file at a value its control takes.
ConfigValues plainValues(const ConfigFileType& type) {
    ConfigValues values;
    for (const ConfigItem& item : type.items) {
        if (item.kind == ConfigItem::Kind::Integer)
            values.numbers.insert(item.name, std::clamp(0LL, item.minimum, item.maximum));
        else if (item.kind == ConfigItem::Kind::Boolean)
            values.flags.insert(item.name, false);
        else if (item.holds == ConfigItem::Holds::Hexadecimal)
            values.texts.insert(item.name, QStringLiteral("D4"));
        else if (item.holds == ConfigItem::Holds::Number)
            values.texts.insert(item.name, QStringLiteral("3"));
        else
            values.texts.insert(item.name, QStringLiteral("x"));
    }
    return values;
}

QString stateOf(const ConfigValues& values) {
    QStringList state;
    for (auto [name, text] : values.texts.asKeyValueRange())
        state << name + QStringLiteral("=\"") + text + u'"';
    for (auto [name, number] : values.numbers.asKeyValueRange())
        state << name + u'=' + QString::number(number);
    for (auto [name, flag] : values.flags.asKeyValueRange())
        state << name + u'=' + (flag ? u'T' : u'F');
    state.sort();
    return state.join(u' ') + QStringLiteral(" volts=") + plainNumberText(values.voltage);
}

// A file's lines, the one at `line` (counting from 1) replaced.
QByteArray withLine(const QByteArray& file, qsizetype line, const QByteArray& text) {
    QList<QByteArray> lines = file.split('\n');
    lines[line - 1] = text + '\r';
    return lines.join('\n');
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

class TestReaders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        const auto configuration = [this](const QString& name, const ConfigFileType& type) {
            readers_.append({name, fileBounds::Configuration, bannerLine(type.banner), "#TRUE#\r\n",
                             0, [type](const QString& path) {
                                 readConfigFile(type,
                                                readFileBounded(path, fileBounds::Configuration));
                             }});
        };
        {
            // The transmitter panels hold their file types.
            test::Rig rig;
            rig.start();
            for (const char* form : {"MivraV2", "PelkoV1", "HT539"}) {
                auto* panel =
                    qobject_cast<TransmitterPanel*>(rig.main().form(QString::fromLatin1(form)));
                QVERIFY(panel);
                configuration(panel->traits().file.extension, panel->traits().file);
                configTypes_ << panel->traits().file;
            }
        }
        configuration("rc", receiver::fileType(receiver::Chip::HR651));
        configuration("rc2", receiver::fileType(receiver::Chip::HR658));
        configuration("trc", trx::fileType(trx::Chip::HC913));
        configuration("lrc", trx::fileType(trx::Chip::HC916));
        configTypes_ << receiver::fileType(receiver::Chip::HR651)
                     << receiver::fileType(receiver::Chip::HR658) << trx::fileType(trx::Chip::HC913)
                     << trx::fileType(trx::Chip::HC916);
        readers_.append({"KRV.ini", fileBounds::Configuration, bannerLine(Settings::banner()),
                         "\"1\"\r\n", 0,
                         [](const QString& path) { Settings::read(path, Settings()); }});
        readers_.append({"KRV.wsp", fileBounds::Configuration, bannerLine(Workspace::banner()),
                         "#TRUE#\r\n", 0, [](const QString& path) { Workspace::read(path); }});
        readers_.append({"script", fileBounds::TerminalScript, "Z3\r\n", "i\r\n",
                         fileBounds::TerminalScriptLines, [](const QString& path) {
                             scriptFromFile(readFileBounded(path, fileBounds::TerminalScript));
                         }});
        readers_.append({"image", fileBounds::EepromImage, "\x02 $A00000000,\r\n",
                         "00 11 22 33\r\n", fileBounds::EepromImageLines, [](const QString& path) {
                             asc::read(readFileBounded(path, fileBounds::EepromImage));
                         }});
        readers_.append({"firmware", fileBounds::Firmware, ":0400000001020304F2\r\n",
                         ":10010000000102030405060708090A0B0C0D0E0F77\r\n", 0,
                         [](const QString& path) {
                             firmware::loaderText(readFileBounded(path, fileBounds::Firmware));
                         }});
        addReaderWriters();
        readers_.append({"register set", console::textFileBound, "#CHIP DEMO-REG\r\nnotes\r\n",
                         "07,21\r\n", fileBounds::ConsoleFileLines, [](const QString& path) {
                             console::readRegisterSet(console::readTextFile(path));
                         }});
        readers_.append(
            {"window setup", console::textFileBound, "#CHIP DEMO-REG\r\nnotes\r\n", "07\r\n", 0,
             [](const QString& path) { console::readWindowSetup(console::readTextFile(path)); }});
        readers_.append({"batch", console::textFileBound, "#BATCHNAME Batch#1\r\n", "S2 A0B1\r\n",
                         fileBounds::ConsoleFileLines, [](const QString& path) {
                             console::readBatch(console::readTextFile(path));
                         }});
        readers_.append({"FIFO content", console::textFileBound, "#FIFO\r\n", "AB\r\n", 0,
                         [](const QString& path) {
                             console::readFifoFile(console::readTextFile(path), 4095);
                         }});
    }

    void answersInTimeAndMemoryLinearInTheFile_data() {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QByteArray>("file");
        for (qsizetype r = 0; r < readers_.size(); ++r) {
            for (const auto& [shape, bytes] : shapesOf(readers_[r])) {
                const QString row = readers_[r].name + QStringLiteral(": ") + shape;
                QTest::newRow(qPrintable(row)) << int(r) << bytes;
            }
        }
    }
    void answersInTimeAndMemoryLinearInTheFile() {
        QFETCH(int, reader);
        QFETCH(QByteArray, file);
        const QString path = dir_.filePath(QStringLiteral("shape"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(file), file.size());
        }
        const test::HeapPeak peak;
        const qint64 start = threadMs();
        try {
            readers_[reader].read(path);
        } catch (const Error&) {
        }
        const qint64 ms = threadMs() - start;
        const qint64 extra = peak.extraBytes();
        QVERIFY2(ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        if (!test::HeapPeak::available())
            QSKIP("AddressSanitizer keeps the allocator to itself: the heap is not counted");
        // Beyond four times the file, the reader's fixed costs: its file object and the like.
        constexpr qint64 fixedBytes = 4096;
        QVERIFY2(
            extra <= 4 * file.size() + fixedBytes,
            qPrintable(QStringLiteral("%1 bytes for a file of %2").arg(extra).arg(file.size())));
    }

    // Whatever a reader takes, its writer writes, and that reads back to the same: with each
    // kind of blank before and after a number, taken where it is the space or the tab, or text
    // after a box's number, and otherwise refused by the place it stands (a check that skipped a
    // form feed while the use stopped at it once sent 2.0 V for 3.3).
    void whatAReaderTakesItsWriterWritesBack_data() {
        QTest::addColumn<int>("reader");
        QTest::addColumn<QByteArray>("blank");
        QTest::addColumn<bool>("before");
        for (qsizetype r = 0; r < readerWriters_.size(); ++r)
            for (const auto& [kind, blank] : blankKinds)
                for (const bool before : {true, false})
                    QTest::addRow("%s: %s %s the number", qPrintable(readerWriters_[r].name), kind,
                                  before ? "before" : "after")
                        << int(r) << blank << before;
    }
    void whatAReaderTakesItsWriterWritesBack() {
        QFETCH(int, reader);
        QFETCH(QByteArray, blank);
        QFETCH(bool, before);
        const ReaderWriter& rw = readerWriters_[reader];
        const QByteArray number = before ? blank + rw.number : rw.number + blank;
        const bool taken =
            rw.takesEveryBlank || blank == " " || blank == "\t" || (!before && rw.takesTextAfter);
        ReaderWriter::Read first;
        try {
            first = rw.read(rw.file(number));
            QVERIFY2(taken, qPrintable(QStringLiteral("taken as ") + first.value));
        } catch (const Error& e) {
            QVERIFY2(!taken, qPrintable(e.description));
            QVERIFY2(e.description.contains(rw.place), qPrintable(e.description));
            return;
        }
        QCOMPARE(first.value,
                 rw.takesEveryBlank ? QString::fromLatin1(number) : QString::fromLatin1(rw.number));
        const ReaderWriter::Read again = rw.read(first.written);
        QCOMPARE(again.state, first.state);
        QCOMPARE(again.written, first.written);
    }

private:
    void addReaderWriters() {
        for (const ConfigFileType& type : configTypes_) {
            const QByteArray plain = writeConfigItems(type, plainValues(type));
            // The supply voltage, the first box that takes a number and the first check box.
            const auto at = [&type](const std::function<bool(const ConfigItem&)>& is) {
                return std::find_if(type.items.cbegin(), type.items.cend(), is) -
                       type.items.cbegin();
            };
            const qsizetype voltage =
                at([](const ConfigItem& item) { return item.positiveNumber; });
            const qsizetype box = at([](const ConfigItem& item) {
                return item.holds == ConfigItem::Holds::Number && !item.positiveNumber &&
                       item.maxLength == 0;
            });
            const qsizetype check = at([](const ConfigItem& item) {
                return item.kind == ConfigItem::Kind::Integer && item.maximum == 2;
            });
            const auto add = [&](qsizetype i, const QByteArray& number, bool quoted,
                                 const std::function<QString(const ConfigValues&)>& value,
                                 bool textAfter = false) {
                const QString name = type.items[i].name;
                readerWriters_.append(
                    {type.extension + u' ' + name,
                     [plain, i, quoted](const QByteArray& text) {
                         return withLine(plain, i + 2, quoted ? '"' + text + '"' : text);
                     },
                     number, itemPlace(i + 2, name),
                     [type, value](const QByteArray& bytes) {
                         const ConfigValues values = readConfigFile(type, bytes);
                         return ReaderWriter::Read{value(values), stateOf(values),
                                                   writeConfigItems(type, values)};
                     },
                     false, textAfter});
            };
            add(voltage, "3.3", true,
                [](const ConfigValues& values) { return plainNumberText(values.voltage); });
            const QString boxName = type.items[box].name;
            add(
                box, "3.3", true,
                [boxName](const ConfigValues& values) {
                    return withoutBlanks(values.text(boxName)).toString();
                },
                true);
            const QString checkName = type.items[check].name;
            add(check, "1", false, [checkName](const ConfigValues& values) {
                return QString::number(values.number(checkName));
            });
        }

        const QString ini = dir_.filePath(QStringLiteral("KRV.ini"));
        const QByteArray settings = bannerLine(Settings::banner()) + "\"1\"\r\n0\r\n0\r\n\"8\"\r\n";
        const auto readSettings = [ini](const std::function<QString(const Settings&)>& value) {
            return [ini, value](const QByteArray& bytes) {
                writeFile(ini, bytes);
                const Settings read = Settings::read(ini, Settings());
                read.save(ini);
                return ReaderWriter::Read{value(read),
                                          QStringLiteral("%1 %2 %3 %4")
                                              .arg(read.commportMin)
                                              .arg(read.loadWorkspace)
                                              .arg(read.autoLoadConfiguration)
                                              .arg(read.commportMax),
                                          readFile(ini)};
            };
        };
        readerWriters_.append(
            {"KRV.ini scan port",
             [settings](const QByteArray& text) { return withLine(settings, 2, '"' + text + '"'); },
             "3", itemPlace(2, QStringLiteral("ComNr_min")), readSettings([](const Settings& read) {
                 return withoutBlanks(read.commportMin).toString();
             }),
             false, true});
        readerWriters_.append(
            {"KRV.ini start-up option",
             [settings](const QByteArray& text) { return withLine(settings, 3, text); }, "1",
             itemPlace(3, QStringLiteral("LoadWS")), readSettings([](const Settings& read) {
                 return QString::number(read.loadWorkspace);
             })});

        const QString wsp = dir_.filePath(QStringLiteral("KRV.wsp"));
        Workspace open;
        open.windows[Workspace::Terminal] = {true, 300, 450, 3000, 6000};
        const QByteArray workspace = open.bytes();
        readerWriters_.append(
            {"KRV.wsp window place",
             [workspace](const QByteArray& text) { return withLine(workspace, 14, text); }, "100",
             itemPlace(14, QStringLiteral("Terminal top")),
             [wsp](const QByteArray& bytes) {
                 writeFile(wsp, bytes);
                 const Workspace read = Workspace::read(wsp);
                 const Workspace::Place& terminal = read.windows[Workspace::Terminal];
                 return ReaderWriter::Read{plainNumberText(terminal.top),
                                           QStringLiteral("%1 %2 %3 %4 %5")
                                               .arg(terminal.top)
                                               .arg(terminal.left)
                                               .arg(terminal.height)
                                               .arg(terminal.width)
                                               .arg(read.scriptPane),
                                           read.bytes()};
             }});

        // An image's bytes, as a file holds them and as the worksheet is typed: what is
        // programmed is the digits, and what is saved reads back to the same worksheet.
        const auto readImage = [](const QByteArray& bytes) {
            const asc::Image image = asc::read(bytes);
            const QString text = QString::fromLatin1(image.worksheet);
            return ReaderWriter::Read{QString::fromLatin1(programmer::imageDigits(text).digits),
                                      text, asc::write(image.preamble, image.worksheet)};
        };
        readerWriters_.append(
            {"image",
             [](const QByteArray& text) { return asc::defaultPreamble() + text + " B6\r\n\x03"; },
             "A5", QStringLiteral("Line 2"),
             [readImage](const QByteArray& bytes) {
                 ReaderWriter::Read read = readImage(bytes);
                 read.value.chop(2);
                 return read;
             }});
        readerWriters_.append(
            {"EEPROM worksheet", [](const QByteArray& text) { return text + " B6"; }, "A5",
             QStringLiteral("Line 1"),
             [readImage](const QByteArray& bytes) {
                 // The worksheet typed, or the file its save wrote.
                 if (bytes.startsWith('\x02'))
                     return readImage(bytes);
                 const QString text = QString::fromLatin1(bytes);
                 if (const std::optional<QString> problem = asc::worksheetProblem(text))
                     throw Error(errors::InvalidFileFormat, *problem);
                 ReaderWriter::Read read = readImage(asc::write(asc::defaultPreamble(), bytes));
                 read.value.chop(2);
                 return read;
             }});

        // A script's lines are sent as they stand: every character is kept.
        readerWriters_.append({"script",
                               [](const QByteArray& text) { return "V" + text + "\r\nZ3\r\n"; },
                               "3.3", QString(),
                               [](const QByteArray& bytes) {
                                   const QString script = scriptFromFile(bytes);
                                   return ReaderWriter::Read{script.section(u'\n', 0, 0).mid(1),
                                                             script, scriptToFile(script)};
                               },
                               true});
    }

    QTemporaryDir dir_;
    QList<ShapedReader> readers_;
    QList<ConfigFileType> configTypes_;
    QList<ReaderWriter> readerWriters_;
};

QTEST_MAIN(TestReaders)
#include "test_readers.moc"
