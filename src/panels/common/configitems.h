#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

namespace krv {

// One item of a chip configuration file: how the file writes it (a text in double quotes,
// #TRUE# / #FALSE#, a whole number) and what the control behind it takes. The file holds what
// the panel shows, not its words; every family lists its items in file order and builds them
// with the functions below.
struct ConfigItem {
    enum class Kind { Text, Boolean, Integer };
    QString name; // the control's name, or the main window's variable ("Pref_Voltage")
    Kind kind = Kind::Text;
    // Integer items: the whole numbers the control takes.
    long long minimum = std::numeric_limits<long long>::min();
    long long maximum = std::numeric_limits<long long>::max();
    // Text items: what the text is. A box's value is read as the box reads it typed, or the file
    // is refused: a text read only up to a blank or a second point ("434 5", "434.5.1") would load
    // a value other than the one written, without a word.
    enum class Holds {
        Anything,    // a list's entry, a name
        Number,      // a decimal number as typed into its box (typedNumberText); the supply
                     // voltage one number alone (numberValue)
        Hexadecimal, // hexadecimal digits, or nothing
    };
    Holds holds = Holds::Anything;
    // Text items: the most characters the box holds (0: any), and whether the text must be a
    // number above zero.
    int maxLength = 0;
    bool positiveNumber = false;
    // Lists stored by their text: what a text that is none of the list's entries does (a file's
    // list text need not be one). It leaves the list and its field as they were (Kept: read as
    // the empty text that a list without a selection saves), stands for the entry `otherEntry`,
    // whose field the list's handler gives every other text, or, where the handler reads the
    // level of the number the text starts with (an output power), stands for the entry of
    // `levelEntries` with that level ("-6" and "-6dB" as "-6 dB"). A text without a leading
    // number (read as level 0, Pmax) or whose number is no entry's level ("-7", read as -6 dB)
    // does not mean what the handler would read: it refuses the file.
    enum class OtherText { Kept, Entry, Level };
    OtherText otherText = OtherText::Kept;
    QString otherEntry;
    QStringList levelEntries;
    // Texts the list does not offer that its handler reads as the field of an entry, by that
    // entry; where the list offers neither, the text is another text.
    QHash<QString, QString> sameAs;

    // An option button's state.
    static ConfigItem option(const QString& name);
    // A check box's value: 0, 1 or 2 (greyed).
    static ConfigItem checkBox(const QString& name);
    // A list's selection index, -1 for none.
    static ConfigItem listIndex(const QString& name, int entries);
    // A scroll bar's position, 0 .. maximum.
    static ConfigItem scrollBar(const QString& name, int maximum);
    // A whole number held by the main window.
    static ConfigItem number(const QString& name, long long minimum, long long maximum);
    // A list's text, or a text of any kind; a longer text than the box holds would be cut short.
    static ConfigItem text(const QString& name, int maxLength = 0);
    // A list stored by its text whose handler gives every text that is none of its entries the
    // field of `otherEntry`.
    static ConfigItem listOr(const QString& name, const QString& otherEntry);
    // A list stored by its text whose handler reads the level its text starts with, among
    // `entries` (those it may hold).
    static ConfigItem levelList(const QString& name, const QStringList& entries);
    // A list stored by its text whose handler also reads texts it does not offer, by the entries
    // whose fields they give.
    static ConfigItem listReading(const QString& name, const QHash<QString, QString>& sameAs);
    // The text of a box that takes a decimal number.
    static ConfigItem numberBox(const QString& name, int maxLength = 0);
    // The text of a box that takes hexadecimal digits.
    static ConfigItem hexBox(const QString& name, int maxLength);
    // The main window's supply voltage, "Pref_Voltage": a text that is a number above zero.
    static ConfigItem voltage();
};

// The items of one file by name.
struct ConfigValues {
    QHash<QString, QString> texts;
    QHash<QString, bool> flags;
    QHash<QString, long long> numbers;
    // The line each item was read from; none for values collected from a panel.
    QHash<QString, qsizetype> lines;
    // The supply voltage item's value as the reader read it; what the board is sent.
    double voltage = 0;

    QString text(const QString& name) const { return texts.value(name); }
    bool flag(const QString& name) const { return flags.value(name); }
    long long number(const QString& name) const { return numbers.value(name); }
};

// A chip configuration file type: the dialogs' texts, the banner line and the items after it.
struct ConfigFileType {
    QString extension; // "trc"
    QString filter;    // the dialogs' filter, in the dialog seam's notation
    QString banner;
    QString versionDescription = QStringLiteral("Incorrect configuration file version"); // 1226
    QString openTitle;
    QString saveTitle;
    QList<ConfigItem> items; // banner excluded
    // The entries a list takes from a file whose own items choose them (the revision it names
    // decides the list), by the list's name; none where the list takes the entries it holds.
    std::function<std::optional<QStringList>(const QString& name, const ConfigValues& values)>
        fileEntries;

    QString pattern() const { return QStringLiteral("*.") + extension; }
};

// The file's bytes, byte-exact in item order.
QByteArray writeConfigItems(const ConfigFileType& type, const ConfigValues& values);

// Reads the banner and the items by their kinds. Throws krv::Error: 62 for a missing line, 1226
// with the type's description for another banner, 13 for an item of the wrong kind (a text
// holding a double quote among them, which no file can hold), a number that is not whole or a
// box's text that is not what the box holds (Holds), naming its line and item ("Type mismatch in
// line 20 (FreqCenter): ..."; every such box of the file in one message). A box that takes a
// decimal number reads its item as the same text typed into it reads (writtenNumberText, a
// leading number with letters after it as "12abc"), and holds it in the program's form, so that
// whatever the box can hold, the file that saves it loads back. The supply voltage is one number
// between blanks (numberValue): its text is kept without the blanks, its value in `voltage`.
ConfigValues readConfigItems(const ConfigFileType& type, const QByteArray& bytes);

// Whether a list of the panel takes `text` as it stands, once the file's `values` are in place;
// lists stored by their text only.
using ListTakes =
    std::function<bool(const ConfigItem& item, const QString& text, const ConfigValues& values)>;

// The whole file checked before anything of it is used: readConfigItems, then every value against
// what its item's control takes. A list's text that `listTakes` refuses is read as its item says
// (OtherText, sameAs) and held so: the entry it stands for, or the empty text that leaves the
// list as it was. Throws krv::Error as readConfigItems does, and 380 naming the line and item of
// every value its control cannot take (in one message): a number out of its range, a text longer
// than its box, a voltage not above zero, a list's text that its item refuses.
ConfigValues readConfigFile(const ConfigFileType& type, const QByteArray& bytes,
                            const ListTakes& listTakes = {});

} // namespace krv
