#pragma once

#include <QString>

namespace krv {

// What a box that takes only some characters keeps of an edit: its text, and where the cursor
// stands in it; and the characters of the edit's insertion it did not take, in their order.
struct KeptEdit {
    QString text;
    qsizetype cursor = 0;
    QString dropped;
};

// The part of a box's text an edit goes over, as the box showed it before the edit: its
// selection, or where its cursor stood (`from` equal to `to`) when nothing was selected.
struct EditSpan {
    qsizetype from = 0;
    qsizetype to = 0;
};

// The edit that made `proposed` of `before`, with the cursor at `cursor` after it, as a box keeps
// it that takes the characters `takes` accepts, at most `length` of them: what the edit left of
// `before` stays; of what it inserted, the characters not taken are dropped first and the rest
// is then cut to the room `length` leaves. So the same characters come to the same text whether
// they arrive one at a time or all at once. Where `proposed` is `before` with `over` replaced
// and the cursor after the replacement, that is the edit, however the two texts start or end
// alike (a paste of "0G" over a selected "0F" inserted both characters); otherwise the edit is
// placed by the texts and the cursor. Characters dropped are as if never given: an edit that
// inserted only such characters changes nothing (its text is `before`, its cursor where the edit
// began). Otherwise the cursor stands after what was kept of the insertion; an edit kept whole is
// `proposed` with `cursor` as they are.
KeptEdit keptEdit(const QString& before, const QString& proposed, qsizetype cursor, EditSpan over,
                  bool (*takes)(QChar), qsizetype length);

} // namespace krv
