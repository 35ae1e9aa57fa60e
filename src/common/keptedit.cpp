#include "keptedit.h"

#include <QChar>
#include <QStringView>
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

// Whether `proposed`, with the cursor at `cursor`, is `before` with `over` replaced by an
// insertion that ends at the cursor.
bool replaces(const QString& before, const QString& proposed, qsizetype cursor, EditSpan over) {
    if (over.from < 0 || over.from > over.to || over.to > before.size())
        return false;
    const qsizetype tail = before.size() - over.to;
    return over.from + tail <= proposed.size() && cursor == proposed.size() - tail &&
           QStringView(proposed).left(over.from) == QStringView(before).left(over.from) &&
           QStringView(proposed).right(tail) == QStringView(before).right(tail);
}

} // namespace keptedit

KeptEdit keptEdit(const QString& before, const QString& proposed, qsizetype cursor, EditSpan over,
                  bool (*takes)(QChar), qsizetype length) {
    using keptedit::sharedEnd;
    using keptedit::sharedStart;
    qsizetype head = 0;
    qsizetype tail = 0;
    // A text handed over again unchanged (the box asks whether its text is acceptable) is no edit
    // of the span.
    if (proposed != before && keptedit::replaces(before, proposed, cursor, over)) {
        head = over.from;
        tail = before.size() - over.to;
    } else {
        const qsizetype shorter = std::min(before.size(), proposed.size());
        // An insertion ends at the cursor: where the text after the cursor is the end of the
        // text before, that places it, also among equal characters ("1" typed before "1").
        tail = proposed.size() - cursor;
        if (cursor >= 0 && tail >= 0 && tail <= before.size() &&
            sharedEnd(before, proposed, tail) == tail) {
            head = sharedStart(before, proposed, std::min(cursor, before.size() - tail));
        } else {
            head = sharedStart(before, proposed, shorter);
            tail = sharedEnd(before, proposed, shorter - head);
        }
    }
    const QString inserted = proposed.mid(head, proposed.size() - head - tail);
    QString kept;
    QString dropped;
    for (const QChar c : inserted)
        (takes(c) ? kept : dropped).append(c);
    kept.truncate(std::max<qsizetype>(0, length - head - tail));
    // Characters dropped are as if never given: an edit that inserted nothing kept deletes nothing
    // either, so a key not taken leaves a selection as it was.
    if (kept.isEmpty() && !inserted.isEmpty())
        return {before, head, dropped};
    if (kept == inserted)
        return {proposed, cursor, dropped};
    return {proposed.left(head) + kept + proposed.right(tail), head + kept.size(), dropped};
}

} // namespace krv
