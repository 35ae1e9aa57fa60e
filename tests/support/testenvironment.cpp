// Compiled into every test built on the test support: it runs before the test's main, so before
// Qt reads the platform or loads a font.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Families a window asks for by name and the font each stands for in every test: the generic
// names, and the ones the code names itself, which other installed fonts (metric look-alikes, a
// desktop's preferred sans) would otherwise answer. The fixed-width names follow
// KRV_TEST_MONO_FONT, so a test can run with a monospace of other metrics.
struct Pin {
    const char* family;
    const char* font;
};
constexpr Pin sansPins[] = {{"sans-serif", "DejaVu Sans"},
                            {"Sans Serif", "DejaVu Sans"},
                            {"Arial", "DejaVu Sans"},
                            {"serif", "DejaVu Serif"},
                            {"Times New Roman", "DejaVu Serif"}};
constexpr const char* monoNames[] = {"monospace", "Courier New"};
// Installed fonts of these names would be found before any alias is looked at.
constexpr const char* rejected[] = {"Arial", "Times New Roman", "Courier New"};

QString pinRule(const QString& family, const QString& font) {
    return QStringLiteral("  <match target=\"pattern\"><test name=\"family\"><string>%1</string>"
                          "</test><edit name=\"family\" mode=\"assign\" binding=\"strong\">"
                          "<string>%2</string></edit></match>\n")
        .arg(family.toHtmlEscaped(), font.toHtmlEscaped());
}

// The system's configuration gives the font folders and caches; the rules before it replace the
// pinned names, so the system's own preferences for them never apply. A request naming no
// generic family (the platform's default font has none at all) gets DejaVu Sans before the
// system's choices, which also makes it the first fallback for missing glyphs.
QByteArray fontConfiguration(const QString& systemFile, const QString& monoFont) {
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                  "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                  "<fontconfig>\n"
                                  "  <selectfont><rejectfont>\n");
    for (const char* family : rejected)
        text += QStringLiteral("    <pattern><patelt name=\"family\"><string>%1</string></patelt>"
                               "</pattern>\n")
                    .arg(QLatin1String(family));
    text += QStringLiteral("  </rejectfont></selectfont>\n"
                           "  <match target=\"pattern\">\n");
    for (const char* generic : {"sans-serif", "serif", "monospace"})
        text += QStringLiteral("    <test qual=\"all\" name=\"family\" compare=\"not_eq\">"
                               "<string>%1</string></test>\n")
                    .arg(QLatin1String(generic));
    text += QStringLiteral("    <edit name=\"family\" mode=\"append_last\" binding=\"strong\">"
                           "<string>DejaVu Sans</string></edit>\n"
                           "  </match>\n");
    for (const Pin& pin : sansPins)
        text += pinRule(QLatin1String(pin.family), QLatin1String(pin.font));
    for (const char* name : monoNames)
        text += pinRule(QLatin1String(name), monoFont);
    text += QStringLiteral("  <include ignore_missing=\"yes\">%1</include>\n</fontconfig>\n")
                .arg(systemFile.toHtmlEscaped());
    return text.toUtf8();
}

bool write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.flush();
}

// Qt decodes the platform's arguments as Latin-1 and splits them at colons, so the screen file
// must lie under a path of plain letters: the temporary folder when its path is such, else
// /tmp, which every Linux machine has.
QString plainTempPath() {
    const QString temp = QDir::tempPath();
    const bool plain = std::all_of(temp.cbegin(), temp.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'/' || c == u'.' || c == u'_' || c == u'-';
    });
    return plain ? temp : QStringLiteral("/tmp");
}

constexpr char folderPrefix[] = "krv-test-";

// A test killed outright (a CTest time-out, a crash) cannot remove its folder: the next test
// removes those of processes that are gone. The folder's name carries its process's id.
void removeFoldersOfEndedTests(const QString& base) {
    const QDir dir(base);
    const QString prefix = QLatin1String(folderPrefix);
    for (const QString& name : dir.entryList({prefix + QStringLiteral("*")}, QDir::Dirs)) {
        bool isNumber = false;
        const qint64 pid = name.mid(prefix.size()).section(u'-', 0, 0).toLongLong(&isNumber);
        if (isNumber && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(dir.filePath(name)).removeRecursively();
    }
}

// The folder's files and the folder, as plain paths a signal handler can remove.
char fontsFile[PATH_MAX];
char screenFile[PATH_MAX];
char runtimePath[PATH_MAX];
char folderPath[PATH_MAX];

void removeFolderFiles() {
    ::unlink(fontsFile);
    ::unlink(screenFile);
    ::rmdir(runtimePath);
    ::rmdir(folderPath);
}

// A test ended from outside (Ctrl+C, a closed terminal, kill) removes its folder, then ends as
// the signal asks. Signals set to be ignored stay ignored.
void endOnSignal(int signal) {
    removeFolderFiles();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void removeOnEndingSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
            !(current.sa_flags & SA_SIGINFO))
            std::signal(signal, endOnSignal);
    }
}

void keepPath(char (&to)[PATH_MAX], const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    std::snprintf(to, sizeof to, "%s", encoded.constData());
}

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "test environment: %s\n", qPrintable(what));
    removeFolderFiles();
    std::exit(EXIT_FAILURE);
}

struct TestEnvironment {
    // Both files live in a folder of this process, so parallel tests never share them.
    QTemporaryDir folder{folderTemplate()};

    static QString folderTemplate() {
        const QString base = plainTempPath();
        removeFoldersOfEndedTests(base);
        return base + u'/' + QLatin1String(folderPrefix) + QString::number(::getpid()) +
               QStringLiteral("-XXXXXX");
    }

    TestEnvironment() {
        if (!folder.isValid())
            fail(QStringLiteral("no temporary folder: ") + folder.errorString());
        keepPath(folderPath, folder.path());
        keepPath(fontsFile, folder.filePath(QStringLiteral("fonts.conf")));
        keepPath(screenFile, folder.filePath(QStringLiteral("screen.json")));
        keepPath(runtimePath, folder.filePath(QStringLiteral("runtime")));
        removeOnEndingSignals();
        pinRuntime();
        checkLocale();
        pinFonts();
        pinScreen();
    }

    // Without a desktop session's runtime folder Qt makes one in the temporary folder
    // (runtime-<user>), which outlives the test; a session's own would gather what every test
    // leaves there. Each test gets one of its own, private as Qt wants it.
    void pinRuntime() {
        if (::mkdir(runtimePath, 0700) != 0 || ::chmod(runtimePath, 0700) != 0)
            fail(QStringLiteral("cannot make the runtime folder ") +
                 QFile::decodeName(runtimePath));
        qputenv("XDG_RUNTIME_DIR", runtimePath);
    }

    // A test registered to run under a locale (KRV_TEST_LOCALE) fails when the C library cannot
    // take it, as when the build could not make it: run under the C locale instead, every number
    // it checks would read as meant and the test would pass without proving anything.
    static void checkLocale() {
        const QByteArray wanted = qgetenv("KRV_TEST_LOCALE");
        if (wanted.isEmpty())
            return;
        const char* taken = std::setlocale(LC_ALL, "");
        const QByteArray numeric(taken ? std::setlocale(LC_NUMERIC, nullptr) : "");
        std::setlocale(LC_ALL, "C");
        if (numeric != wanted)
            fail(QStringLiteral("the locale %1 this test runs under is not available (LC_ALL=%2, "
                                "LOCPATH=%3): the build makes it with localedef, from the "
                                "locales package")
                     .arg(QString::fromLatin1(wanted), qEnvironmentVariable("LC_ALL"),
                          qEnvironmentVariable("LOCPATH")));
    }

    void pinFonts() {
        QString system = qEnvironmentVariable("FONTCONFIG_FILE");
        if (!QDir::isAbsolutePath(system))
            system = QStringLiteral("/etc/fonts/fonts.conf");
        QString mono = qEnvironmentVariable("KRV_TEST_MONO_FONT");
        if (mono.isEmpty())
            mono = QStringLiteral("DejaVu Sans Mono");
        const QString path = folder.filePath(QStringLiteral("fonts.conf"));
        if (!write(path, fontConfiguration(system, mono)))
            fail(QStringLiteral("cannot write ") + path);
        qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
    }

    // Run straight from a shell or an IDE, a test gets the screen CTest gives it: the offscreen
    // platform with a 1920x1080 desktop, rather than a display of the moment or the platform's
    // 800x800 default. A screen set from outside (CTest's, for the small-desktop runs) stays.
    // The checkout's path may hold any letters, which Qt would misread in the platform's
    // arguments: the test reads the screen from a copy in its own folder.
    void pinScreen() {
        const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
        const QString prefix = QStringLiteral("offscreen:configfile=");
        QString screen;
        if (platform.isEmpty() || platform == QLatin1String("offscreen"))
            screen = QString::fromUtf8(KRV_TEST_SCREEN_FILE);
        else if (platform.startsWith(prefix))
            screen = platform.mid(prefix.size());
        else
            return;
        const QString copy = folder.filePath(QStringLiteral("screen.json"));
        if (!QFile::copy(screen, copy))
            fail(QStringLiteral("cannot copy the screen file ") + screen);
        qputenv("QT_QPA_PLATFORM", (prefix + copy).toUtf8());
    }
} testEnvironment;

} // namespace
