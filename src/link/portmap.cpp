/*
 * Maps COM numbers to device paths. Numbers pinned through pin() live in one process-wide map;
 * while it holds any entry it replaces the machine's own listing in entries(), scanNumbers() and
 * loadBoardBridges(). Without pins, the machine's serial ports are listed afresh on each call and
 * numbered from 1, so a port plugged in or removed can shift the numbers. clear() brings the
 * machine listing back.
 */
#include "portmap.h"

#include "common/numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <limits>
#include <utility>

namespace krv {

namespace {

struct State {
    QMap<int, QString> pinned;
};

State& state() {
    static State s;
    return s;
}

QMap<int, QString> machinePorts() {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // The sort puts USB ports (those with a vendor id) first, then orders by path: /dev/ttyS0
    // without a vendor id and /dev/ttyUSB0 with one become 2 and 1.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
                         const bool usbA = a.hasVendorIdentifier();
                         const bool usbB = b.hasVendorIdentifier();
                         if (usbA != usbB)
                             return usbA;
                         return a.systemLocation() < b.systemLocation();
                     });
    QMap<int, QString> map;
    int number = 1;
    for (const QSerialPortInfo& port : ports)
        map.insert(number++, port.systemLocation());
    return map;
}

// Whether `device`, a path with every link resolved, is one of the machine's serial devices,
// which the system lists under /sys/class/tty; a pseudo-terminal (/dev/pts/N) or a plain file is
// none.
bool isMachineTerminal(const QString& device) {
    return !device.isEmpty() &&
           QFileInfo::exists(QStringLiteral("/sys/class/tty/") + QFileInfo(device).fileName());
}

} // namespace

PortMap::Pins PortMap::parsePins(const QString& list) {
    Pins pins;
    for (const QString& entry : list.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        // An entry needs at least one character before '=': "3=/dev/pts/5" gives 3 and
        // "/dev/pts/5", while "=x" or a text without '=' gives 0 and is refused.
        const long long number = eq > 0 ? integerValue(entry.left(eq)).value_or(0) : 0;
        const QString path = entry.mid(eq + 1).trimmed();
        // The first bad entry ends parsing, and the entries already read stay in the result; a
        // number given twice keeps its later path.
        if (number <= 0 || number > std::numeric_limits<int>::max() || path.isEmpty()) {
            pins.error = QStringLiteral("\"%1\" is no N=PATH with N from 1 up").arg(entry);
            return pins;
        }
        pins.entries.insert(int(number), path);
    }
    return pins;
}

QString PortMap::absoluteDevicePath(const QString& path) {
    if (QDir::isAbsolutePath(path))
        return path;
    const QString whole = QDir::currentPath() + u'/' + path;
    // The text always holds a slash here, because the current folder and the path are joined by
    // one.
    const qsizetype slash = whole.lastIndexOf(u'/');
    const QString folder = QFileInfo(whole.left(slash)).canonicalFilePath();
    // A folder that is not there holds no device: the path stays as named, and is refused as
    // one that names none.
    return folder.isEmpty() ? whole : folder + u'/' + whole.mid(slash + 1);
}

void PortMap::pin(int number, const QString& path) {
    state().pinned.insert(number, path);
}

void PortMap::clear() {
    state().pinned.clear();
}

QMap<int, QString> PortMap::entries() {
    if (!state().pinned.isEmpty())
        return state().pinned;
    return machinePorts();
}

bool PortMap::pinned(int number) {
    return state().pinned.contains(number);
}

QList<int> PortMap::scanNumbers(int first, int last) {
    if (!state().pinned.isEmpty())
        return state().pinned.keys();
    QList<int> numbers;
    for (int number = first; number <= std::max(first, last); ++number)
        numbers.append(number);
    return numbers;
}

QStringList PortMap::loadBoardBridges(int most) {
    QStringList pinnedDevices;
    for (const QString& path : std::as_const(state().pinned)) {
        const QString device = QFileInfo(path).canonicalFilePath();
        if (isMachineTerminal(device))
            pinnedDevices.append(device);
    }
    // Pins exist but none resolves to a machine terminal, so the system's port list is never read.
    if (!state().pinned.isEmpty() && pinnedDevices.isEmpty())
        return {};
    QStringList bridges;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // The limit applies to the system's own port order, not to the USB-first numbering that
    // machinePorts uses.
    for (const QSerialPortInfo& port : ports.mid(0, most)) {
        const bool counts =
            state().pinned.isEmpty() ||
            pinnedDevices.contains(QFileInfo(port.systemLocation()).canonicalFilePath());
        if (counts && port.description().startsWith(QStringLiteral("LoadBoard")))
            bridges.append(port.systemLocation());
    }
    return bridges;
}

QString PortMap::devicePath(int number) {
    // A number without an entry gives an empty QString, which describe() shows as "COM n" alone.
    return entries().value(number);
}

QString PortMap::describe(int number) {
    const QString path = devicePath(number);
    return path.isEmpty() ? QStringLiteral("COM %1").arg(number)
                          : QStringLiteral("COM %1 (%2)").arg(number).arg(path);
}

} // namespace krv
