#include "slicedrelease.h"

#include <QCoreApplication>
#include <QTimer>

namespace krv::slicedrelease {

namespace {

int running = 0;

} // namespace

void start(std::function<bool(qsizetype)> freeSome, qsizetype perPass) {
    // The application's: a window closed meanwhile leaves its rows here to the end.
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(0);
    ++running;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, freeSome = std::move(freeSome), perPass] {
                         if (freeSome(perPass))
                             return;
                         timer->stop();
                         --running;
                         timer->deleteLater();
                     });
    timer->start();
}

int pending() {
    return running;
}

} // namespace krv::slicedrelease
