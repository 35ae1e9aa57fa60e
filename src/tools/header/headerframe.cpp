/*
 * Builds the fixed text around a generated C header. openingLines gives the starred comment
 * banner, then a bare device define and the UPCLKFREQUENCY define; closingLines gives the end
 * banner. clockOutputHz turns a megahertz string into whole hertz for that clock define, and
 * isDefinePrefix checks that user text can begin a C identifier. Each banner line closes its box
 * with a TAB count fixed for that line, followed by "***".
 */
#include "headerframe.h"

#include "app/version.h"
#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace krv::header {

namespace {

// Gives count TAB characters; a count of zero gives an empty string.
QString frameTabs(int count) {
    return QString(count, u'\t');
}

// A banner line: its text, the TABs that close the box and "***".
QString boxed(const QString& text, int tabCount) {
    return text + frameTabs(tabCount) + QStringLiteral("***");
}

// The rule of 107 stars above and below the banner text.
const QString stars = QString(107, u'*');

} // namespace

// banner.revision picks the device line: with a revision it gets " rev:" and 9 closing TABs,
// without one 11, so the longer text gets fewer TABs.
QStringList openingLines(const Banner& banner) {
    const QString web = QString::fromLatin1(WebAddress);
    const QString mail = QString::fromLatin1(SupportAddress);
    const QString device = QStringLiteral("*** Device: ") + banner.device;
    // The device name becomes a define with no value, and clockHz follows UPCLKFREQUENCY as a
    // decimal integer after three TABs; each block is followed by two empty lines.
    return {
        QStringLiteral("/*"),
        stars,
        boxed(QStringLiteral("*** Configuration File generated automatically by Orvalex's "
                             "Korvanethilmorasquendaplix"),
              2),
        boxed(QStringLiteral("*** ") + version::title() + u' ' + version::guiText(), 10),
        banner.revision ? boxed(device + QStringLiteral(" rev:") + *banner.revision, 9)
                        : boxed(device, 11),
        boxed(QStringLiteral("***"), 13),
        boxed(QStringLiteral("*** Crystal Value: ") + banner.crystal + QStringLiteral(" MHz"), 10),
        boxed(QStringLiteral("***"), 13),
        boxed(QStringLiteral("*** For further details please consult device datasheet available "
                             "at <") +
                  web + u'>',
              1),
        boxed(QStringLiteral("*** For technical support please attach this file and contact:"), 6),
        boxed(QStringLiteral("*** ") + mail + QStringLiteral(" <mailto:") + mail + u'>', 4),
        stars,
        QStringLiteral("*/"),
        QString(),
        QString(),
        QStringLiteral("#define ") + banner.device,
        QStringLiteral("#define UPCLKFREQUENCY") + frameTabs(3) + QString::number(banner.clockHz),
        QString(),
        QString(),
    };
}

// Two empty lines, then "End of header file" between runs of 36 and 51 stars, inside a C comment.
QStringList closingLines() {
    return {QString(), QString(), QStringLiteral("/*"),
            QString(36, u'*') + QStringLiteral(" End of header file ") + QString(51, u'*'),
            QStringLiteral("*/")};
}

// Example: "2.5" gives 2500000.0 and then 2500000, while "3000" gives 3e9, which is above the
// qint32 maximum of 2147483647 and so gives nullopt.
std::optional<qint32> clockOutputHz(const QString& megahertz) {
    // "1,25" is no clock frequency, not 125 MHz.
    const std::optional<double> value = numberValue(megahertz);
    if (!value)
        return std::nullopt;
    // nearbyint uses the current rounding mode; under the default mode "0.0000005" becomes 0.5
    // hertz and rounds to 0.
    const double hertz = std::nearbyint(*value * 1000000.0);
    // The range is checked before the cast, because casting an out-of-range double to an integer
    // is undefined behaviour.
    if (hertz < std::numeric_limits<qint32>::min() || hertz > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(hertz);
}

bool isDefinePrefix(const QString& text) {
    // The optional group lets empty text match, so an empty prefix is accepted. \A and \z anchor
    // the whole string, so "_A1" passes while "1A", "A-B" and a trailing newline fail. The pattern
    // is compiled once, on the first call.
    static const QRegularExpression identifier(QStringLiteral("\\A([A-Za-z_][A-Za-z0-9_]*)?\\z"));
    return identifier.match(text).hasMatch();
}

} // namespace krv::header
