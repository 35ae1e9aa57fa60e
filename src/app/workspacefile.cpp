/*
 * Writes a Workspace as a sequence of items and reads one back in the same order: a banner, then
 * one open flag for each window in enum order, then, for each open window only, its top and left.
 * The Terminal's script pane comes before its place, and windows for which recordsSize holds add
 * height and width after it. The reader follows the writer item for item, so the two orders must
 * change together. A read item of the wrong kind is reported with its line and the window item it
 * stood for.
 */
#include "workspacefile.h"

#include "common/error.h"
#include "common/itemfile.h"

namespace krv {

QString Workspace::formName(Window window) {
    // Indexed by Window, so the entries must stay in enum order, WindowCount of them.
    static const char* const names[WindowCount] = {
        "Terminal",    "eeprom",   "MivraV2",       "PelkoV1",
        "DruskV1",     "Ovalt",    "DruskV1rflink", "DruskV1rflink_LB2",
        "MivraV2test", "YambleV3", "FRM_Zenth"};
    return QString::fromLatin1(names[window]);
}

bool Workspace::recordsSize(Window window) {
    return window == Terminal || window == Eeprom || window == DruskV1rflink ||
           window == DruskV1rflink_LB2;
}

namespace {

ItemWriter itemsOf(const Workspace& workspace) {
    using Window = Workspace::Window;
    ItemWriter writer;
    writer.text(Workspace::banner());
    // All flags come before any place, so the reader knows which windows' places follow.
    for (const Workspace::Place& place : workspace.windows)
        writer.boolean(place.open);
    for (int i = 0; i < Workspace::WindowCount; ++i) {
        const Workspace::Place& place = workspace.windows[i];
        if (!place.open)
            continue;
        const auto window = Window(i);
        if (window == Workspace::Terminal)
            writer.number(static_cast<long long>(workspace.scriptPane));
        // Positions have always been stored in single precision.
        writer.number(float(place.top)).number(float(place.left));
        if (Workspace::recordsSize(window))
            writer.number(float(place.height)).number(float(place.width));
    }
    return writer;
}

} // namespace

QByteArray Workspace::bytes() const {
    return itemsOf(*this).bytes();
}

void Workspace::save(const QString& path) const {
    itemsOf(*this).save(path);
}

namespace {

// An item of the wrong kind names its line and what it stands for: a window's flag or place.
template <typename Read>
auto readItem(const ItemReader& reader, const QString& item, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const Error& e) {
        // Errors other than a type mismatch pass through unchanged.
        if (e.number != errors::TypeMismatch)
            throw;
        throw Error(errors::TypeMismatch,
                    QStringLiteral("Type mismatch in ") + itemPlace(reader.line(), item));
    }
}

} // namespace

Workspace Workspace::read(const QString& path) {
    ItemReader reader = ItemReader::fromFile(path);
    // A wrong banner stops reading before any flag is taken.
    if (reader.text() != banner())
        throw Error(errors::IncorrectVersion, QStringLiteral("Incorrect workspace file version"));
    Workspace workspace;
    for (int i = 0; i < WindowCount; ++i)
        workspace.windows[i].open =
            readItem(reader, formName(Window(i)), [&reader] { return reader.boolean(); });
    const auto number = [&reader](const QString& item) {
        return readItem(reader, item, [&reader] { return reader.wholeNumber(); });
    };
    for (int i = 0; i < WindowCount; ++i) {
        Place& place = workspace.windows[i];
        // A closed window has no items in the file; its place keeps Place's defaults.
        if (!place.open)
            continue;
        const auto window = Window(i);
        const QString name = formName(window);
        if (window == Terminal)
            workspace.scriptPane = long(number(name + QStringLiteral(" script pane")));
        place.top = double(number(name + QStringLiteral(" top")));
        place.left = double(number(name + QStringLiteral(" left")));
        if (recordsSize(window)) {
            place.height = double(number(name + QStringLiteral(" height")));
            place.width = double(number(name + QStringLiteral(" width")));
        }
    }
    return workspace;
}

} // namespace krv
