// The set-up every test runs under: whatever fonts the machine has and wherever the checkout
// lies, the families the windows ask for resolve to the pinned fonts and the screen is the one
// the test was given.

#include "waitlimit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

namespace {

QString monoFont() {
    const QString mono = qEnvironmentVariable("KRV_TEST_MONO_FONT");
    return mono.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : mono;
}

QString expectedScreen() {
    const QString expected = qEnvironmentVariable("KRV_TEST_EXPECTED_SCREEN");
    return expected.isEmpty() ? QStringLiteral("1920x1080") : expected;
}

QString screenSize() {
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A family installed by more than one foundry is named with its foundry: "C059 [UKWN]".
QString shownFamily(const QFont& font) {
    return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0);
}

} // namespace

class TestEnvironmentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void familiesResolveToThePinnedFonts_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the platform's font") << QGuiApplication::font() << "DejaVu Sans";
        QTest::newRow("the fixed-width system font")
            << QFontDatabase::systemFont(QFontDatabase::FixedFont) << monoFont();
        const struct {
            const char* family;
            QString shown;
        } asked[] = {{"sans-serif", "DejaVu Sans"},
                     {"Sans Serif", "DejaVu Sans"},
                     {"Arial", "DejaVu Sans"},
                     {"serif", "DejaVu Serif"},
                     {"Times New Roman", "DejaVu Serif"},
                     {"monospace", monoFont()},
                     {"Monospace", monoFont()},
                     {"Courier New", monoFont()}};
        for (const auto& [family, shown] : asked)
            QTest::newRow(family) << QFont(QString::fromLatin1(family)) << shown;
        QFont typewriter(QStringLiteral("Monospace"));
        typewriter.setStyleHint(QFont::TypeWriter);
        QTest::newRow("Monospace as a typewriter") << typewriter << monoFont();
    }
    void familiesResolveToThePinnedFonts() {
        QFETCH(QFont, font);
        QFETCH(QString, shown);
        QCOMPARE(shownFamily(font), shown);
    }

    // A font asked for by its own name is that font, not a pinned one.
    void namedFontsStayThemselves() {
        for (const QString& family : {QStringLiteral("Noto Sans"), QStringLiteral("C059")}) {
            if (!QFontDatabase::hasFamily(family))
                QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
            QCOMPARE(shownFamily(QFont(family)), family);
        }
    }

    void theScreenIsTheOneGiven() { QCOMPARE(screenSize(), expectedScreen()); }

    // Under a temporary folder of spaces and letters beyond ASCII a test still finds its screen,
    // and its folder goes with it whether it passes, fails or is ended from outside.
    void theFolderGoesHoweverTheTestEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("passes") << "pass" << 0 << 0;
        QTest::newRow("fails") << "fail" << 0 << 1;
        QTest::newRow("Ctrl+C") << "wait" << SIGINT << 0;
        QTest::newRow("kill") << "wait" << SIGTERM << 0;
        QTest::newRow("closed terminal") << "wait" << SIGHUP << 0;
    }
    void theFolderGoesHoweverTheTestEnds() {
        QFETCH(QString, end);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QTemporaryDir outer;
        QVERIFY(outer.isValid());
        const QString temp = outer.filePath(QStringLiteral("tmp dir \u00f1 \u00e9 \u4e2d\u6587"));
        QVERIFY(QDir().mkpath(temp));
        QProcess test;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temp);
        environment.insert(QStringLiteral("KRV_TEST_END"), end);
        // As on a machine without a desktop session: Qt would make its runtime folder in the
        // temporary folder, to stay there.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        test.setProcessEnvironment(environment);
        test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("endsAsTold")});
        QVERIFY(test.waitForStarted());
        const qint64 pid = test.processId();
        if (signal != 0) {
            QByteArray said;
            QTRY_VERIFY_WITH_TIMEOUT((said += test.readAllStandardOutput()).contains("waiting"),
                                     krv::test::waitLimitMs());
            ::kill(static_cast<pid_t>(pid), signal);
        }
        QVERIFY(test.waitForFinished(krv::test::waitLimitMs()));
        if (signal != 0) {
            QCOMPARE(test.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(test.exitStatus(), QProcess::NormalExit);
            QCOMPARE(test.exitCode(), exitCode);
        }
        const QStringList left =
            QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) +
            QDir(QStringLiteral("/tmp"))
                .entryList({QStringLiteral("krv-test-%1-*").arg(pid)}, QDir::Dirs);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    }

    // Run by the test above in a process of its own, which it ends as KRV_TEST_END says.
    void endsAsTold() {
        const QByteArray end = qgetenv("KRV_TEST_END");
        if (end.isEmpty())
            QSKIP("run by theFolderGoesHoweverTheTestEnds");
        QCOMPARE(screenSize(), expectedScreen());
        // Qt's runtime folder is the test's own, beside its fonts.
        const QFileInfo runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        QCOMPARE(runtime.absolutePath(),
                 QFileInfo(qEnvironmentVariable("FONTCONFIG_FILE")).absolutePath());
        QCOMPARE(runtime.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        if (end == "fail")
            QFAIL("failing as told");
        if (end == "wait") {
            std::printf("waiting\n");
            std::fflush(stdout);
            QEventLoop().exec();
        }
    }
};

QTEST_MAIN(TestEnvironmentTest)
#include "test_testenvironment.moc"
