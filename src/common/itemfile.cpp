#include "itemfile.h"

#include "boundedfile.h"
#include "error.h"
#include "latin1.h"
#include "numbers.h"
#include "savefile.h"

namespace krv {

ItemWriter& ItemWriter::text(const QString& value, const QString& field) {
    // A quote or a line break would end the item early and shift every later one.
    if (value.contains(u'"'))
        throw unheldText(value, field, QStringLiteral("a double quote"), TextFor::File);
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw unheldText(value, field, QStringLiteral("a line break"), TextFor::File);
    bytes_ += '"' + checkedLatin1(value, field, TextFor::File) + "\"\r\n";
    return *this;
}

ItemWriter& ItemWriter::boolean(bool value) {
    bytes_ += value ? "#TRUE#\r\n" : "#FALSE#\r\n";
    return *this;
}

ItemWriter& ItemWriter::number(long long value) {
    bytes_ += QByteArray::number(value) + "\r\n";
    return *this;
}

ItemWriter& ItemWriter::number(double value) {
    return bare(plainNumberText(value));
}

ItemWriter& ItemWriter::number(float value) {
    return bare(plainNumberText(value));
}

ItemWriter& ItemWriter::bare(const QString& value) {
    bytes_ += checkedLatin1(value, QString(), TextFor::File) + "\r\n";
    return *this;
}

void ItemWriter::save(const QString& path) const {
    saveFileWhole(path, bytes_);
}

namespace {

// Where the item at the start of `line` ends: at the first comma outside double quotes, or at
// the line's end.
qsizetype itemEnd(QByteArrayView line) {
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            return i;
    }
    return line.size();
}

bool holdsMoreItemsThan(QByteArrayView line, qsizetype most) {
    qsizetype items = 1;
    for (qsizetype end = itemEnd(line); end < line.size(); end += 1 + itemEnd(line.sliced(end + 1)))
        if (++items > most)
            return true;
    return false;
}

QString latin1(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.data(), bytes.size());
}

QByteArrayView trimmed(QByteArrayView item) {
    while (!item.isEmpty() && isBlank(QChar(quint8(item.front()))))
        item = item.sliced(1);
    while (!item.isEmpty() && isBlank(QChar(quint8(item.back()))))
        item.chop(1);
    return item;
}

// A text item without its double quotes.
QByteArrayView unquoted(QByteArrayView item) {
    return item.sliced(1, item.size() - 2);
}

// An item, blanks around it taken away, as what it is; a number's value is read here and only
// here, so that the kind an item is taken for and the value taken from it are one reading.
struct ReadItem {
    ItemReader::Kind kind = ItemReader::Kind::Other;
    QByteArrayView item;
    double number = 0;
};

ReadItem readItem(QByteArrayView item) {
    item = trimmed(item);
    // A text is what the writer writes: a double quote inside it would end it early there.
    if (item.size() >= 2 && item.startsWith('"') && item.endsWith('"') &&
        !unquoted(item).contains('"'))
        return {ItemReader::Kind::Text, item};
    if (item == QByteArrayView("#TRUE#") || item == QByteArrayView("#FALSE#"))
        return {ItemReader::Kind::Boolean, item};
    if (const std::optional<double> value = wholeNumberValue(latin1(item)))
        return {ItemReader::Kind::Number, item, *value};
    return {ItemReader::Kind::Other, item};
}

Error typeMismatch() {
    return Error(errors::TypeMismatch, QStringLiteral("Type mismatch"));
}

} // namespace

ItemReader::ItemReader(const QByteArray& bytes) : lines_(bytes), nextLine_(lines_.begin()) {}

ItemReader ItemReader::fromFile(const QString& path, qint64 bound) {
    return ItemReader(readFileBounded(path, bound));
}

bool ItemReader::enterLine() const {
    if (nextLine_ == lines_.end())
        return false;
    const QByteArrayView line = *nextLine_++;
    ++lineNumber_;
    if (holdsMoreItemsThan(line, MostItemsInALine))
        throw Error(errors::InvalidFileFormat, QStringLiteral("Line %1 holds more than %2 items")
                                                   .arg(lineNumber_)
                                                   .arg(MostItemsInALine));
    rest_ = line;
    return true;
}

bool ItemReader::atEnd() const {
    return !rest_ && !enterLine();
}

void ItemReader::skip(qsizetype itemEnd) const {
    if (itemEnd < rest_->size())
        rest_ = rest_->sliced(itemEnd + 1);
    else
        rest_.reset();
}

qsizetype ItemReader::count() const {
    // A copy walks on; this reader stays where it is.
    const ItemReader rest = *this;
    qsizetype items = 0;
    while (!rest.atEnd()) {
        rest.skip(itemEnd(*rest.rest_));
        ++items;
    }
    return items;
}

QByteArrayView ItemReader::take() {
    if (atEnd())
        throw Error(errors::InputPastEnd, QStringLiteral("Input past end of file"));
    const qsizetype end = itemEnd(*rest_);
    const QByteArrayView item = rest_->first(end);
    skip(end);
    return item;
}

ItemReader::Kind ItemReader::peekKind() const {
    if (atEnd())
        return Kind::Other;
    return readItem(rest_->first(itemEnd(*rest_))).kind;
}

QString ItemReader::text() {
    const ReadItem read = readItem(take());
    if (read.kind != Kind::Text)
        throw typeMismatch();
    return latin1(unquoted(read.item));
}

bool ItemReader::boolean() {
    const ReadItem read = readItem(take());
    if (read.kind != Kind::Boolean)
        throw typeMismatch();
    return read.item == QByteArrayView("#TRUE#");
}

double ItemReader::number() {
    const ReadItem read = readItem(take());
    if (read.kind != Kind::Number)
        throw typeMismatch();
    return read.number;
}

long long ItemReader::wholeNumber() {
    return roundHalfEven(number());
}

QString ItemReader::any() {
    return item().text;
}

ItemReader::Item ItemReader::item() {
    const ReadItem read = readItem(take());
    return {read.kind, latin1(read.kind == Kind::Text ? unquoted(read.item) : read.item),
            read.number};
}

} // namespace krv
