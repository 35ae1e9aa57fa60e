#include "app/commandline.h"
#include "app/ismmain.h"
#include "common/modalrun.h"
#include "common/programfolder.h"
#include "common/terminationsignals.h"
#include "forms.h"
#include "link/portmap.h"

#include <QApplication>
#include <QLoggingCategory>
#include <csignal>
#include <cstdio>

namespace {

// Says how far the program's ending has come, for a run nobody watches (a script's, or a test's
// that drives the program from outside): QT_LOGGING_RULES="krv.ending.info=true".
Q_LOGGING_CATEGORY(endingLog, "krv.ending", QtWarningMsg)

// Runs the main window until the program ends; what the program ends with.
int runWindows(const krv::CommandLine& line, krv::TerminationSignals& termination) {
    krv::ISMmain window;
    if (const QString why = krv::checkStartOptions(window, line.start); !why.isEmpty())
        return krv::refuseCommandLine(why);

    // A logout, Ctrl+C or a closed terminal ends the program as closing its window does, from
    // whatever loop runs then, and without a question: every dialog ends unanswered and none is
    // shown after, its ports close and their locks go. Then every loop still running ends.
    termination.watch(&window, [&window](int signal) {
        qCInfo(endingLog, "the ending began (signal %d)", signal);
        krv::endAllDialogs();
        window.close();
        QApplication::exit();
    });

    krv::ProgramFolder::initialise(line.home);
    for (auto it = line.ports.cbegin(); it != line.ports.cend(); ++it)
        krv::PortMap::pin(it.key(), it.value());
    // `--label TEXT` follows the main window's title, so that two runs side by side (one per
    // board) are told apart at a glance.
    if (!line.label.isEmpty())
        window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + line.label);
    window.show();
    window.MDIForm_Load();
    bool ended = false;
    krv::applyStartOptions(window, line.start, [&ended](int code) {
        ended = true;
        QApplication::exit(code);
    });
    // A signal that came while the program started, in a wait of its own, has ended it already.
    const int code = termination.received() ? 0 : QApplication::exec();
    // The window goes next: a signal now finds the ending under way, whoever began it.
    termination.stopWatching();
    qCInfo(endingLog, "the event loop has ended");
    // 128 and the signal's number, as a shell reports a program a signal ended.
    if (const std::optional<int> signal = termination.received())
        return 128 + *signal;
    if (!line.start.screenshot.isEmpty() && !ended) {
        std::fprintf(stderr, "krv: --screenshot: nothing written: the program ended before the "
                             "picture was taken\n");
        return 1;
    }
    return code;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before QApplication, which needs a display: --help answers on any terminal.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    krv::CommandLine line;
    if (const std::optional<int> code =
            krv::readCommandLine(arguments, qEnvironmentVariable("KRV_PORTS"), line))
        return *code;

    // Taken before the application and its windows are made, so that they are still taken
    // while the windows close and the application goes: the first signal's ending runs to its
    // end whatever signal follows.
    krv::TerminationSignals termination({SIGTERM, SIGINT, SIGHUP});
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KRV"));
    krv::registerAllForms();
    const int code = runWindows(line, termination);
    qCInfo(endingLog, "the windows are gone");
    return code;
}
