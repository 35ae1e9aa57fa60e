#include "keptedit.h"

#include <QChar>
#include <algorithm>

namespace krv {

namespace keptedit {

// How many characters `a` and `b` share at their starts, at most `limit`.
qsizetype sharedStart(const QString& a, const QString& b, qsizetype limit) {
    qsizetype n = 0;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// How many characters `a` and `b` share at their ends, at most `limit`.
qsizetype sharedEnd(const QString& a, const QString& b, qsizetype limit) {
    qsizetype n = 0;
    while (n < limit && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

} // namespace keptedit

KeptEdit keptEdit(const QString& before, const QString& proposed, qsizetype cursor,
                  bool (*takes)(QChar), qsizetype length) {
    using keptedit::sharedEnd;
    using keptedit::sharedStart;
    const qsizetype shorter = std::min(before.size(), proposed.size());
    // An insertion ends at the cursor: where the text after the cursor is the end of the text
    // before, that places it, also among equal characters ("1" typed before "1").
    qsizetype tail = proposed.size() - cursor;
    qsizetype head = 0;
    if (cursor >= 0 && tail >= 0 && tail <= before.size() &&
        sharedEnd(before, proposed, tail) == tail) {
        head = sharedStart(before, proposed, std::min(cursor, before.size() - tail));
    } else {
        head = sharedStart(before, proposed, shorter);
        tail = sharedEnd(before, proposed, shorter - head);
    }
    const QString inserted = proposed.mid(head, proposed.size() - head - tail);
    QString kept;
    for (const QChar c : inserted)
        if (takes(c))
            kept.append(c);
    kept.truncate(std::max<qsizetype>(0, length - head - tail));
    // Characters dropped are as if never given: an edit that inserted nothing kept deletes nothing
    // either, so a key not taken leaves a selection as it was.
    if (kept.isEmpty() && !inserted.isEmpty())
        return {before, head};
    if (kept == inserted)
        return {proposed, cursor};
    return {proposed.left(head) + kept + proposed.right(tail), head + kept.size()};
}

} // namespace krv
