// The main of a test executable that is not a folder's: it holds one test, run without a name.
// A test with a main of its own never links this file.

#include "testcases.h"

int main(int argc, char* argv[]) {
    return krv::test::runCase(argc, argv, nullptr, 0);
}
