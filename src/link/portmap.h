#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace krv {

// COM numbers are what the program and its files speak of; on Linux each stands for a device
// path. Numbers pinned with --port N=PATH or KRV_PORTS ("3=/dev/pts/5,4=/dev/pts/6") make up the
// whole map; without pins the machine's serial ports get 1, 2, ... in a stable order, USB serial
// bridges first.
class PortMap {
public:
    // The pins of one list, "N=PATH[,N=PATH...]" with N from 1 up, or the reason it is not one.
    struct Pins {
        QMap<int, QString> entries;
        QString error;
    };
    static Pins parsePins(const QString& list);
    // The path a pinned device is opened by, taken once where the pin is read: a relative path
    // is the current folder's. The serial library reads a name without a leading "/" as one
    // under /dev, so the device checked would not be the device opened. The folders on the way
    // are resolved as the system resolves them (a ".." after a link leaves the link's target);
    // the last name is kept, a link there being followed at each opening.
    static QString absoluteDevicePath(const QString& path);
    static void pin(int number, const QString& path);
    static void clear();
    // The device path of COM n, or an empty text when n has none.
    static QString devicePath(int number);
    // "COM 3 (/dev/ttyUSB0)", for lists and messages.
    static QString describe(int number);
    static QMap<int, QString> entries();
    // Whether COM n is pinned: a port the user asked for by name.
    static bool pinned(int number);
    // The COM numbers a scan for boards visits, in order. A pinned device is one the user asked
    // for: once any number is pinned, the scan visits every pinned number whatever the range.
    // Otherwise it visits first .. last of the machine's own ports (first alone when last is
    // below it).
    static QList<int> scanNumbers(int first, int last);
    // The device paths of the USB serial bridges among the machine's first `most` serial ports
    // whose description begins with "LoadBoard". Once any number is pinned the pinned devices are
    // the program's ports for this too: a bridge counts only when pinned, and when every pinned
    // device is a pseudo-terminal or a file the machine's ports are not walked at all (a walk
    // reads every terminal's details from the system, dozens of them, at each board connection).
    static QStringList loadBoardBridges(int most);
};

} // namespace krv
