/*
 * Static CaseRegistration objects record each test's main under the base name of its source file
 * before main runs. runCase then picks one of them by the name in the first argument or in
 * KRV_TEST_CASE, and looks the name up in the caller's CaseName table. It runs the first recorded
 * test whose file appears in that entry's space-separated list. A name given as an argument is
 * removed from argv, so the test's own argument parsing never sees it.
 */
#include "testcases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace krv::test {

namespace {

struct Case {
    std::string_view file;
    int (*run)(int, char**);
};

// Filled while the executable's statics are made, before main.
std::vector<Case>& cases() {
    // A function-local static is built on first use, so registrations from other files' statics
    // find it ready whatever order those statics are made in.
    static std::vector<Case> all;
    return all;
}

// For example, "tests/link/portmap.cpp" gives "portmap.cpp"; a path without a slash comes back
// whole.
std::string_view fileName(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Tokens are compared whole: with "a.cpp b.cpp", the last token is found as substr(0, npos), and
// "ab.cpp" matches neither.
bool listsFile(std::string_view files, std::string_view file) {
    while (!files.empty()) {
        const std::size_t space = files.find(' ');
        if (files.substr(0, space) == file)
            return true;
        files = space == std::string_view::npos ? std::string_view() : files.substr(space + 1);
    }
    return false;
}

// A null name, such as an unset KRV_TEST_CASE, gives nullptr without comparing anything.
const CaseName* named(const char* name, const CaseName* names, std::size_t count) {
    for (std::size_t i = 0; name && i < count; ++i)
        if (std::strcmp(names[i].name, name) == 0)
            return &names[i];
    return nullptr;
}

int usage(const char* program, const CaseName* names, std::size_t count) {
    std::fprintf(stderr, "usage: %s TEST [test functions and options]\ntests:", program);
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(stderr, " %s", names[i].name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

CaseRegistration::CaseRegistration(const char* file, int (*run)(int, char**)) {
    cases().push_back({fileName(file), run});
}

int runCase(int argc, char* argv[], const CaseName* names, std::size_t count) {
    const CaseName* chosen = argc > 1 ? named(argv[1], names, count) : nullptr;
    if (chosen) {
        // A test that starts its own executable again (to end it as told, or with other
        // settings) reaches itself without knowing its name.
        setenv("KRV_TEST_CASE", chosen->name, 1);
        // The last step copies argv[argc], which is null, one place down, so argv stays
        // null-terminated after the shift.
        for (int i = 1; i < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    } else {
        chosen = named(std::getenv("KRV_TEST_CASE"), names, count);
    }
    if (!chosen) {
        // testcasemain.cpp passes no names, so this is how a single test runs there.
        if (cases().size() == 1)
            return cases().front().run(argc, argv);
        return usage(argv[0], names, count);
    }
    for (const Case& test : cases())
        if (listsFile(chosen->files, test.file))
            return test.run(argc, argv);
    std::fprintf(stderr, "%s: no test main in the sources of %s (%s)\n", argv[0], chosen->name,
                 chosen->files);
    return 2;
}

} // namespace krv::test
