#include "commport.h"

#include "common/error.h"
#include "common/numbers.h"
#include "deviceaccess.h"
#include "portmap.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace krv {

CommPort::CommPort(QObject* parent)
    : QObject(parent), port_(new QSerialPort(this)), delivery_(new QTimer(this)) {
    // The next pass of the event loop hands the characters out. A timer of no interval
    // wakes no one: a posted event would cost the loop a wake-up of its own on every reply.
    delivery_->setSingleShot(true);
    delivery_->setInterval(0);
    connect(delivery_, &QTimer::timeout, this, &CommPort::deliver);
    connect(port_, &QSerialPort::readyRead, this, &CommPort::readAvailable);
    connect(port_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onError(int(error)); });
}

CommPort::~CommPort() {
    if (port_->isOpen())
        port_->close();
}

namespace {

// How long one pass hands out characters before it lets the window's other events in.
constexpr qint64 deliverySliceMs = 10;

void applySettings(QSerialPort& port, const QString& settings) {
    const QStringList parts = settings.split(u',');
    port.setBaudRate(int(integerValue(parts.value(0)).value_or(0)));
    const QString parity = parts.value(1).toUpper();
    port.setParity(parity == u"E"   ? QSerialPort::EvenParity
                   : parity == u"O" ? QSerialPort::OddParity
                                    : QSerialPort::NoParity);
    port.setDataBits(parts.value(2) == u"7" ? QSerialPort::Data7 : QSerialPort::Data8);
    port.setStopBits(parts.value(3) == u"2" ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}

Error lockRefusal(const QString& device, const DeviceLock& lock) {
    return Error(lock.holder == DeviceLock::Holder::Running ? errors::PortAlreadyOpen
                                                            : errors::PermissionDenied,
                 lockAdvice(device, lock));
}

Error openFailure(const QSerialPort& port, const QString& path, const QStringList& folders) {
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return Error(errors::InvalidPortNumber, QStringLiteral("Invalid port number"));
    case QSerialPort::PermissionError: {
        const QFileInfo info(path);
        // The library refuses a device whose lock file it cannot take or write, and one another
        // program has opened for itself alone.
        if (const std::optional<DeviceLock> lock = deviceLock(path, folders))
            return lockRefusal(path, *lock);
        if (const QString why = lockFolderRefusal(path, folders); !why.isEmpty())
            return Error(errors::PathFileAccess, why);
        // Opened by another program for itself alone: no lock names it.
        if (info.isReadable() && info.isWritable())
            return Error(
                errors::PortAlreadyOpen,
                QStringLiteral("Port already open (%1 is held by another program)").arg(path));
        return Error(errors::PermissionDenied,
                     permissionAdvice(path, deviceRights(path), accountGroups()));
    }
    case QSerialPort::OpenError:
        return Error(errors::PortAlreadyOpen, QStringLiteral("Port already open"));
    default:
        return Error(errors::InvalidPortNumber, port.errorString());
    }
}

} // namespace

void CommPort::setSettings(const QString& settings) {
    settings_ = settings;
    // An open port changes speed at once: the firmware loader switches it between writes.
    if (port_->isOpen())
        applySettings(*port_, settings_);
}

void CommPort::setPortOpen(bool open) {
    if (!open) {
        if (port_->isOpen())
            port_->close();
        dropPending();
        return;
    }
    if (port_->isOpen())
        throw Error(errors::PortAlreadyOpen, QStringLiteral("Port already open"));
    const QString path = PortMap::devicePath(number_);
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw Error(errors::InvalidPortNumber, QStringLiteral("Invalid port number"));
    if (const QString why = notASerialDevice(path); !why.isEmpty())
        throw Error(errors::NotAFile, why);
    path_ = path;
    // The device is opened, and its lock file named, by the path it resolves to: a link or a
    // second name of a device another program holds would otherwise take a lock of its own and
    // open the device beside it.
    const QString device = QFileInfo(path).canonicalFilePath();
    // The serial library judges a lock it finds by rules of its own: it takes the lock of a
    // running program written in the common text form for stale and replaces it, and refuses a
    // form it cannot read. Every lock is judged here first, so that the library meets none but
    // where the device is free.
    if (const std::optional<DeviceLock> lock = takeOverStaleLocks(device, lockFolders_))
        throw lockRefusal(device, *lock);
    port_->setPortName(device);
    applySettings(*port_, settings_);
    if (!port_->open(QIODevice::ReadWrite))
        throw openFailure(*port_, device, lockFolders_);
    port_->setDataTerminalReady(dtr_);
    port_->setRequestToSend(rts_);
    // What the device held before the port opened answers nothing sent on it.
    clearInput();
}

bool CommPort::portOpen() const {
    return port_->isOpen();
}

void CommPort::output(const QByteArray& bytes) {
    if (!port_->isOpen())
        throw Error(errors::PortNotOpen,
                    QStringLiteral("Operation valid only when the port is open"));
    // Straight to the device when nothing waits before it: going through the port's buffer
    // switches its write notifier on and off around every line, two more wake-ups of the
    // event loop per command. What the device does not take at once goes the buffered way.
    qsizetype written = 0;
    if (port_->bytesToWrite() == 0) {
        const ssize_t n = ::write(int(port_->handle()), bytes.constData(), size_t(bytes.size()));
        written = n > 0 ? qsizetype(n) : 0;
    }
    if (written == bytes.size())
        return;
    const QByteArray rest = bytes.mid(written);
    if (port_->write(rest) != rest.size())
        throw Error(errors::DeviceIo, port_->errorString());
    // Hand the bytes to the device now: a port closed right after (raw data mode) must not
    // drop them, and the board should not wait for the next event loop pass.
    port_->flush();
}

void CommPort::dropPending() {
    pending_.clear();
    next_ = 0;
}

void CommPort::clearInput() {
    dropPending();
    if (port_->isOpen())
        port_->clear(QSerialPort::Input);
}

QString CommPort::devicePath() const {
    return port_->isOpen() ? path_ : PortMap::devicePath(number_);
}

void CommPort::readAvailable() {
    ++counts_.reads;
    pending_ += port_->readAll();
    // Handing characters out from inside readyRead would stall the port: Qt does not emit
    // readyRead again while its slot runs, so a handler that sends and waits would never see
    // its reply. The characters are handed out at the event loop's next pass instead.
    postDelivery();
}

void CommPort::postDelivery() {
    if (delivery_->isActive() || next_ >= pending_.size())
        return;
    delivery_->start();
}

void CommPort::waitStarting() {
    // The characters behind the one whose handler now waits are handed out inside the wait,
    // ahead of what arrives during it.
    if (delivering_ > 0)
        postDelivery();
}

void CommPort::deliverWaiting() {
    if (delivering_ > 0 || !port_->isOpen())
        return;
    pending_ += port_->readAll();
    delivery_->stop();
    deliver();
}

void CommPort::deliver() {
    ++delivering_;
    QElapsedTimer slice;
    slice.start();
    // Everything that has arrived goes out in this one call; a wait started by a handler
    // takes the rest from the same place (waitStarting), so the order holds.
    while (next_ < pending_.size()) {
        // A flood of output is handed out in slices, so that the window keeps answering.
        if (slice.elapsed() >= deliverySliceMs) {
            pending_.remove(0, next_);
            next_ = 0;
            postDelivery();
            break;
        }
        const QByteArrayView waiting = QByteArrayView(pending_).sliced(next_).first(
            std::min(pending_.size() - next_, LongestPiece));
        const qsizetype length = pieceRule_
                                     ? std::clamp<qsizetype>(pieceRule_(waiting), 1, waiting.size())
                                     : waiting.size();
        // Past the piece before its handler runs: a wait it starts goes on behind it.
        next_ += length;
        ++counts_.pieces;
        counts_.characters += length;
        Q_EMIT received(waiting.first(length));
    }
    if (next_ >= pending_.size())
        dropPending();
    --delivering_;
    Q_EMIT passEnded();
}

void CommPort::onError(int error) {
    // A device that went away shows up as a read or write error on some systems and as a
    // resource error on others; an error while the device still exists is passing.
    switch (QSerialPort::SerialPortError(error)) {
    case QSerialPort::ResourceError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        if (port_->isOpen() && !QFileInfo::exists(path_)) {
            port_->close();
            dropPending();
            Q_EMIT vanished();
        }
        break;
    default:
        break;
    }
}

} // namespace krv
