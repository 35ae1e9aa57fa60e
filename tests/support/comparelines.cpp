/*
 * Replaces QTest's comparison of string lists, so that a failure prints both lists whole, for
 * example: 2 lines ("a", "b"). Each list's text is built by a lambda handed to compare_helper.
 */
#include "comparelines.h"

#include <QTest>

namespace QTest {

namespace {

// The lines quoted, in one line; the caller's comparison takes it over (delete[]).
const char* shown(const QStringList& lines) {
    QStringList quoted;
    for (const QString& line : lines)
        quoted.append(u'"' + line + u'"');
    return qstrdup(QStringLiteral("%1 lines (%2)")
                       .arg(lines.size())
                       .arg(quoted.join(QStringLiteral(", ")))
                       .toUtf8()
                       .constData());
}

} // namespace

bool qCompare(const QStringList& actual, const QStringList& expected, const char* actualText,
              const char* expectedText, const char* file, int line) {
    return compare_helper(
        actual == expected, "Compared lists differ", [&actual] { return shown(actual); },
        [&expected] { return shown(expected); }, actualText, expectedText, file, line);
}

} // namespace QTest
