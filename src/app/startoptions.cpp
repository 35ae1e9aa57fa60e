#include "startoptions.h"

#include "common/error.h"
#include "common/numbers.h"
#include "common/savefile.h"
#include "ismmain.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QTabBar>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <optional>

namespace krv {

namespace {

// Whether the menus on the way to an item are enabled. A hidden menu (the Advanced menu, shown
// by a gesture) counts by the menu itself: hiding a menu's item disables the item too.
bool menusEnabled(const QAction* item) {
    for (const QObject* owner : item->associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(owner)) {
            const QAction* entry = menu->menuAction();
            if (!menu->isEnabled() || (entry->isVisible() && !entry->isEnabled()) ||
                !menusEnabled(entry))
                return false;
        }
    }
    return true;
}

// Whether the user could choose the item now: it and every menu on the way to it are enabled.
bool reachable(const QAction* item) {
    return item->isEnabled() && menusEnabled(item);
}

// The board scan and the selection of the board it found are over, and no command is waiting.
bool boardSettled(ISMmain& main) {
    const LinkWindow* link = main.loadedLink();
    return !main.Timer1->isActive() && main.CommState == 0 && !(link && link->isBusy());
}

// A name of the --open list: a menu item's or a window's, and for a window the page its tab
// strip turns to ("SPI/2"), 0 for the page it opens on.
struct OpenName {
    QString name;
    int page = 0;
};

std::optional<OpenName> parseOpenName(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return OpenName{text};
    const std::optional<long long> page = integerValue(text.mid(slash + 1));
    if (!page || *page < 1 || *page > std::numeric_limits<int>::max())
        return std::nullopt;
    return OpenName{text.left(slash), int(*page)};
}

void showWindow(ISMmain& main, const OpenName& named) {
    QWidget* window = main.form(named.name);
    main.showForm(window);
    auto* tabs = window ? window->findChild<QTabBar*>(QStringLiteral("TabStrip1")) : nullptr;
    if (tabs && named.page > 0)
        tabs->setCurrentIndex(std::min(named.page, tabs->count()) - 1);
}

// Opens the named menu item's or form's window; false while the menu item cannot be chosen (a
// board menu before the board scan has found the board). The window opens from the event loop,
// not from the step that asks for it: a window that greets the user with a message box (the
// content editor without a transmitter panel) holds its step in the box's loop, and a timer does
// not tick again while its own step runs, so the run would wait on the box for ever.
bool open(ISMmain& main, const QString& text) {
    const std::optional<OpenName> named = parseOpenName(text);
    if (!named)
        return true;
    auto* item = main.findChild<QAction*>(named->name);
    if (item && !reachable(item))
        return false;
    if (item)
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(
            &main, [&main, named = *named] { showWindow(main, named); }, Qt::QueuedConnection);
    return true;
}

// The steps of the start options, one per tick: wait for the board, open each window as soon as
// it can be opened, wait for the program to settle, then take the picture.
class StartRun : public QObject {
public:
    StartRun(ISMmain& main, QStringList names, QString screenshot, std::function<void(int)> end)
        : QObject(&main), main_(main), names_(std::move(names)), screenshot_(std::move(screenshot)),
          end_(std::move(end)) {
        timer_.setInterval(stepMs);
        connect(&timer_, &QTimer::timeout, this, &StartRun::step);
        timer_.start();
    }

private:
    static constexpr int stepMs = 100;
    // How long an item may stay disabled once the board has settled.
    static constexpr int patienceMs = 5000;
    // How long the program must stay quiet before the picture is taken, and how long it may
    // take to get there.
    static constexpr int quietMs = 1000;
    static constexpr int settlePatienceMs = 60000;

    void step() {
        // Nothing is pictured or opened while a window closes, nor once the program has begun
        // to close: a close that waits on the board lets this timer run meanwhile.
        if (main_.closingStep()) {
            quiet_ = 0;
            return;
        }
        if (!boardSettled(main_)) {
            quiet_ = 0;
            if ((unsettled_ += stepMs) >= settlePatienceMs)
                fail(QStringLiteral("the program did not settle"), 3);
            return;
        }
        unsettled_ = 0;
        if (next_ < names_.size()) {
            if (!open(main_, names_.at(next_))) {
                if ((waited_ += stepMs) >= patienceMs)
                    fail(names_.at(next_) + QStringLiteral(" stays disabled"), 2);
                return;
            }
            // What the window started runs before the next one opens.
            ++next_;
            waited_ = 0;
            return;
        }
        if (screenshot_.isEmpty())
            return finish();
        if ((quiet_ += stepMs) < quietMs)
            return;
        const bool saved = savePicture();
        finish();
        end_(saved ? 0 : 1);
    }

    // The picture goes the way every file the program writes goes: whole, and never in the
    // place of what is no file.
    bool savePicture() {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        const QByteArray format = QFileInfo(screenshot_).suffix().toLower().toLatin1();
        if (!buffer.open(QIODevice::WriteOnly) || !main_.grab().save(&buffer, format.constData())) {
            std::fprintf(stderr, "krv: --screenshot: cannot write %s\n", qPrintable(screenshot_));
            return false;
        }
        try {
            saveFileWhole(screenshot_, bytes);
        } catch (const Error& e) {
            std::fprintf(stderr, "krv: --screenshot: cannot write %s: %s\n",
                         qPrintable(screenshot_), qPrintable(e.description));
            return false;
        }
        return true;
    }

    // An option that cannot be carried out: with a picture asked for, the run ends without it.
    void fail(const QString& why, int exitCode) {
        std::fprintf(stderr, "krv: --open: %s\n", qPrintable(why));
        finish();
        if (!screenshot_.isEmpty())
            end_(exitCode);
    }

    void finish() {
        timer_.stop();
        deleteLater();
    }

    ISMmain& main_;
    const QStringList names_;
    const QString screenshot_;
    const std::function<void(int)> end_;
    QTimer timer_;
    qsizetype next_ = 0;
    int waited_ = 0;
    int unsettled_ = 0;
    int quiet_ = 0;
};

} // namespace

QString checkStartOptions(const ISMmain& main, const StartOptions& options) {
    for (const QString& text : options.open) {
        const std::optional<OpenName> named = parseOpenName(text);
        if (!named)
            return QStringLiteral("--open %1: a page is a number from 1").arg(text);
        if (named->page > 0 && !ISMmain::formNames().contains(named->name))
            return QStringLiteral("--open %1: only a window's page can be named").arg(text);
        if (!main.findChild<QAction*>(named->name) && !ISMmain::formNames().contains(named->name))
            return QStringLiteral("--open: no menu item or window is named \"%1\"")
                .arg(named->name);
    }
    return {};
}

void applyStartOptions(ISMmain& main, const StartOptions& options, std::function<void(int)> end) {
    if (!options.open.isEmpty() || !options.screenshot.isEmpty())
        new StartRun(main, options.open, options.screenshot, std::move(end));
}

} // namespace krv
