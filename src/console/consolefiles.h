#pragma once

#include "common/boundedfile.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace krv::console {

// The console's text files: one dialog step, one line reader, one writer.

// Asks for a text file. Empty when the user cancelled; a bare name gets ".txt"; a name with
// another extension throws error 1225. A save asks before replacing an existing file.
QString askTextFile(QWidget* parent, const QString& title, bool forSaving);

// The largest console file read: register sets, window setups, batches and FIFO contents are a
// few KB at most (a 4095-byte FIFO takes 16 KB).
inline constexpr qint64 textFileBound = fileBounds::Configuration;

// The blanks of every console file, read as the single-byte text it is: what QString::trimmed()
// takes away (the space, the tab, the vertical tab, the form feed, the no-break space, ...), so
// that no reader takes a blank another reader would read as part of a value.
inline bool isBlank(char c) {
    return QChar::isSpace(char32_t(quint8(c)));
}

// The file's bytes, for one of the console's readers (readRegisterSet, readWindowSetup,
// readBatch, readFifoFile). A file larger than textFileBound is refused before it is read.
// Throws krv::Error.
QByteArray readTextFile(const QString& path);
// Every line followed by CR LF, single-byte text; the old file stays whole when the save fails
// (throws krv::Error). A character that single-byte text cannot hold writes nothing: the refusal
// (1229) names the line, the file's first lines by `lineNames`.
void writeTextLines(const QString& path, const QStringList& lines,
                    const QStringList& lineNames = {});

// Runs a file command of the window and shows its failure the console's way: the wrong extension
// as "File type not supported!", anything else as "Error occured:" with the saving or loading
// advice.
void runFileCommand(QWidget* parent, bool saving, const std::function<void()>& command);

} // namespace krv::console
