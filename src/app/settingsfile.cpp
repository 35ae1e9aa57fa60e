#include "settingsfile.h"

#include "common/error.h"
#include "common/itemfile.h"
#include "common/numbers.h"

#include <optional>

namespace krv {

namespace {

// A value of its kind that cannot be what its item stands for.
Error invalidValue() {
    return Error(errors::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// A scan port: one number the Preferences window accepts, in its range. The scan tries every
// port from the first to the last: a port far out of range would be undefined or a scan of hours.
QString scanPort(ItemReader& reader) {
    const QString text = reader.text();
    const std::optional<double> port = numberValue(text);
    if (!port || !Settings::inScanRange(*port))
        throw invalidValue();
    return text;
}

// A start-up option: the whole number 0 or 1.
long option(ItemReader& reader) {
    const bool number = reader.peekKind() == ItemReader::Kind::Number;
    const std::optional<long long> value = integerValue(reader.any());
    if (!number)
        throw Error(errors::TypeMismatch, QStringLiteral("Type mismatch"));
    if (value != 0 && value != 1)
        throw invalidValue();
    return long(*value);
}

} // namespace

void Settings::save(const QString& path) const {
    ItemWriter writer;
    writer.text(banner())
        .text(commportMin, QStringLiteral("ComNr_min"))
        .number(static_cast<long long>(loadWorkspace))
        .number(static_cast<long long>(autoLoadConfiguration))
        .text(commportMax, QStringLiteral("ComNr_max"));
    writer.save(path);
}

Settings Settings::read(const QString& path, const Settings& defaults) {
    ItemReader reader = ItemReader::fromFile(path);
    Settings settings = defaults;
    const QString fileBanner = reader.text();
    settings.commportMin = scanPort(reader);
    settings.loadWorkspace = option(reader);
    settings.autoLoadConfiguration = option(reader);
    if (fileBanner == banner())
        settings.commportMax = scanPort(reader);
    return settings;
}

} // namespace krv
