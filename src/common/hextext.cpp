/*
 * Reads single hexadecimal digits and turns a payload into upper-case hexadecimal or back, two
 * digits to a byte.
 */
#include "hextext.h"

namespace krv {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isHexDigit(QChar c) {
    // Characters of 128 and above are refused before the cast to char, which would keep only their
    // low byte and could turn them into ASCII digits.
    return c.unicode() < 128 && hexDigit(char(c.unicode())) >= 0;
}

std::optional<QByteArray> hex2Ascii2Hex(const QByteArray& text, bool toHex) {
    if (toHex)
        return text.toHex().toUpper();
    QByteArray bytes;
    bytes.reserve((text.size() + 1) / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        if (high < 0)
            return std::nullopt;
        // An odd final digit becomes a byte of its own value: "41F" gives 0x41, then 0x0F.
        if (i + 1 == text.size()) {
            bytes.append(char(high));
            break;
        }
        const int low = hexDigit(text[i + 1]);
        if (low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

} // namespace krv
