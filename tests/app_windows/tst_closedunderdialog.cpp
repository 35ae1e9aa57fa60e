#include "dialogshown.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <tuple>

using namespace krv;

// A window closed by a program (an accessibility tool, a test driver) while its modal file
// dialog or message box runs: the dialog ends first, the handler that asked finds its window
// still standing and reads a cancel, nothing more is sent or asked, and the window goes once
// that handler is done. The real dialogs run here, offscreen.
class ClosedUnderDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowClosedUnderItsDialog_data();
    void windowClosedUnderItsDialog();
    void programClosedUnderADialog();
};

void ClosedUnderDialogTest::windowClosedUnderItsDialog_data() {
    QTest::addColumn<QString>("window");  // as test::open opens it
    QTest::addColumn<QString>("control"); // the button clicked, or the box typed into
    QTest::addColumn<QString>("typed");   // with Enter; none: the control is clicked
    QTest::addColumn<bool>("unload");     // through the registry, else its frame closed
    const QList<std::tuple<QString, QString, QString, QString>> asks{
        {"terminal, script load", "Terminal", "LoadScript", ""},
        {"terminal, script save", "Terminal", "SaveScript", ""},
        {"EEPROM programmer, image load", "eeprom", "loadeefile", ""},
        {"register console, register set load", "SPI", "LoadSettings", ""},
        {"register console, register set save", "SPI", "SaveSettings", ""},
        {"register console, batch load", "SPI", "LoadBach", ""},
        {"register console, TX FIFO load", "SPI", "OpenTXff", ""},
        {"firmware loader, file load", "FirmLoad", "loadeefile", ""},
        {"header generator, save", "Frm_GenHeader", "PB_Save", ""},
        {"HC913 panel, number refused", "YambleV3", "FreqCenter", "abc"},
    };
    QList<std::tuple<QString, QString, QString, QString>> rows = asks;
    for (const QString& layout : test::panelLayouts())
        for (const char* control : {"ConfLoad", "ConfSave"})
            rows.append({layout + u' ' + QString::fromLatin1(control), layout,
                         QString::fromLatin1(control), QString()});
    for (const auto& [row, window, control, typed] : rows)
        for (const bool unload : {false, true})
            QTest::newRow(qPrintable(
                row + (unload ? QStringLiteral(", unloaded") : QStringLiteral(", frame closed"))))
                << window << control << typed << unload;
}

void ClosedUnderDialogTest::windowClosedUnderItsDialog() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, unload);
    test::Rig rig;
    QWidget* opened = test::openConnected(rig, window);
    QVERIFY(opened);
    test::drainEvents();
    const QString name = opened->objectName();
    const QPointer<QWidget> form(opened);
    Dialogs::install(std::make_unique<QtDialogs>());
    qsizetype sentByClosing = -1;
    test::OnDialogShown closer(
        [&] {
            if (unload)
                rig.main().unloadForm(name);
            else
                test::frameOf(rig.main(), name)->close();
            sentByClosing = rig.board().receivedLines().size();
        },
        test::OnDialogShown::Acts::OnFirst);
    if (typed.isEmpty()) {
        auto* button = opened->findChild<QAbstractButton*>(control);
        QVERIFY(button && button->isEnabled());
        button->click();
    } else {
        auto* box = opened->findChild<QLineEdit*>(control);
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    test::drainEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::install(std::make_unique<RecordingDialogs>());
    QVERIFY2(closer.shown.size() == 1, qPrintable(closer.shown.join(QStringLiteral(" | "))));
    QCOMPARE(closer.leftOpen, 0);
    QVERIFY(sentByClosing >= 0);
    QCOMPARE(rig.board().receivedLines().mid(sentByClosing), QStringList());
    QVERIFY(!rig.main().loadedForm(name));
    QVERIFY(form.isNull());
}

// The main window closed under a tool's dialog: every window unloads, the dialog ends and the
// tool that asked goes once its handler is done.
void ClosedUnderDialogTest::programClosedUnderADialog() {
    test::Rig rig;
    QWidget* terminal = test::openConnected(rig, QStringLiteral("Terminal"));
    QVERIFY(terminal);
    test::drainEvents();
    const QPointer<QWidget> form(terminal);
    Dialogs::install(std::make_unique<QtDialogs>());
    test::OnDialogShown closer([&] { rig.main().close(); }, test::OnDialogShown::Acts::OnFirst);
    terminal->findChild<QAbstractButton*>(QStringLiteral("LoadScript"))->click();
    test::drainEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogs::install(std::make_unique<RecordingDialogs>());
    QCOMPARE(closer.shown.size(), 1);
    QCOMPARE(closer.leftOpen, 0);
    QVERIFY(form.isNull());
}

QTEST_MAIN(ClosedUnderDialogTest)
#include "tst_closedunderdialog.moc"
