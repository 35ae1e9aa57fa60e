// Run only under the comma locales the build makes (LOCPATH=<build>/locale): it fails when the
// locale could not be made or is not taken, since every test run under it would then prove
// nothing about a comma desktop.

#include <QLocale>
#include <QTest>
#include <clocale>

class TestCommaLocale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProcessReallyRunsUnderACommaLocale() {
        // QCoreApplication has set the C library's locale from the environment, as in the program.
        const QByteArray name = std::setlocale(LC_NUMERIC, nullptr);
        const QByteArray point = std::localeconv()->decimal_point;
        QVERIFY2(
            point == ",",
            qPrintable(QStringLiteral("the C library's numeric locale is \"%1\" with \"%2\" as "
                                      "decimal point, not a comma locale: LC_ALL=%3, "
                                      "LOCPATH=%4 (is the locales package installed, and "
                                      "did the build make the locale folder?)")
                           .arg(QString::fromLatin1(name), QString::fromLatin1(point),
                                qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LOCPATH"))));
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    }
};

QTEST_GUILESS_MAIN(TestCommaLocale)
#include "test_commalocale.moc"
