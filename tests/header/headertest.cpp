/*
 * Shared helpers for the header generator tests: a table of chip models, ways to start the main
 * window and open a chip panel or the generator, and builders for the header text the generator is
 * expected to produce. Expected text is assembled from fixture files, turned into the generator's
 * TAB and CRLF form, and then filled in with the device line, the model and the chip's define
 * blocks with the caller's prefix. compileErrors checks a saved header by compiling a small C file
 * that uses every valued define as an enumerator.
 */
#include "headertest.h"

#include "waitlimit.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace krv::test {

namespace {

// Each row holds the model, the form name that loadedForm looks up, the ISMmain slot that shows
// the panel, the fixture base name and the revision text. An empty revision changes the device
// line's layout, and rows sharing a fixture, such as HC913 and HC913B, expect the same define
// blocks.
const ChipEntry entries[] = {
    {"HT531", "MivraV2", &ISMmain::mnuViewTx0_Click, "ht531", "'D' or above"},
    {"HT531B", "MivraV2", &ISMmain::mnuViewTx0Bijaku_Click, "ht531", ""},
    {"HT537", "PelkoV1", &ISMmain::mnuViewTx1_Click, "ht537", "'A' or above"},
    {"HT539", "HT539", &ISMmain::mnuViewTx2_Click, "ht539", "'A' or above"},
    {"HR651", "DruskV1", &ISMmain::mnuViewRx_Click, "hr651", "'F' or above"},
    {"HR658", "Ovalt", &ISMmain::mnuViewOvaltRx_Click, "hr658", "'A' or above"},
    {"HC913", "YambleV3", &ISMmain::mnuViewTRx_Click, "hc913", "'A' or above"},
    {"HC913B", "YambleV3", &ISMmain::mnuViewTRxBijaku_Click, "hc913", ""},
    {"HC916", "FRM_Zenth", &ISMmain::mnuViewZenthTRx_Click, "hc916", "'A' or above"},
};

// A fixture that cannot be opened stops the whole run through qFatal rather than yielding an empty
// string. The bytes are read as Latin-1, one character per byte.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return QString::fromLatin1(file.readAll());
}

} // namespace

// Linear search by exact model; an unknown model aborts through qFatal, so callers use the
// reference without checking it.
const ChipEntry& chipEntry(const QString& model) {
    for (const ChipEntry& entry : entries)
        if (model == QLatin1String(entry.model))
            return entry;
    qFatal("no chip entry %s", qPrintable(model));
}

QList<ChipEntry> chipEntries() {
    return {std::begin(entries), std::end(entries)};
}

// Settings are written before the rig starts the main window, and messages raised during startup
// are then dropped, so each test counts only the messages its own steps produce.
ISMmain& startMain(Rig& rig) {
    rig.writeSettings();
    ISMmain& main = rig.start();
    rig.dialogs().messages.clear();
    return main;
}

QWidget* showChip(ISMmain& main, const ChipEntry& entry) {
    (main.*entry.show)();
    return main.loadedForm(QString::fromLatin1(entry.form));
}

Frm_GenHeader* openGenerator(ISMmain& main) {
    main.mnuGenCHeader->trigger();
    return main.loadedForm<Frm_GenHeader>(QStringLiteral("Frm_GenHeader"));
}

// Fixtures spell TAB as backslash-t and end lines with LF; both are rewritten to the real TAB and
// the CRLF the generator emits.
QString fixture(const QString& name) {
    QString text = readAll(QStringLiteral(HEADER_FIXTURES "/") + name);
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

QString startHeader(const ChipEntry& entry, const QString& prefix) {
    const QString model = QString::fromLatin1(entry.model);
    const QString revision = QString::fromLatin1(entry.revision);
    // For HC913 this gives "*** Device: HC913 rev:'A' or above", nine TABs and "***"; for HT531B,
    // whose revision is empty, it gives "*** Device: HT531B", eleven TABs and "***".
    const QString deviceLine =
        QStringLiteral("*** Device: ") + model +
        (revision.isEmpty() ? QString(11, u'\t')
                            : QStringLiteral(" rev:") + revision + QString(9, u'\t')) +
        QStringLiteral("***");
    QString blocks = fixture(QString::fromLatin1(entry.fixture) + QStringLiteral(".txt"));
    blocks.replace(QStringLiteral("%P%"), prefix);
    QString header = fixture(QStringLiteral("frame.txt"));
    header.replace(QStringLiteral("%DEVICE_LINE%"), deviceLine);
    header.replace(QStringLiteral("%MODEL%"), model);
    // The placeholder is replaced together with its CRLF, so the block fixture supplies its own
    // line ends.
    header.replace(QStringLiteral("%BLOCKS%\r\n"), blocks);
    return header;
}

QStringList blockOf(const QString& header, const QString& define) {
    const QStringList lines = header.split(QStringLiteral("\r\n"));
    QStringList block;
    for (const QString& line : lines) {
        if (block.isEmpty() && !(line.startsWith(QStringLiteral("#define ")) &&
                                 line.section(u'\t', 0, 0).endsWith(u'_' + define)))
            continue;
        block << line;
        if (line == QStringLiteral("*/"))
            break;
    }
    return block;
}

// A file that cannot be opened yields empty bytes, so a test can compare the contents of a file
// that was never written.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns an empty string when the header compiles, otherwise a reason or the compiler's merged
// output.
QString compileErrors(const QString& headerPath) {
    // Only defines with a name, TABs and a single-token value on a CR-terminated line are taken.
    static const QRegularExpression valued(QStringLiteral("^#define (\\w+)\\t+(\\S+)\\r$"),
                                           QRegularExpression::MultilineOption);
    const QString header = readAll(headerPath);
    QString source =
        QStringLiteral("#include \"") + QFileInfo(headerPath).fileName() + QStringLiteral("\"\n");
    // Enumerators take integer constant expressions only.
    source += QStringLiteral("enum defines {\n");
    int count = 0;
    // Each match becomes "valueN = NAME", so compiling fails unless that define expands to an
    // integer constant expression.
    for (auto match = valued.globalMatch(header); match.hasNext(); ++count)
        source += QStringLiteral("    value%1 = %2,\n").arg(count).arg(match.next().captured(1));
    if (count == 0)
        return QStringLiteral("no valued define");
    source += QStringLiteral("};\nint main(void) { return value0 - value0; }\n");
    const QDir folder = QFileInfo(headerPath).absoluteDir();
    const QString sourcePath = folder.filePath(QStringLiteral("uses_header.c"));
    QFile file(sourcePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(source.toLatin1()) < 0)
        return QStringLiteral("cannot write ") + sourcePath;
    file.close();
    QProcess cc;
    cc.setWorkingDirectory(folder.path());
    cc.setProcessChannelMode(QProcess::MergedChannels);
    // With -Wall and -Werror, any warning also counts as a failure; the source and object files
    // are written next to the header.
    cc.start(QStringLiteral("cc"), {QStringLiteral("-std=c99"), QStringLiteral("-Wall"),
                                    QStringLiteral("-Werror"), QStringLiteral("-c"), sourcePath,
                                    QStringLiteral("-o"), folder.filePath("uses_header.o")});
    // A compiler that cannot be started, or that runs past the wait limit, is reported with
    // QProcess's error text.
    if (!cc.waitForFinished(krv::test::waitLimitMs()))
        return QStringLiteral("the C compiler did not run: ") + cc.errorString();
    if (cc.exitStatus() != QProcess::NormalExit || cc.exitCode() != 0)
        return QString::fromLocal8Bit(cc.readAll());
    return {};
}

} // namespace krv::test
