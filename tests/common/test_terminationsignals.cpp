#include "common/terminationsignals.h"
#include "testsupport.h"

#include <QList>
#include <QObject>
#include <QTest>
#include <csignal>

using krv::TerminationSignals;

namespace {

volatile sig_atomic_t formerHandlerCalls = 0;

void formerHandler(int) {
    formerHandlerCalls = formerHandlerCalls + 1;
}

} // namespace

// The end of a program on a termination signal, shared by KRV and the board simulator: the
// program hears of the first signal once, from its event loop, and a signal that follows does
// not start its end again; the signals' former handling is back once the watcher goes, and one
// ignored from the start stays ignored.
class TerminationSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFirstSignalOnce();
    void formerHandlingComesBack();
    void aSignalThatArrivedKeepsThemTaken();
    void anIgnoredSignalStaysIgnored();
};

void TerminationSignalsTest::theFirstSignalOnce() {
    TerminationSignals termination({SIGUSR1, SIGUSR2});
    QObject context;
    QList<int> arrived;
    QVERIFY(termination.watch(&context, [&arrived](int signal) { arrived.append(signal); }));
    QVERIFY(!termination.received());
    ::raise(SIGUSR2);
    ::raise(SIGUSR1);
    QVERIFY(krv::test::waitUntil([&arrived] { return !arrived.isEmpty(); }));
    ::raise(SIGUSR2);
    krv::test::drainEvents();
    QCOMPARE(arrived, QList<int>{SIGUSR2});
    QCOMPARE(termination.received().value_or(0), SIGUSR2);
}

void TerminationSignalsTest::formerHandlingComesBack() {
    const auto former = std::signal(SIGUSR1, formerHandler);
    {
        TerminationSignals termination({SIGUSR1});
        ::raise(SIGUSR1);
        QCOMPARE(formerHandlerCalls, 0);
    }
    ::raise(SIGUSR1);
    QCOMPARE(formerHandlerCalls, 1);
    std::signal(SIGUSR1, former);
}

// The program a signal is ending keeps the signals taken to its end: one that follows, once the
// watcher has gone with the windows, neither ends it by its former handling nor acts.
void TerminationSignalsTest::aSignalThatArrivedKeepsThemTaken() {
    const auto former = std::signal(SIGUSR1, formerHandler);
    formerHandlerCalls = 0;
    {
        TerminationSignals termination({SIGUSR1});
        QObject context;
        int arrived = 0;
        QVERIFY(termination.watch(&context, [&arrived](int) { ++arrived; }));
        ::raise(SIGUSR1);
        QVERIFY(krv::test::waitUntil([&arrived] { return arrived > 0; }));
        termination.stopWatching();
        ::raise(SIGUSR1);
        krv::test::drainEvents();
        QCOMPARE(arrived, 1);
    }
    ::raise(SIGUSR1);
    QCOMPARE(formerHandlerCalls, 0);
    std::signal(SIGUSR1, former);
}

// nohup's SIGHUP, or the SIGINT of a program a script started in the background.
void TerminationSignalsTest::anIgnoredSignalStaysIgnored() {
    const auto former = std::signal(SIGUSR2, SIG_IGN);
    TerminationSignals termination({SIGUSR2});
    QObject context;
    bool arrived = false;
    QVERIFY(termination.watch(&context, [&arrived](int) { arrived = true; }));
    struct sigaction now = {};
    QCOMPARE(sigaction(SIGUSR2, nullptr, &now), 0);
    QVERIFY(now.sa_handler == SIG_IGN);
    ::raise(SIGUSR2);
    krv::test::drainEvents();
    QVERIFY(!arrived);
    std::signal(SIGUSR2, former);
}

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "test_terminationsignals.moc"
