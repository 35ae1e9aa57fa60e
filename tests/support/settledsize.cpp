#include "settledsize.h"

#include "app/ismmain.h"
#include "testsupport.h"

#include <QDebug>
#include <QMdiArea>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace krv::test {

namespace {

// The size the platform has the window at, or the widget's own for a window not yet created. (The
// platform may place it elsewhere than the widget stands, clear of the screen's edge; that is no
// change of its size.)
QSize platformSize(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle ? handle->geometry().size() : window.size();
}

QString sizeText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

std::optional<QSize> settledSize(QWidget& window) {
    const bool settled = waitUntil([&window] {
        drainEvents();
        return platformSize(window) == window.size();
    });
    if (settled)
        return window.size();
    const QString name = window.objectName().isEmpty()
                             ? QString::fromLatin1(window.metaObject()->className())
                             : window.objectName();
    qWarning().noquote() << name << "still changes: it stands at" << sizeText(window.size())
                         << "and its platform window at" << sizeText(platformSize(window));
    return std::nullopt;
}

std::optional<QSize> normalSettled(QWidget& window) {
    window.showNormal();
    return settledSize(window);
}

std::optional<QSize> resizeSettled(QWidget& window, const QSize& size) {
    if (!normalSettled(window))
        return std::nullopt;
    window.resize(size);
    return settledSize(window);
}

std::optional<QSize> resizeWorkspace(ISMmain& main, const QSize& room) {
    const QWidget* area = main.mdiArea()->viewport();
    if (!normalSettled(main))
        return std::nullopt;
    // A narrower main window may wrap its toolbars, taking more of its height: asked again, until
    // the workspace has the room or the main window stays as it stood.
    for (int attempt = 0; attempt < 3 && area->size() != room; ++attempt) {
        const QSize before = main.size();
        const auto got = resizeSettled(main, main.size() - area->size() + room);
        if (!got)
            return std::nullopt;
        if (*got == before)
            break;
    }
    return area->size();
}

} // namespace krv::test
