#include "replytails.h"

#include <algorithm>
#include <array>
#include <optional>

namespace krv {

namespace {

constexpr qsizetype endingWidth = 7;
using Latin1Ending = std::array<char, endingWidth>;

// An ending as the bytes that show it, when it is seven Latin-1 characters; an ending of
// another length can only be met while Last7 is still that short.
std::optional<Latin1Ending> latin1Ending(const QString& ending) {
    if (ending.size() != endingWidth)
        return std::nullopt;
    Latin1Ending bytes{};
    for (qsizetype i = 0; i < endingWidth; ++i) {
        if (ending.at(i).unicode() > 0xFF)
            return std::nullopt;
        bytes[size_t(i)] = char(ending.at(i).unicode());
    }
    return bytes;
}

} // namespace

qsizetype ReplyTails::lengthToEnding(QByteArrayView bytes) const {
    // Last7 after the first `count` bytes: the last seven characters of Last7 and them.
    const auto tailIs = [&](const QString& ending, qsizetype count) {
        const qsizetype joined = Last7.size() + count;
        if (ending.isEmpty() || ending.size() != std::min(joined, endingWidth))
            return false;
        for (qsizetype k = 0; k < ending.size(); ++k) {
            const qsizetype at = joined - ending.size() + k;
            const QChar c =
                at < Last7.size() ? Last7.at(at) : QChar(uchar(bytes.at(at - Last7.size())));
            if (c != ending.at(k))
                return false;
        }
        return true;
    };
    // The first characters still see what Last7 held before them.
    const qsizetype head = std::min(bytes.size(), endingWidth - 1);
    for (qsizetype count = 1; count <= head; ++count) {
        if (bytes.at(count - 1) != '\n' && (tailIs(Last7OK, count) || tailIs(Last7ERROR, count)))
            return count;
    }
    // Behind them Last7 is the seven characters up to the one appended: an ending is found by a
    // search over the bytes, never a character at a time.
    qsizetype first = 0;
    for (const QString* ending : {&Last7OK, &Last7ERROR}) {
        const std::optional<Latin1Ending> latin1 = latin1Ending(*ending);
        if (!latin1)
            continue;
        const QByteArrayView sought(latin1->data(), endingWidth);
        for (qsizetype at = bytes.indexOf(sought); at >= 0; at = bytes.indexOf(sought, at + 1)) {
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
