#pragma once

#include <cstddef>

namespace krv::test {

// Records `run`, a test's main, under `file` (its __FILE__).
struct CaseRegistration {
    CaseRegistration(const char* file, int (*run)(int, char**));
};

// A test of a folder's executable: the name CTest runs it by and its source files' names,
// separated by spaces.
struct CaseName {
    const char* name;
    const char* files;
};

// Runs the recorded test that the first argument (or KRV_TEST_CASE) names among `names`,
// handing it the other arguments; an executable of one recorded test runs it without a name.
int runCase(int argc, char* argv[], const CaseName* names, std::size_t count);

} // namespace krv::test
