#pragma once

#include <QtGlobal>

namespace krv::test {

// How long a test waits for an event (a condition, a window shown, a signal, a process ending)
// before it gives up: most of the time its test function may take, which the build sets from the
// test's own limit (QTEST_FUNCTION_TIMEOUT, larger in a sanitizer build). So a busy machine or a
// slow build only makes a passing test slower, never failed; a wait that does fail still names
// itself before the function's watchdog ends the test. No passing test waits for the limit.
inline int waitLimitMs() {
    bool set = false;
    const int functionLimit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
    return set && functionLimit > 0 ? functionLimit / 10 * 8 : 240000;
}

} // namespace krv::test
