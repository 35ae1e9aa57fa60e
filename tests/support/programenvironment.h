#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace krv::test {

// A desktop session's environment for the program run as a process, as a user runs it, with
// every folder it could write to in `folder` (its program folder in folder/program) and no port
// pinned but by its command line.
QProcessEnvironment programEnvironmentIn(const QString& folder);

} // namespace krv::test
