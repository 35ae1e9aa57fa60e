/*
 * Rig sets up a test's world in a fixed order: the program folder, a fresh port map with COM 1
 * pinned to the simulator, then the forms. Tests start the main window through Rig and then wait
 * for the scan to open the board. The free helpers wait while processing events and type text into
 * widgets. They also drain queued events, open and close windows, and read glibc's heap counters
 * for leak checks.
 */
#include "testsupport.h"

#include "app/settingsfile.h"
#include "common/programfolder.h"
#include "forms.h"
#include "link/linkwindow.h"
#include "link/portmap.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace krv::test {

// COM 1 is pinned only when the simulator starts; otherwise the map stays empty and a scan finds
// no board.
Rig::Rig(sim::Personality personality)
    : dialogs_(&RecordingDialogs::install()),
      board_(std::make_unique<sim::BoardSimulator>(personality)) {
    ProgramFolder::setPath(folder());
    PortMap::clear();
    if (board_->start())
        PortMap::pin(1, board_->devicePath());
    registerAllForms();
}

Rig::~Rig() {
    // The window is destroyed here, before the map is cleared and before board_ goes, rather than
    // after this body as member order alone would do.
    main_.reset();
    PortMap::clear();
}

void Rig::writeSettings(const QString& first, const QString& last, long loadWorkspace,
                        long autoLoad) {
    Settings settings;
    settings.commportMin = first;
    settings.commportMax = last;
    settings.loadWorkspace = loadWorkspace;
    settings.autoLoadConfiguration = autoLoad;
    settings.save(ProgramFolder::file(QStringLiteral("KRV.ini")));
}

ISMmain& Rig::start() {
    main_ = std::make_unique<ISMmain>();
    main_->MDIForm_Load();
    return *main_;
}

ISMmain& Rig::startShown() {
    main_ = std::make_unique<ISMmain>();
    main_->show();
    main_->MDIForm_Load();
    return *main_;
}

bool Rig::connectBoard() {
    // Default settings (COM 1 to COM 1) are written only when none exist, so settings a test wrote
    // first are kept.
    if (!QFileInfo::exists(ProgramFolder::file(QStringLiteral("KRV.ini"))))
        writeSettings();
    start();
    // The scan takes a fraction of a second; a sanitizer build, or one core shared by eight
    // tests, takes many times that, and the wait ends as soon as the board is open.
    return waitForBoard();
}

bool Rig::waitForBoard() const {
    // saidWhatItSaw always returns false, so the result is the wait's own, with a report only on
    // failure.
    return waitUntil([this] { return boardReady(); }) || saidWhatItSaw();
}

bool Rig::saidWhatItSaw() const {
    qWarning().noquote()
        << "the board is not ready: list" << main_->loadboardListText() << "| status"
        << main_->CommStatus->text() << "| CommState" << long(main_->CommState) << "| board port"
        << (main_->loadedLink() && main_->loadedLink()->MSComm2->portOpen() ? "open" : "closed")
        << "| link busy" << (main_->loadedLink() && main_->loadedLink()->isBusy())
        << "| the board received" << board_->receivedLines() << "| messages" << messageTexts();
    return false;
}

bool Rig::reconnectBoard() {
    // The simulator is restarted only after the window has seen its port close; false if the port
    // never closes or the simulator fails to start.
    if (!waitUntil([this] { return !main_->boardPortOpen(); }) || !board_->start())
        return false;
    PortMap::pin(1, board_->devicePath());
    main_->Toolbar2_ButtonClick(QStringLiteral("Connect"));
    return waitForBoard();
}

bool Rig::boardReady() const {
    return main_->CommState == 0 && main_->loadboardListConnected() && main_->loadedLink() &&
           main_->loadedLink()->MSComm2->portOpen() && !main_->loadedLink()->isBusy();
}

QStringList Rig::messageTexts() const {
    QStringList texts;
    for (const auto& message : dialogs_->messages)
        texts.append(message.text);
    return texts;
}

void typeText(QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate takes its low partner with it, so "a😀" sends "a" and then the emoji as
        // one two-unit event; i skips the second unit.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
    }
}

int linesStartingWith(const QStringList& lines, const QString& prefix) {
    return int(std::ranges::count_if(
        lines, [&prefix](const QString& line) { return line.startsWith(prefix); }));
}

void pressDisconnect(ISMmain& main) {
    QTest::mouseClick(main.Toolbar2->widgetForAction(main.DisconnectButton), Qt::LeftButton);
}

bool waitUntil(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

QStringList activeTimers(const QObject& owner) {
    QStringList names;
    // findChildren searches recursively, so timers of grandchildren count too, but not the owner's
    // own timers.
    for (const QTimer* timer : owner.findChildren<QTimer*>()) {
        if (timer->isActive())
            names.append(timer->objectName().isEmpty()
                             ? QStringLiteral("a timer of ") +
                                   timer->parent()->metaObject()->className()
                             : timer->objectName());
    }
    return names;
}

bool timersStop(const QObject& owner) {
    if (waitUntil([&owner] { return activeTimers(owner).isEmpty(); }))
        return true;
    qWarning().noquote() << "still running:" << activeTimers(owner).join(QStringLiteral(", "));
    return false;
}

void drainEvents() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // AllEvents does not block; the loop stops at the first pass that handles nothing.
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
    }
}

void cycleForm(Rig& rig, const QString& name) {
    if (QWidget* window = rig.main().form(name))
        rig.main().showForm(window);
    QApplication::processEvents();
    // This runs even when no window of that name exists.
    rig.main().unloadForm(name);
    // Objects queued with deleteLater are deleted now, which a plain processEvents call does not
    // do.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    rig.board().clearReceived();
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    // This is arena bytes in use plus bytes in blocks mapped on their own.
    return info.uordblks + info.hblkhd;
}

bool heapCounted() {
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines this under AddressSanitizer, whose allocator mallinfo2 does not see.
    return false;
#else
    return true;
#endif
}

void withoutHeapCache(char* argv[]) {
    constexpr const char* setting = "glibc.malloc.tcache_count=0";
    const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
    // Once the setting is present, the test is not started again, so the exec happens at most
    // once.
    if (tunables.contains(setting))
        return;
    // Other tunables are kept: "glibc.malloc.arena_max=1" becomes
    // "glibc.malloc.arena_max=1:glibc.malloc.tcache_count=0".
    qputenv("GLIBC_TUNABLES", tunables.isEmpty() ? QByteArray(setting) : tunables + ':' + setting);
    execv("/proc/self/exe", argv);
    // execv returns only on failure; the test then carries on with the cache on.
    std::perror("cannot start the test again without the heap cache");
}

QString frameText(const QRect& frame) {
    // For example, QRect(10, 20, 300, 200) gives "10,20 300x200".
    return QStringLiteral("%1,%2 %3x%4")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

} // namespace krv::test
