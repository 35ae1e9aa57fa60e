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
    return number(name, 0, 2);
}

ConfigItem ConfigItem::listIndex(const QString& name, int entries) {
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

ConfigItem ConfigItem::text(const QString& name, int maxLength) {
    ConfigItem item;
    item.name = name;
    item.maxLength = maxLength;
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
    ConfigItem item = numberBox(QStringLiteral("Pref_Voltage"));
    item.positiveNumber = true;
    return item;
}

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

QString itemPlace(const ItemReader& reader, const ConfigItem& item) {
    return QStringLiteral("line %1 (%2)").arg(reader.line()).arg(item.name);
}

// What is wrong with a box's text, or nothing when the box holds it.
std::optional<QString> contentProblem(const ConfigItem& item, const QString& text) {
    switch (item.holds) {
    case ConfigItem::Holds::Anything:
        return std::nullopt;
    case ConfigItem::Holds::Number:
        if ((text.isEmpty() && !item.positiveNumber) || numberValue(text))
            return std::nullopt;
        return QStringLiteral("is not one number");
    case ConfigItem::Holds::Hexadecimal:
        if (text.isEmpty() || hexValue(text))
            return std::nullopt;
        return QStringLiteral("is not hexadecimal digits alone");
    }
    return std::nullopt;
}

Error invalidValue() {
    return Error(errors::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

void checkConfigValues(const QList<ConfigItem>& items, const ConfigValues& values) {
    for (const ConfigItem& item : items) {
        switch (item.kind) {
        case ConfigItem::Kind::Text: {
            const QString text = values.text(item.name);
            if (item.maxLength > 0 && text.size() > item.maxLength)
                throw invalidValue();
            if (item.positiveNumber && !(numberValue(text).value_or(0) > 0))
                throw invalidValue();
            break;
        }
        case ConfigItem::Kind::Boolean:
            break;
        case ConfigItem::Kind::Integer: {
            const long long value = values.number(item.name);
            if (value < item.minimum || value > item.maximum)
                throw invalidValue();
            break;
        }
        }
    }
}

} // namespace

ConfigValues readConfigItems(const ConfigFileType& type, const QByteArray& bytes) {
    ItemReader reader(bytes);
    if (reader.atEnd())
        throw Error(errors::InputPastEnd, QStringLiteral("Input past end of file"));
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
                if (const std::optional<QString> problem = contentProblem(item, text))
                    unread << itemPlace(reader, item) + QStringLiteral(": \"%1\" ").arg(text) +
                                  *problem;
                values.texts.insert(item.name, text);
                break;
            }
            case ConfigItem::Kind::Boolean:
                values.flags.insert(item.name, reader.boolean());
                break;
            case ConfigItem::Kind::Integer: {
                const double value = reader.number();
                if (!(std::abs(value) < 1e15) || value != std::trunc(value))
                    throw typeMismatch();
                values.numbers.insert(item.name, static_cast<long long>(value));
                break;
            }
            }
        } catch (const Error& e) {
            if (e.number != errors::TypeMismatch)
                throw;
            throw typeMismatch(QStringLiteral(" in ") + itemPlace(reader, item));
        }
    }
    if (!unread.isEmpty())
        throw typeMismatch(QStringLiteral(" in ") + unread.join(QStringLiteral("; ")));
    return values;
}

ConfigValues readConfigFile(const ConfigFileType& type, const QByteArray& bytes) {
    ConfigValues values = readConfigItems(type, bytes);
    checkConfigValues(type.items, values);
    return values;
}

} // namespace krv
