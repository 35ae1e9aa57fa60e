/*
 * Copies the running environment, moves the program's data and home folders into the given folder,
 * and drops KRV_PORTS.
 */
#include "programenvironment.h"

namespace krv::test {

QProcessEnvironment programEnvironmentIn(const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    env.insert(QStringLiteral("KRV_HOME"), folder + QStringLiteral("/program"));
    env.remove(QStringLiteral("KRV_PORTS"));
    return env;
}

} // namespace krv::test
