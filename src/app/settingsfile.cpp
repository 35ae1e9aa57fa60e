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
// last: a port far out of range would be undefined or a scan of hours. A text the file cannot
// hold (a double quote in it) is refused as the next save would refuse it.
QString scanPort(ItemReader& reader, const QString& item) {
    const ItemReader::Item port = reader.item();
    if (port.kind != ItemReader::Kind::Text)
        throw Error(errors::TypeMismatch,
                    QStringLiteral("Type mismatch in ") + itemPlace(reader.line(), item));
    if (const std::optional<QString> text = Settings::scanPortText(port.text))
        return *text;
    throw invalidPropertyValue(QStringLiteral(" in ") + itemPlace(reader.line(), item) +
                               notAPort(port.text));
}

// A start-up option: the number 0 or 1.
long startOption(ItemReader& reader, const QString& item) {
    const ItemReader::Item option = reader.item();
    if (option.kind != ItemReader::Kind::Number)
        throw Error(errors::TypeMismatch,
                    QStringLiteral("Type mismatch in ") + itemPlace(reader.line(), item));
    if (option.number != 0 && option.number != 1)
        throw invalidPropertyValue(QStringLiteral(" in ") + itemPlace(reader.line(), item) +
                                   QStringLiteral(": %1 is not 0 or 1").arg(option.text));
    return long(option.number);
}

} // namespace

std::optional<QString> Settings::scanPortText(const QString& text) {
    if (text.size() > MostPortCharacters)
        return std::nullopt;
    const std::optional<QString> typed = writtenNumberText(text);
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
