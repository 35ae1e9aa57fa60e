// Every chip panel's configuration file table against the panel's own controls: an item whose
// name finds no control, or finds another kind of control than its table says, would be saved
// empty and never loaded back; a range unlike its control's would refuse good files or let the
// control cut a value short.

#include "app/ismmain.h"
#include "common/charfilter.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/numbers.h"
#include "openwindow.h"
#include "panels/common/configcontrols.h"
#include "panels/receiver/receiverpanel.h"
#include "panels/transceiver/transceiverpanel.h"
#include "panels/transmitter/transmitterpanel.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

using namespace krv;

namespace {

const ConfigFileType& configTypeOf(QWidget* panel) {
    if (auto* trx = qobject_cast<TransceiverPanel*>(panel))
        return trx::fileType(trx->chip());
    if (auto* tx = qobject_cast<TransmitterPanel*>(panel))
        return tx->traits().file;
    const bool hr658 = panel->objectName() == QStringLiteral("Ovalt");
    return receiver::fileType(hr658 ? receiver::Chip::HR658 : receiver::Chip::HR651);
}

// What the item's control takes, or why it cannot hold the item.
QString mismatch(const ConfigItem& item, QObject* control) {
    using Kind = ConfigItem::Kind;
    const auto range = [&item](long long lo, long long hi) {
        return item.minimum == lo && item.maximum == hi
                   ? QString()
                   : QStringLiteral("takes %1..%2, the table says %3..%4")
                         .arg(lo)
                         .arg(hi)
                         .arg(item.minimum)
                         .arg(item.maximum);
    };
    if (item.kind == Kind::Boolean)
        return qobject_cast<QRadioButton*>(control) ? QString()
                                                    : QStringLiteral("is no option button");
    if (item.kind == Kind::Integer) {
        if (qobject_cast<QCheckBox*>(control))
            return range(0, 2);
        if (auto* scroll = qobject_cast<QScrollBar*>(control))
            return range(scroll->minimum(), scroll->maximum());
        if (auto* list = qobject_cast<QComboBox*>(control))
            return range(-1, list->count() - 1);
        return QStringLiteral("holds no number");
    }
    if (qobject_cast<QComboBox*>(control)) {
        if (item.holds != ConfigItem::Holds::Anything)
            return QStringLiteral("is a list's entry, not a box's number");
        return item.maxLength == 0 ? QString() : QStringLiteral("is a list without a length");
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // Every box of a panel takes a number: its text is read whole or the file refused.
        if (item.holds == ConfigItem::Holds::Anything)
            return QStringLiteral("is a box whose text the file does not hold to a number");
        // A box that takes only some characters holds its length by its filter.
        const int length = filteredLength(edit) > 0                      ? filteredLength(edit)
                           : edit->maxLength() < QLineEdit().maxLength() ? edit->maxLength()
                                                                         : 0;
        return item.maxLength == length ? QString()
                                        : QStringLiteral("holds %1 characters, the table says %2")
                                              .arg(length)
                                              .arg(item.maxLength);
    }
    return QStringLiteral("holds no text");
}

// Everything a panel shows that a user sets or reads: every box and word, every list, check box,
// option and slider, by name; the status line aside.
QStringList panelState(const QWidget* panel) {
    QStringList state;
    for (const QLineEdit* box : panel->findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty() && box->objectName() != QStringLiteral("Statusline"))
            state << box->objectName() + u'=' + box->text();
    for (const QComboBox* list : panel->findChildren<QComboBox*>())
        state << list->objectName() +
                     QStringLiteral("=%1 %2").arg(list->currentIndex()).arg(list->currentText());
    for (const QCheckBox* box : panel->findChildren<QCheckBox*>())
        state << box->objectName() + QStringLiteral("=%1").arg(int(box->checkState()));
    for (const QRadioButton* option : panel->findChildren<QRadioButton*>())
        state << option->objectName() + QStringLiteral("=%1").arg(option->isChecked());
    for (const QAbstractSlider* slider : panel->findChildren<QAbstractSlider*>())
        if (!slider->objectName().isEmpty())
            state << slider->objectName() + QStringLiteral("=%1").arg(slider->value());
    return state;
}

// Types the text into the box as a user does, one key at a time, and leaves it by the keyboard.
void typeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    test::typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Loads `bytes` into the panel as the configuration file at `path`; the messages are that load's.
void loadBytes(test::Rig& rig, QWidget* panel, const QString& path, const QByteArray& bytes) {
    writeBytes(path, bytes);
    rig.dialogs().messages.clear();
    rig.dialogs().files = {path};
    panel->findChild<QPushButton*>(QStringLiteral("ConfLoad"))->click();
}

} // namespace

class ConfigTablesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyItemFitsItsControl_data() {
        QTest::addColumn<QString>("form");
        for (const char* form :
             {"YambleV3", "FRM_Zenth", "DruskV1", "Ovalt", "MivraV2", "PelkoV1", "HT539"})
            QTest::newRow(form) << QString::fromLatin1(form);
    }
    void everyItemFitsItsControl() {
        QFETCH(QString, form);
        test::Rig rig;
        rig.start();
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const QList<ConfigItem>& items = configTypeOf(panel).items;
        QVERIFY(!items.isEmpty());
        QStringList faults;
        for (const ConfigItem& item : items) {
            if (item.name == QStringLiteral("Pref_Voltage")) {
                if (!item.positiveNumber || item.kind != ConfigItem::Kind::Text ||
                    item.holds != ConfigItem::Holds::Number)
                    faults << item.name + QStringLiteral(" is no voltage");
                continue;
            }
            if (item.name == QStringLiteral("Pref_RxLinkTimeout"))
                continue;
            const QList<QObject*> controls = panel->findChildren<QObject*>(item.name);
            if (controls.size() != 1) {
                faults << item.name + QStringLiteral(" names %1 controls").arg(controls.size());
                continue;
            }
            if (const QString fault = mismatch(item, controls.first()); !fault.isEmpty())
                faults << item.name + u' ' + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A box's text in a configuration file is its whole value: a number that goes on after a
    // blank, a second point or a thousands comma would load as its first part, without a word,
    // and an empty box holds no number. The file is refused whole, by line and item, and the
    // panel stays as it was.
    void aBoxTextThatIsNoWholeValueRefusesTheFile_data() { everyItemFitsItsControl_data(); }
    void aBoxTextThatIsNoWholeValueRefusesTheFile() {
        QFETCH(QString, form);
        test::Rig rig;
        rig.start();
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        const QList<ConfigItem>& items = type.items;
        const ConfigValues shown = collectConfigValues(*panel, rig.main(), items);
        // The banner, then one item a line.
        const QList<QByteArray> lines = writeConfigItems(type, shown).split('\n');
        const QString path = rig.folder() + QStringLiteral("/refused.") + type.extension;
        int checked = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ConfigItem& item = items[i];
            if (item.holds == ConfigItem::Holds::Anything)
                continue;
            const bool hex = item.holds == ConfigItem::Holds::Hexadecimal;
            for (const QString& text : hex ? QStringList{"2 D", "0x"}
                                           : QStringList{"434 5", "434.5.1", "9,600", "",
                                                         QStringLiteral("1\u00A0234.5")}) {
                QList<QByteArray> changed = lines;
                changed[i + 1] = '"' + text.toLatin1() + "\"\r";
                loadBytes(rig, panel, path, changed.join('\n'));
                const QString named =
                    QStringLiteral("Type mismatch in line %1 (%2): \"%3\" is not %4")
                        .arg(i + 2)
                        .arg(item.name, text,
                             hex ? QStringLiteral("hexadecimal digits alone")
                                 : QStringLiteral("one number"));
                QCOMPARE(rig.messageTexts().size(), 1);
                QVERIFY2(rig.messageTexts()[0].contains(named), qPrintable(rig.messageTexts()[0]));
                QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("File open error"));
                const ConfigValues after = collectConfigValues(*panel, rig.main(), items);
                QCOMPARE(after.texts, shown.texts);
                QCOMPARE(after.numbers, shown.numbers);
                QCOMPARE(after.flags, shown.flags);
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // A text holding a double quote is none the file can hold: loaded, it would make every later
    // save fail. Each text item of every panel refuses it by line and item, and the panel stays
    // as it was.
    void aTextTheWriterCannotWriteRefusesTheFile_data() { everyItemFitsItsControl_data(); }
    void aTextTheWriterCannotWriteRefusesTheFile() {
        QFETCH(QString, form);
        test::Rig rig;
        rig.start();
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        const QList<ConfigItem>& items = type.items;
        const QStringList before = panelState(panel);
        const QList<QByteArray> lines =
            writeConfigItems(type, collectConfigValues(*panel, rig.main(), items)).split('\n');
        const QString path = rig.folder() + QStringLiteral("/quote.") + type.extension;
        int checked = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].kind != ConfigItem::Kind::Text)
                continue;
            QList<QByteArray> changed = lines;
            changed[i + 1].insert(changed[i + 1].lastIndexOf('"'), '"');
            loadBytes(rig, panel, path, changed.join('\n'));
            QCOMPARE(rig.messageTexts().size(), 1);
            QCOMPARE(rig.messageTexts()[0].section(u'\r', 0, 0),
                     QStringLiteral("Error occured:13,Type mismatch in line %1 (%2)")
                         .arg(i + 2)
                         .arg(items[i].name));
            QCOMPARE(panelState(panel), before);
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Whatever a panel's boxes hold, typed key by key and left, its file loads back into a fresh
    // panel to the same state: every box, word, list and option. A box's item is read as the
    // same text typed into the box ("1A" and "9.6k" are what the box holds, "2,5" its 2.5).
    void whatAPanelSavesItLoadsBack_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        for (const char* form :
             {"YambleV3", "FRM_Zenth", "DruskV1", "Ovalt", "MivraV2", "PelkoV1", "HT539"})
            for (const char* typed : {"1A", "9.6k", "12abc", "2,5", "3"})
                QTest::addRow("%s %s", form, typed)
                    << QString::fromLatin1(form) << QString::fromLatin1(typed);
    }
    void whatAPanelSavesItLoadsBack() {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        rig.main().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&rig.main(), krv::test::waitLimitMs()));
        QWidget* panel = test::open(rig.main(), form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        int typedInto = 0;
        for (const ConfigItem& item : type.items) {
            auto* box = item.holds == ConfigItem::Holds::Number && !item.positiveNumber
                            ? panel->findChild<QLineEdit*>(item.name)
                            : nullptr;
            if (!box || !box->isVisible() || !box->isEnabled() || box->isReadOnly())
                continue;
            typeAndLeave(box, typed);
            ++typedInto;
        }
        QVERIFY(typedInto > 0);
        const QStringList saved = panelState(panel);
        const QString path = rig.folder() + QStringLiteral("/typed.") + type.extension;
        rig.dialogs().files << path;
        panel->findChild<QPushButton*>(QStringLiteral("ConfSave"))->click();
        rig.main().unloadForm(form);
        test::drainEvents();
        rig.dialogs().messages.clear();
        panel = test::open(rig.main(), form);
        QVERIFY(panel);
        rig.dialogs().files << path;
        panel->findChild<QPushButton*>(QStringLiteral("ConfLoad"))->click();
        QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
        test::drainEvents();
        QCOMPARE(rig.messageTexts(), QStringList());
        const QStringList loaded = panelState(panel);
        QStringList differ;
        for (qsizetype i = 0; i < saved.size() && i < loaded.size(); ++i)
            if (saved[i] != loaded[i])
                differ << saved[i] + QStringLiteral(" loaded as ") + loaded[i];
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QStringLiteral("; "))));
        QCOMPARE(loaded, saved);
    }

    // A list's text in a file need not be one of its entries. It leaves the list and its field
    // as they were, or stands for the entry whose field the list gives every other text ("Slow",
    // "fo - df", "120 kHz"): the panel, words and all, is then as after the file with that entry.
    // The output power reads the level its text starts with: a text whose number is an entry's
    // level stands for that entry ("-6" and "-6dB" for "-6 dB"); one that reads a level it does
    // not mean ("Bogus" as Pmax, "-7" as -6 dB) refuses the file, by line and item, and the panel
    // stays as it was.
    void aListTextThatIsNoEntryLoadsAsTheListReadsIt_data() { everyItemFitsItsControl_data(); }
    void aListTextThatIsNoEntryLoadsAsTheListReadsIt() {
        QFETCH(QString, form);
        test::Rig rig;
        rig.start();
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        const QList<ConfigItem>& items = type.items;
        const QString path = rig.folder() + QStringLiteral("/entry.") + type.extension;
        // The panel and the messages after loading the bytes.
        const auto load = [&](const QByteArray& bytes) {
            loadBytes(rig, panel, path, bytes);
            return panelState(panel) + rig.messageTexts();
        };
        int checked = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ConfigItem& item = items[i];
            auto* list = panel->findChild<QComboBox*>(item.name);
            if (item.kind != ConfigItem::Kind::Text || !list || list->isEditable())
                continue;
            // An entry other than the one the text stands for, so that the load shows its work.
            for (int entry = list->count() - 1; entry >= 0; --entry)
                if (list->itemText(entry) != item.otherEntry) {
                    list->setCurrentIndex(entry);
                    break;
                }
            const QString shown = list->currentText();
            QList<QByteArray> lines =
                writeConfigItems(type, collectConfigValues(*panel, rig.main(), items)).split('\n');
            const QStringList asSaved = load(lines.join('\n'));
            lines[i + 1] = "\"Bogus\"\r";
            const QStringList loaded = load(lines.join('\n'));
            const QString where = item.name + QStringLiteral(" of ") + form;
            switch (item.otherText) {
            case ConfigItem::OtherText::Kept:
                QVERIFY2(list->currentText() == shown, qPrintable(where));
                QCOMPARE(loaded, asSaved);
                break;
            case ConfigItem::OtherText::Entry: {
                QVERIFY2(list->currentText() == item.otherEntry, qPrintable(where));
                QVERIFY2(loaded != asSaved, qPrintable(where));
                list->setCurrentText(shown);
                lines[i + 1] = '"' + item.otherEntry.toLatin1() + "\"\r";
                QCOMPARE(load(lines.join('\n')), loaded);
                break;
            }
            case ConfigItem::OtherText::Level: {
                QCOMPARE(rig.messageTexts().size(), 1);
                QCOMPARE(panelState(panel), asSaved.first(panelState(panel).size()));
                lines[i + 1] = "\"-6 dB\"\r";
                const QStringList entry = load(lines.join('\n'));
                QVERIFY2(list->currentText() == QStringLiteral("-6 dB"), qPrintable(where));
                for (const char* text : {"-6", "-6dB", " -6.0 dB", "-6 dBm", "-7", "Bogus"}) {
                    list->setCurrentText(shown);
                    lines[i + 1] = '"' + QByteArray(text) + "\"\r";
                    const QStringList loadedText = load(lines.join('\n'));
                    const QString row = where + QStringLiteral(", \"%1\"").arg(text);
                    if (QByteArray(text) == "-7" || QByteArray(text) == "Bogus") {
                        QCOMPARE(rig.messageTexts().size(), 1);
                        QVERIFY2(rig.messageTexts()[0].startsWith(
                                     QStringLiteral("Error occured:380,Invalid property value in "
                                                    "line %1 (%2): \"%3\" is none of the list's "
                                                    "entries")
                                         .arg(i + 2)
                                         .arg(item.name, text)),
                                 qPrintable(rig.messageTexts()[0]));
                        QVERIFY2(list->currentText() == shown, qPrintable(row));
                    } else {
                        QVERIFY2(loadedText == entry, qPrintable(row));
                    }
                }
                break;
            }
            }
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // A spacing character that is no blank after a box's number (a no-break space, a form feed,
    // a vertical tab) is text after the number, as " MHz" and a tab are: the item loads as the
    // same text with a space after the number. Before the number it leaves the text without one,
    // which the box would read as 0: the file is refused by line and item, and the panel stays as
    // it was. The supply voltage is one number alone: only the tab is a blank around it; a box
    // one character long holds nothing after its number. (Loaded with the board connected, as a
    // load sends the supply.)
    void spacingAfterABoxNumberIsTextAfterIt_data() { everyItemFitsItsControl_data(); }
    void spacingAfterABoxNumberIsTextAfterIt() {
        QFETCH(QString, form);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        const QList<ConfigItem>& items = type.items;
        const QString path = rig.folder() + QStringLiteral("/spacing.") + type.extension;
        const QList<QByteArray> lines =
            writeConfigItems(type, collectConfigValues(*panel, rig.main(), items)).split('\n');
        // The panel and the main window's supply voltage.
        const auto state = [&] { return panelState(panel) << rig.main().Pref_Voltage; };
        // That after loading the item's text, and the messages.
        const auto load = [&](qsizetype i, const QByteArray& text) {
            QList<QByteArray> changed = lines;
            changed[i + 1] = '"' + text + "\"\r";
            loadBytes(rig, panel, path, changed.join('\n'));
            test::waitUntil([&] { return rig.main().CommState == 0; });
            return state() << rig.messageTexts();
        };
        int checked = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ConfigItem& item = items[i];
            if (item.holds != ConfigItem::Holds::Number)
                continue;
            const QByteArray number = lines[i + 1].mid(1, lines[i + 1].lastIndexOf('"') - 1);
            QVERIFY2(startsWithNumber(QString::fromLatin1(number)), number.constData());
            // A box one character long holds nothing after its number.
            const bool room = item.maxLength == 0 || number.size() < item.maxLength;
            for (const QByteArray blank : {"\t", "\xA0", "\f", "\v"}) {
                for (const bool before : {false, true}) {
                    const QByteArray text = before ? blank + number : number + blank;
                    const QString row = item.name + QStringLiteral(" of ") + form + u' ' +
                                        QString::fromLatin1(text.toPercentEncoding());
                    const bool loads = room && (blank == "\t" || (!before && !item.positiveNumber));
                    if (loads) {
                        const QStringList spaced = load(i, before ? " " + number : number + " ");
                        QVERIFY2(rig.messageTexts().isEmpty(), qPrintable(row));
                        QVERIFY2(load(i, text) == spaced, qPrintable(row));
                        continue;
                    }
                    const QStringList was = state();
                    const QStringList loaded = load(i, text);
                    QCOMPARE(rig.messageTexts().size(), 1);
                    QVERIFY2(rig.messageTexts()[0].contains(itemPlace(i + 2, item.name)),
                             qPrintable(rig.messageTexts()[0]));
                    QVERIFY2(loaded.first(was.size()) == was, qPrintable(row));
                }
            }
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // The supply voltage a file brings is read once: what passed the check is what the board is
    // sent (a form feed before 3.3 once passed as 3.3 and sent 2.0 V). The blanks around it are
    // the space and the tab; a no-break space, a form feed or a vertical tab beside the number
    // refuses the file by line and item, and the board is sent nothing.
    void theSupplyVoltageSentIsTheOneRead_data() { everyItemFitsItsControl_data(); }
    void theSupplyVoltageSentIsTheOneRead() {
        QFETCH(QString, form);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        QWidget* panel = rig.main().form(form);
        QVERIFY(panel);
        const ConfigFileType& type = configTypeOf(panel);
        const qsizetype voltage =
            std::find_if(type.items.cbegin(), type.items.cend(),
                         [](const ConfigItem& item) { return item.positiveNumber; }) -
            type.items.cbegin();
        QList<QByteArray> lines =
            writeConfigItems(type, collectConfigValues(*panel, rig.main(), type.items)).split('\n');
        const QString path = rig.folder() + QStringLiteral("/supply.") + type.extension;
        for (const QByteArray blank : {" ", "\t", "\xA0", "\f", "\v"}) {
            for (const QByteArray& text : {blank + "3.3", "3.3" + blank}) {
                rig.main().Pref_Voltage = QStringLiteral("2.5");
                lines[voltage + 1] = '"' + text + "\"\r";
                rig.board().clearReceived();
                loadBytes(rig, panel, path, lines.join('\n'));
                QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
                const QString row = QString::fromLatin1(text.toPercentEncoding());
                if (blank == " " || blank == "\t") {
                    QVERIFY2(rig.messageTexts().isEmpty(), qPrintable(row));
                    QCOMPARE(rig.board().receivedLines(), QStringList{"VA1"});
                    QCOMPARE(rig.main().Pref_Voltage, QStringLiteral("3.3"));
                } else {
                    QCOMPARE(rig.messageTexts().size(), 1);
                    QVERIFY2(rig.messageTexts()[0].contains(
                                 itemPlace(voltage + 2, QStringLiteral("Pref_Voltage"))),
                             qPrintable(rig.messageTexts()[0]));
                    QVERIFY2(rig.board().receivedLines().isEmpty(), qPrintable(row));
                    QCOMPARE(rig.main().Pref_Voltage, QStringLiteral("2.5"));
                }
            }
        }
    }
};

QTEST_MAIN(ConfigTablesTest)
#include "test_configtables.moc"
