#pragma once

#include "devicelock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSerialPort;
class QTimer;

namespace krv {

// One serial port in the vocabulary the program was designed around: a COM number, a settings
// text "19200,N,8,1", PortOpen, Output, and the received characters. Received bytes are handed
// out in order, from one call at the event loop's next pass for all that has arrived (a call is
// set up only when none is pending), in pieces: as much as has arrived, unless the piece rule
// ends a piece sooner at a character whose handling must come before the next one is seen. So a
// flood of output costs a handful of steps a read, not a signal a character. A piece's handler
// may start a nested wait (a send) after its last character: the characters behind it, and those
// still to come, are delivered inside that wait.
class CommPort : public QObject {
    Q_OBJECT
public:
    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    void setCommPort(int number) { number_ = number; }
    int commPort() const { return number_; }
    // "19200,N,8,1"; an open port takes it at once.
    void setSettings(const QString& settings);
    QString settings() const { return settings_; }
    void setDTREnable(bool on) { dtr_ = on; }
    void setRTSEnable(bool on) { rts_ = on; }

    // Opens or closes the port. Opening throws krv::Error: 8002 when COM n has no device,
    // 1228 when its path names no serial device (a regular file, a named pipe, a device that is
    // no terminal), 8005 when another program holds it (its lock, named after the device the
    // path resolves to, names a running process, or it has opened the device for itself
    // alone), 70 when the user may not open it or a lock names no process or cannot be removed,
    // 75 when a lock folder cannot hold its lock (full, read-only, not this user's to write). A
    // lock whose process has ended, or whose number a process started after it has taken, is
    // removed and the port opened.
    void setPortOpen(bool open);
    // The folders whose lock files are judged before the port is opened (the system's).
    void setLockFolders(const QStringList& folders) { lockFolders_ = folders; }
    bool portOpen() const;
    // Writes bytes; throws krv::Error 8018 when the port is closed.
    void output(const QByteArray& bytes);
    // Discards whatever was received and not yet handed out, and what the device holds unread.
    void clearInput();
    QString devicePath() const;
    // A nested wait is about to start. When it starts from one of this port's character
    // handlers, the characters behind that one are handed out inside the wait.
    void waitStarting();
    // Hands out at once what has arrived and waits to be handed out, unless a pass of handing
    // out runs already: a timeout that counts from the last character asks first, so that
    // characters that came while the window was busy end no packet early.
    void deliverWaiting();

    // How many of the waiting characters (never none) the next piece may take: a character
    // whose handling may wait, or must run before the next character is seen, ends its piece.
    // Without a rule a piece takes all that waits (up to LongestPiece). A result outside 1 to
    // the characters waiting is taken as the nearest of them.
    using PieceRule = std::function<qsizetype(QByteArrayView waiting)>;
    void setPieceRule(PieceRule rule) { pieceRule_ = std::move(rule); }

    // What the port has done since it was made, as the cost of received output goes by: the
    // reads from the device, the pieces handed out and the characters in them.
    struct Counts {
        qint64 reads = 0;
        qint64 pieces = 0;
        qint64 characters = 0;
    };
    const Counts& counts() const { return counts_; }

    // A piece is handed out in slices of this many characters at most, so that a pass can end
    // on time however much has arrived at once.
    static constexpr qsizetype LongestPiece = 1 << 16;

Q_SIGNALS:
    // A piece of received characters. The bytes are the port's own and last only until the
    // handler starts a wait: a handler that may wait takes from them what it needs first.
    void received(QByteArrayView piece);
    // A pass of handing characters out has ended: what they showed may be shown now, once for
    // the pass rather than once a character.
    void passEnded();
    // The device went away under an open port (unplugged, simulator gone); the port is closed.
    void vanished();

private:
    void readAvailable();
    void postDelivery();
    void deliver();
    void dropPending();
    void onError(int error);

    QSerialPort* port_;
    QByteArray pending_;
    qsizetype next_ = 0; // the first character of pending_ not yet handed out
    QTimer* delivery_;   // runs once, at the event loop's next pass, while characters wait
    PieceRule pieceRule_;
    Counts counts_;
    int delivering_ = 0; // how many deliveries are running, nested in handlers' waits
    int number_ = 1;
    QString path_;
    QStringList lockFolders_ = lockFolders();
    QString settings_ = QStringLiteral("19200,N,8,1");
    bool dtr_ = false;
    bool rts_ = false;
};

} // namespace krv
