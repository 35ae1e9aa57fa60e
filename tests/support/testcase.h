#pragma once

// Part of the tests' precompiled header, after Qt Test: a test's QTEST_MAIN (and its guiless and
// appless kin) no longer defines main but records the test under its source file, so the tests
// of one folder link into one executable, which runs the test its first argument names
// (testcases.cpp). The body is Qt Test's own, so each test starts exactly as it did alone.

#include "testcases.h"

#include <QTest>

// The names are the test class's own, so the tests of a unity build's batch, compiled as one
// file, each keep theirs.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    static int krvTestCaseMain_##TestObject(int argc, char* argv[]) {                              \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    static const krv::test::CaseRegistration krvTestCaseRegistration_##TestObject(                 \
        __FILE__, krvTestCaseMain_##TestObject);
