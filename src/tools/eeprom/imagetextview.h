#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// An image's text is read where it stands, whichever its kind: typed into a box (a QStringView)
// or a file's single-byte (Latin-1) bytes. An image can be as large as its file, and a copy of it
// would cost the reader several times the file.
namespace krv::imagetext {

inline char16_t codeAt(QStringView text, qsizetype i) {
    return text[i].unicode();
}

inline char16_t codeAt(QByteArrayView latin1, qsizetype i) {
    return char16_t(quint8(latin1[i]));
}

inline QString textOf(QStringView text, qsizetype from, qsizetype n) {
    return text.sliced(from, n).toString();
}

inline QString textOf(QByteArrayView latin1, qsizetype from, qsizetype n) {
    return QString::fromLatin1(latin1.sliced(from, n));
}

} // namespace krv::imagetext
