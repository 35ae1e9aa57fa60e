#pragma once

#include <QStringList>

namespace QTest {

// QCOMPARE of two lists of lines (the lines a board received, the messages shown) prints both
// lists whole where they differ: Qt's own comparison of lists names only their sizes, or the
// first item that differs, and a test that failed once under load must say what it saw.
bool qCompare(const QStringList& actual, const QStringList& expected, const char* actualText,
              const char* expectedText, const char* file, int line);

} // namespace QTest
