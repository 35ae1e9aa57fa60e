/*
 * Builds the shared failure texts: the 380 error with its place appended, an item's place, the
 * full message shown for a failure, and the advice after a failed save.
 */
#include "error.h"

namespace krv {

Error invalidPropertyValue(const QString& where) {
    return Error(errors::InvalidPropertyValue, QStringLiteral("Invalid property value") + where);
}

QString itemPlace(qsizetype line, const QString& item) {
    return QStringLiteral("line %1 (%2)").arg(line).arg(item);
}

QString errorMessage(int number, const QString& description, const QString& advice,
                     const QString& lineBreak) {
    return QStringLiteral("Error occured:") + QString::number(number) + u',' + description +
           lineBreak + advice;
}

QString saveAgainAdvice(const Error& e, const QString& what) {
    // Only 1228 (the path names no file) asks for removal first; every other number gets the plain
    // advice.
    return (e.number == errors::NotAFile ? QStringLiteral("Please remove it, then save ")
                                         : QStringLiteral("Please save ")) +
           what + QStringLiteral(" again!");
}

} // namespace krv
