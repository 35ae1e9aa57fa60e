// The set-up every test runs under: whatever fonts the machine has and wherever the checkout
// lies, the families the windows ask for resolve to the pinned fonts and the screen is the one
// the test was given.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScreen>
#include <QTest>

namespace {

QString monoFont() {
    const QString mono = qEnvironmentVariable("KRV_TEST_MONO_FONT");
    return mono.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : mono;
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

    void theScreenIsTheOneGiven() {
        QString expected = qEnvironmentVariable("KRV_TEST_EXPECTED_SCREEN");
        if (expected.isEmpty())
            expected = QStringLiteral("1920x1080");
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected);
    }
};

QTEST_MAIN(TestEnvironmentTest)
#include "test_testenvironment.moc"
