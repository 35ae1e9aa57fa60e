#include "replytails.h"

#include <QByteArray>
#include <algorithm>

namespace krv {

namespace {
constexpr qsizetype endingWidth = 7;
} // namespace

qsizetype ReplyTails::lengthToEnding(QByteArrayView bytes) const {
    const auto isEnding = [this](const QString& tail) {
        return tail == Last7OK || tail == Last7ERROR;
    };
    // The first characters still see what Last7 held before them.
    const qsizetype head = std::min(bytes.size(), endingWidth - 1);
    QString tail = Last7;
    for (qsizetype i = 0; i < head; ++i) {
        push(tail, bytes.sliced(i, 1), endingWidth);
        if (bytes.at(i) != '\n' && isEnding(tail))
            return i + 1;
    }
    // Behind them Last7 is the seven characters up to the one appended: an ending of seven
    // Latin-1 characters is found by a search over the bytes, never a character at a time.
    qsizetype first = 0;
    for (const QString& ending : {Last7OK, Last7ERROR}) {
        const QByteArray latin1 = ending.toLatin1();
        if (ending.size() != endingWidth || QString::fromLatin1(latin1) != ending)
            continue;
        for (qsizetype at = bytes.indexOf(latin1); at >= 0; at = bytes.indexOf(latin1, at + 1)) {
            if (bytes.at(at + endingWidth - 1) == '\n')
                continue;
            if (first == 0 || at + endingWidth < first)
                first = at + endingWidth;
            break;
        }
    }
    return first;
}

} // namespace krv
