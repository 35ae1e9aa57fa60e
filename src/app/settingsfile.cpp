#include "settingsfile.h"

#include "common/error.h"
#include "common/itemfile.h"
#include "common/numbers.h"

#include <QStringList>
#include <optional>
#include <utility>

namespace krv {

namespace {

const QString FirstPortItem = QStringLiteral("ComNr_min");
const QString LastPortItem = QStringLiteral("ComNr_max");

// The most characters a port box holds (a line box's own limit): a longer text is none of its
// texts, and is refused before it is read.
constexpr qsizetype MostPortCharacters = 32767;
// The most characters of a refused text a message quotes.
constexpr qsizetype MostQuotedCharacters = 20;

QString notAPort(const QString& text) {
    const QString quoted = text.size() > MostQuotedCharacters
                               ? text.first(MostQuotedCharacters) + QStringLiteral("...")
                               : text;
    return QStringLiteral(": \"%1\" is not a port %2 to %3")
        .arg(quoted)
        .arg(Settings::FirstScanPort)
        .arg(Settings::LastScanPort);
}

// A scan port the Preferences boxes could hold. The scan tries every port from the first to the
// last: a port far out of range would be undefined or a scan of hours.
QString scanPort(ItemReader& reader, const QString& item) {
    const QString text = reader.text();
    if (const std::optional<QString> port = Settings::scanPortText(text))
        return *port;
    throw invalidPropertyValue(QStringLiteral(" in ") + itemPlace(reader.line(), item) +
                               notAPort(text));
}

// A start-up option: the whole number 0 or 1.
long startOption(ItemReader& reader, const QString& item) {
    const bool number = reader.peekKind() == ItemReader::Kind::Number;
    const QString text = reader.any();
    const std::optional<long long> value = integerValue(text);
    if (!number)
        throw Error(errors::TypeMismatch,
                    QStringLiteral("Type mismatch in ") + itemPlace(reader.line(), item));
    if (value != 0 && value != 1)
        throw invalidPropertyValue(QStringLiteral(" in ") + itemPlace(reader.line(), item) +
                                   QStringLiteral(": %1 is not 0 or 1").arg(text));
    return long(*value);
}

} // namespace

std::optional<QString> Settings::scanPortText(const QString& text) {
    if (text.size() > MostPortCharacters)
        return std::nullopt;
    const std::optional<QString> typed = typedNumberText(text);
    if (!typed || !startsWithNumber(*typed) || !inScanRange(leadingNumber(*typed)))
        return std::nullopt;
    return typed;
}

void Settings::save(const QString& path) const {
    QStringList refused;
    const std::pair<QString, QString> ports[] = {{FirstPortItem, commportMin},
                                                 {LastPortItem, commportMax}};
    for (const auto& [item, text] : ports)
        if (!scanPortText(text))
            refused << item + notAPort(text);
    if (!refused.isEmpty())
        throw invalidPropertyValue(QStringLiteral(" in ") + refused.join(QStringLiteral("; ")));
    ItemWriter writer;
    writer.text(banner())
        .text(commportMin, FirstPortItem)
        .number(static_cast<long long>(loadWorkspace))
        .number(static_cast<long long>(autoLoadConfiguration))
        .text(commportMax, LastPortItem);
    writer.save(path);
}

Settings Settings::read(const QString& path, const Settings& defaults) {
    ItemReader reader = ItemReader::fromFile(path);
    Settings settings = defaults;
    const QString fileBanner = reader.text();
    settings.commportMin = scanPort(reader, FirstPortItem);
    settings.loadWorkspace = startOption(reader, QStringLiteral("LoadWS"));
    settings.autoLoadConfiguration = startOption(reader, QStringLiteral("CCautoLoad"));
    if (fileBanner == banner())
        settings.commportMax = scanPort(reader, LastPortItem);
    return settings;
}

} // namespace krv
