/*
 * Describes configuration items and converts ConfigValues to and from file bytes through
 * ItemWriter and ItemReader. Reading runs in two passes: readConfigItems reads the banner and then
 * each item in the type's order by its kind, parsing box texts and recording each item's line, and
 * checkConfigValues then tests every value against its item's limits and the panel's lists,
 * rewriting list texts that the list does not take. Refused box texts and refused values are
 * gathered so one message names them all, while an item of the wrong kind stops reading at once.
 * readConfigFile runs both passes in that order.
 */
#include "configitems.h"

#include "common/error.h"
#include "common/itemfile.h"
#include "common/numbers.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace krv {

ConfigItem ConfigItem::option(const QString& name) {
    ConfigItem item;
    item.name = name;
    item.kind = Kind::Boolean;
    return item;
}

ConfigItem ConfigItem::checkBox(const QString& name) {
    // A check box is an Integer item limited to 0..2, so a file's 3 is refused by the range check.
    return number(name, 0, 2);
}

ConfigItem ConfigItem::listIndex(const QString& name, int entries) {
    // -1 stands for no selection, so a list of 4 entries takes -1..3, and one of 0 entries only
    // -1.
    return number(name, -1, entries - 1);
}

ConfigItem ConfigItem::scrollBar(const QString& name, int maximum) {
    return number(name, 0, maximum);
}

ConfigItem ConfigItem::number(const QString& name, long long minimum, long long maximum) {
    ConfigItem item;
    item.name = name;
    item.kind = Kind::Integer;
    item.minimum = minimum;
    item.maximum = maximum;
    return item;
}

// The kind stays Text and holds stays Anything, so the text is checked only for length and, where
// a list takes it, against its entries.
ConfigItem ConfigItem::text(const QString& name, int maxLength) {
    ConfigItem item;
    item.name = name;
    item.maxLength = maxLength;
    return item;
}

ConfigItem ConfigItem::listOr(const QString& name, const QString& otherEntry) {
    ConfigItem item = text(name);
    item.otherText = OtherText::Entry;
    item.otherEntry = otherEntry;
    return item;
}

ConfigItem ConfigItem::levelList(const QString& name, const QStringList& entries) {
    ConfigItem item = text(name);
    item.otherText = OtherText::Level;
    item.levelEntries = entries;
    return item;
}

ConfigItem ConfigItem::listReading(const QString& name, const QHash<QString, QString>& sameAs) {
    ConfigItem item = text(name);
    item.sameAs = sameAs;
    return item;
}

ConfigItem ConfigItem::numberBox(const QString& name, int maxLength) {
    ConfigItem item = text(name, maxLength);
    item.holds = Holds::Number;
    return item;
}

ConfigItem ConfigItem::hexBox(const QString& name, int maxLength) {
    ConfigItem item = text(name, maxLength);
    item.holds = Holds::Hexadecimal;
    return item;
}

ConfigItem ConfigItem::voltage() {
    // numberBox sets Holds::Number, and positiveNumber then moves boxReading to the one-number
    // parse and valueProblem to the above-zero test.
    ConfigItem item = numberBox(QStringLiteral("Pref_Voltage"));
    item.positiveNumber = true;
    return item;
}

// The banner goes first, then each item in type.items order by its kind; a value missing from
// ConfigValues is written as an empty text, #FALSE# or 0.
QByteArray writeConfigItems(const ConfigFileType& type, const ConfigValues& values) {
    ItemWriter writer;
    writer.text(type.banner);
    for (const ConfigItem& item : type.items) {
        switch (item.kind) {
        case ConfigItem::Kind::Text:
            writer.text(values.text(item.name), item.name);
            break;
        case ConfigItem::Kind::Boolean:
            writer.boolean(values.flag(item.name));
            break;
        case ConfigItem::Kind::Integer:
            writer.number(values.number(item.name));
            break;
        }
    }
    return writer.bytes();
}

namespace {

Error typeMismatch(const QString& where = QString()) {
    return Error(errors::TypeMismatch, QStringLiteral("Type mismatch") + where);
}

QString readerPlace(const ItemReader& reader, const ConfigItem& item) {
    return itemPlace(reader.line(), item.name);
}

// A box's text as the box reads it, and the supply voltage's value; none when it reads none: the
// same text typed into the box would be refused there.
struct BoxReading {
    QString text;
    double volts = 0;
};

std::optional<BoxReading> boxReading(const ConfigItem& item, const QString& text) {
    switch (item.holds) {
    case ConfigItem::Holds::Anything:
        return BoxReading{text};
    case ConfigItem::Holds::Number: {
        // The supply voltage is the main window's, no box's: its text is one number, kept
        // without the blanks around it.
        if (item.positiveNumber) {
            // The value parsed here is kept for ConfigValues::voltage, so the value checked above
            // zero is the one later sent to the board.
            const std::optional<double> volts = numberValue(text);
            if (!volts)
                return std::nullopt;
            return BoxReading{withoutBlanks(text).toString(), *volts};
        }
        // Other number boxes take the text as the box would read it typed and need a leading
        // number, so "12abc" passes in the form writtenNumberText gives while "abc" is refused.
        const std::optional<QString> typed = writtenNumberText(text);
        if (typed && startsWithNumber(*typed))
            return BoxReading{*typed};
        return std::nullopt;
    }
    case ConfigItem::Holds::Hexadecimal:
        // An empty hex box passes, as does any text hexValue accepts.
        if (text.isEmpty() || hexValue(text))
            return BoxReading{text};
        return std::nullopt;
    }
    return std::nullopt;
}

// Number boxes and the voltage share the second reason.
QString unreadReason(const ConfigItem& item) {
    return item.holds == ConfigItem::Holds::Hexadecimal
               ? QStringLiteral("is not hexadecimal digits alone")
               : QStringLiteral("is not one number");
}

// The text a list takes for a file's text that is none of its entries: the entry it stands for,
// the empty text that leaves the list as it was, or none when the item refuses it.
std::optional<QString> otherListText(const ConfigItem& item, const QString& text,
                                     const ConfigValues& values, const ListTakes& listTakes) {
    // sameAs is tried first, and its entry is used only when the list takes it; otherwise the
    // item's OtherText rule decides.
    if (const auto same = item.sameAs.constFind(text);
        same != item.sameAs.cend() && listTakes(item, *same, values))
        return *same;
    switch (item.otherText) {
    case ConfigItem::OtherText::Kept:
        return QString();
    // The otherEntry is returned without asking listTakes.
    case ConfigItem::OtherText::Entry:
        return item.otherEntry;
    case ConfigItem::OtherText::Level:
        // Leading numbers are compared, so "-6dB" matches an entry "-6 dB"; no leading number, or
        // no entry of that level, gives nullopt and refuses the file.
        if (startsWithNumber(text))
            for (const QString& entry : item.levelEntries)
                if (leadingNumber(entry) == leadingNumber(text) && listTakes(item, entry, values))
                    return entry;
        return std::nullopt;
    }
    return std::nullopt;
}

// Why the item's control cannot take its value, or nothing when it can. A list's text is held
// as the list takes it.
std::optional<QString> valueProblem(const ConfigItem& item, ConfigValues& values,
                                    const ListTakes& listTakes) {
    switch (item.kind) {
    case ConfigItem::Kind::Text: {
        const QString text = values.text(item.name);
        // A maxLength of 0 means any length.
        if (item.maxLength > 0 && text.size() > item.maxLength)
            return QStringLiteral("\"%1\" is longer than %2 characters")
                .arg(text)
                .arg(item.maxLength);
        // The test reads the value parsed in readConfigItems, not the text, so "0" or "-1" fail
        // here.
        if (item.positiveNumber && !(values.voltage > 0))
            return QStringLiteral("\"%1\" is not above 0").arg(text);
        // Only Anything texts are treated as lists, and with an empty listTakes, as when no parent
        // panel is given, lists are not checked.
        if (item.holds == ConfigItem::Holds::Anything && listTakes &&
            !listTakes(item, text, values)) {
            const std::optional<QString> taken = otherListText(item, text, values, listTakes);
            if (!taken)
                return QStringLiteral("\"%1\" is none of the list's entries").arg(text);
            // The replacement is written back into values, so later items and the caller see the
            // text the list will be set to.
            values.texts.insert(item.name, *taken);
        }
        return std::nullopt;
    }
    case ConfigItem::Kind::Boolean:
        return std::nullopt;
    case ConfigItem::Kind::Integer: {
        const long long value = values.number(item.name);
        if (value >= item.minimum && value <= item.maximum)
            return std::nullopt;
        // A check box holding 3 gives "3 is not 0 to 2".
        return QStringLiteral("%1 is not %2 to %3").arg(value).arg(item.minimum).arg(item.maximum);
    }
    }
    return std::nullopt;
}

// Every value its control cannot take, named by line and item in one message.
void checkConfigValues(const QList<ConfigItem>& items, ConfigValues& values,
                       const ListTakes& listTakes) {
    QStringList refused;
    for (const ConfigItem& item : items)
        if (const std::optional<QString> problem = valueProblem(item, values, listTakes))
            refused << itemPlace(values.lines.value(item.name), item.name) + QStringLiteral(": ") +
                           *problem;
    if (!refused.isEmpty())
        throw invalidPropertyValue(QStringLiteral(" in ") + refused.join(QStringLiteral("; ")));
}

} // namespace

ConfigValues readConfigItems(const ConfigFileType& type, const QByteArray& bytes) {
    ItemReader reader(bytes);
    // An empty input fails before the banner is read.
    if (reader.atEnd())
        throw Error(errors::InputPastEnd, QStringLiteral("Input past end of file"));
    // The first item must be a text equal to the type's banner; anything else is reported with the
    // type's own description.
    if (reader.peekKind() != ItemReader::Kind::Text || reader.text() != type.banner)
        throw Error(errors::IncorrectVersion, type.versionDescription);
    ConfigValues values;
    // Every box of the file whose text is not what it holds, named in one message.
    QStringList unread;
    for (const ConfigItem& item : type.items) {
        try {
            switch (item.kind) {
            case ConfigItem::Kind::Text: {
                const QString text = reader.text();
                const std::optional<BoxReading> read = boxReading(item, text);
                // A refused box does not stop reading: its raw text is stored and its place
                // listed, so every refused box is named in the throw after the loop.
                if (!read)
                    unread << readerPlace(reader, item) + QStringLiteral(": \"%1\" ").arg(text) +
                                  unreadReason(item);
                values.texts.insert(item.name, read ? read->text : text);
                if (read && item.positiveNumber)
                    values.voltage = read->volts;
                break;
            }
            case ConfigItem::Kind::Boolean:
                values.flags.insert(item.name, reader.boolean());
                break;
            case ConfigItem::Kind::Integer: {
                const double value = reader.number();
                // The number must be whole and below 1e15 in magnitude, which keeps the cast to
                // long long in range; 2.5 or 1e16 is a type mismatch.
                if (!(std::abs(value) < 1e15) || value != std::trunc(value))
                    throw typeMismatch();
                values.numbers.insert(item.name, static_cast<long long>(value));
                break;
            }
            }
            // A line is recorded only for an item read without a throw.
            values.lines.insert(item.name, reader.line());
        } catch (const Error& e) {
            // Other reader errors, such as running past the end, go out unchanged; a type mismatch
            // is thrown again with this item's place.
            if (e.number != errors::TypeMismatch)
                throw;
            throw typeMismatch(QStringLiteral(" in ") + readerPlace(reader, item));
        }
    }
    // Because this throw comes after the loop, a wrong kind in a later item is reported instead of
    // refused boxes before it.
    if (!unread.isEmpty())
        throw typeMismatch(QStringLiteral(" in ") + unread.join(QStringLiteral("; ")));
    return values;
}

ConfigValues readConfigFile(const ConfigFileType& type, const QByteArray& bytes,
                            const ListTakes& listTakes) {
    // Nothing is checked against controls until the whole file has been read.
    ConfigValues values = readConfigItems(type, bytes);
    checkConfigValues(type.items, values, listTakes);
    return values;
}

} // namespace krv
