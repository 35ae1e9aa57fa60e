#pragma once

#include <QByteArrayView>
#include <QString>

namespace krv {

// The rolling tails of what the board sent, from which callers read reply fields at fixed
// positions counted from the tail's left end (1-based).
struct ReplyTails {
    QString Last7;
    QString Last15;
    QString Last100;
    QString Last7OK;
    QString Last7ERROR;

    // Takes received bytes, each a Latin-1 character, in one step however many they are.
    void append(QByteArrayView bytes) {
        push(Last7, bytes, 7);
        push(Last15, bytes, 15);
        push(Last100, bytes, 100);
    }
    bool endedOk() const { return Last7 == Last7OK; }
    bool endedInError() const { return Last7 == Last7ERROR; }
    bool ended() const { return endedOk() || endedInError(); }

    // How many of `bytes`, appended, bring the tails to an ending: the count up to and
    // including the first character other than LF after which Last7 is the OK or the error
    // ending; 0 when none does. An LF ends no reply: a reply's ending is looked for only at the
    // characters around it.
    qsizetype lengthToEnding(QByteArrayView bytes) const;

    static void push(QString& tail, QByteArrayView bytes, qsizetype capacity) {
        if (bytes.size() >= capacity) {
            tail.truncate(0);
            tail.append(QLatin1StringView(bytes.last(capacity)));
            return;
        }
        if (const qsizetype over = tail.size() + bytes.size() - capacity; over > 0)
            tail.remove(0, over);
        tail.append(QLatin1StringView(bytes));
    }
    // Characters first..last (1-based, inclusive) of a tail; empty where the tail is shorter.
    static QString field(const QString& tail, int first, int last) {
        return tail.mid(first - 1, last - first + 1);
    }
};

inline QString okEnding() {
    return QStringLiteral("\n\rOK\n\r>");
}
inline QString errorEnding() {
    return QStringLiteral("RROR\n\r>");
}

} // namespace krv
