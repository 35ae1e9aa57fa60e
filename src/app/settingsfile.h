#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace krv {

// KRV.ini: the board scan's port range and the two start-up options.
struct Settings {
    QString commportMin = QStringLiteral("1");
    long loadWorkspace = 0;
    long autoLoadConfiguration = 0;
    QString commportMax = QStringLiteral("8");

    // The scan ports the Preferences window accepts.
    static constexpr int FirstScanPort = 0;
    static constexpr int LastScanPort = 16;
    // Whether a port lies in that range, and the nearest port that does.
    static bool inScanRange(double port) { return port >= FirstScanPort && port <= LastScanPort; }
    static int nearestScanPort(double port) {
        return port < FirstScanPort  ? FirstScanPort
               : port > LastScanPort ? LastScanPort
                                     : int(port);
    }

    // A scan port's text as the Preferences boxes read it (writtenNumberText, the leading number
    // with letters after it as "3abc"), in the program's form; none for a text the boxes could
    // never hold: no number, one outside the scan ports (the boxes clamp what is typed), or one
    // after a spacing character that is no blank.
    static std::optional<QString> scanPortText(const QString& text);

    static QString banner() { return QStringLiteral("# KRV ini file version 2.2.0"); }
    // Writes the file through QSaveFile; throws krv::Error when it cannot, 380 naming the box
    // of a port text the boxes could never hold (nothing is written), and 1229 for a text the
    // file cannot hold.
    void save(const QString& path) const;
    // Reads the file over `defaults`; an older banner keeps the default last port. Throws
    // krv::Error when the file is missing, an item is missing or of the wrong kind (13, naming the
    // line and item of a port; a port text holding a double quote among them), or an
    // item cannot be what it stands for (380, naming its line and item): a scan port the
    // Preferences boxes could never hold, a start-up option other than 0 or 1.
    static Settings read(const QString& path, const Settings& defaults);
};

} // namespace krv
