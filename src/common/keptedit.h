#pragma once

#include <QString>

namespace krv {

// What a box that takes only some characters keeps of an edit: its text, and where the cursor
// stands in it.
struct KeptEdit {
    QString text;
    qsizetype cursor = 0;
};

// The edit that made `proposed` of `before`, with the cursor at `cursor` after it, as a box keeps
// it that takes the characters `takes` accepts, at most `length` of them: what the edit left of
// `before` stays; of what it inserted, the characters not taken are dropped first and the rest
// is then cut to the room `length` leaves. So the same characters come to the same text whether
// they arrive one at a time or all at once. Characters dropped are as if never given: an edit that
// inserted only such characters changes nothing (its text is `before`, its cursor where the edit
// began). Otherwise the cursor stands after what was kept of the insertion; an edit kept whole is
// `proposed` with `cursor` as they are.
KeptEdit keptEdit(const QString& before, const QString& proposed, qsizetype cursor,
                  bool (*takes)(QChar), qsizetype length);

} // namespace krv
