#include "app/ismmain.h"
#include "app/startoptions.h"
#include "common/dialogs.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace krv;

namespace {

// The longest a run may take before the test fails: it only bounds a failure, so it is the
// suite's standard limit, which a slow or busy machine never reaches.
const int runLimitMs = krv::test::waitLimitMs();

// Applies the options and runs the event loop until the run ends; its exit code, or -1 when it
// does not end within the limit.
int runToEnd(ISMmain& main, const StartOptions& options) {
    QEventLoop loop;
    QTimer::singleShot(runLimitMs, &loop, [&loop] { loop.exit(-1); });
    applyStartOptions(main, options, [&loop](int code) { loop.exit(code); });
    return loop.exec();
}

// Message boxes as the user meets them: each one waits in a loop of its own, as a modal box
// does, until it is answered; none is while the run lasts.
class WaitingBoxes : public RecordingDialogs {
public:
    Answer showMessage(QWidget* parent, const QString& text, const QString& title, Icon icon,
                       Buttons buttons) override {
        RecordingDialogs::showMessage(parent, text, title, icon, buttons);
        QEventLoop box;
        open_ = &box;
        box.exec();
        open_ = nullptr;
        return Answer::Ok;
    }
    // Answers the box that waits, if one does.
    void answer() {
        if (open_)
            open_->exit();
    }

private:
    QEventLoop* open_ = nullptr;
};

} // namespace

// The program shows itself without a hand on it: the windows named on the command line open as
// their menu items open them, once they can, and the screenshot shows them.
class StartOptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namedWindowsOpenAndAreShot();
    void aWindowOpensOnTheNamedPage();
    void aMessageBoxDoesNotHoldThePicture();
    void thePictureWaitsForTheBoardScan();
    void anItemThatStaysDisabledWritesNoPicture();
    void onlyNamesOfMenuItemsAndWindowsAreTaken();
    void anUnwritableScreenshotEndsTheProgram();
};

void StartOptionsTest::namedWindowsOpenAndAreShot() {
    QTemporaryDir out;
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    const QString file = out.filePath(QStringLiteral("main.png"));
    // The link test's menu item stays disabled until the board scan has found the board 2.x.
    QCOMPARE(runToEnd(main, {{QStringLiteral("mnuViewTRx"), QStringLiteral("mnuToolsYambleRFlink")},
                             file}),
             0);
    QVERIFY(main.mnuViewTRx->isChecked());
    QMdiSubWindow* link = main.frameOf(main.loadedForm(QStringLiteral("Frm_YambleRfLinkTest")));
    QVERIFY(link && link->isVisible());
    QCOMPARE(QImage(file).size(), main.size());
}

// The register console's second page, as a picture of it needs.
void StartOptionsTest::aWindowOpensOnTheNamedPage() {
    QTemporaryDir out;
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    QCOMPARE(runToEnd(main, {{QStringLiteral("SPI/2")}, out.filePath(QStringLiteral("spi.png"))}),
             0);
    QWidget* console = main.loadedForm(QStringLiteral("SPI"));
    QVERIFY(console && console->isVisible());
    const auto* tabs = console->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("FIFO, Batch windows"));
}

// The content editor greets a user without a transmitter panel with a message box: the picture
// is taken while the box waits for its answer.
void StartOptionsTest::aMessageBoxDoesNotHoldThePicture() {
    QTemporaryDir out;
    test::Rig rig;
    auto owned = std::make_unique<WaitingBoxes>();
    WaitingBoxes& boxes = *owned;
    Dialogs::install(std::move(owned));
    ISMmain& main = rig.start();
    main.show();
    const QString file = out.filePath(QStringLiteral("ecet.png"));
    QEventLoop loop;
    QTimer::singleShot(runLimitMs, &loop, [&] {
        boxes.answer();
        loop.exit(-1);
    });
    applyStartOptions(main, {{QStringLiteral("ECET")}, file}, [&](int code) {
        boxes.answer();
        loop.exit(code);
    });
    QCOMPARE(loop.exec(), 0);
    QVERIFY(QFile::exists(file));
    QCOMPARE(boxes.messages.size(), 1);
    QCOMPARE(boxes.messages.first().text,
             QStringLiteral("Please open the appropriate transmitter control panel."));
}

// A panel item is no choice while the scan greys its menu: the windows open, and the picture is
// taken, once the scan over a long port range has found the board and the program is quiet.
void StartOptionsTest::thePictureWaitsForTheBoardScan() {
    QTemporaryDir out;
    test::Rig rig;
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("16"));
    ISMmain& main = rig.start();
    main.show();
    const QString file = out.filePath(QStringLiteral("main.png"));
    // The run ends as the picture is taken: what follows is what the picture shows.
    QCOMPARE(
        runToEnd(main,
                 {{QStringLiteral("mnuViewTx0"), QStringLiteral("mnuToolsMivraTestmode")}, file}),
        0);
    QVERIFY(!main.Timer1->isActive());
    QCOMPARE(main.CommState, 0L);
    QVERIFY2(!main.CommStatus->text().startsWith(QStringLiteral("COM")),
             qPrintable(main.CommStatus->text()));
    QVERIFY(main.mnuView->isEnabled() && main.mnutools->isEnabled());
    QVERIFY(main.mnuViewTx0->isChecked());
    QVERIFY(main.loadedForm(QStringLiteral("MivraV2test")));
}

// The run ends with code 2, and the file that was there stays as it was.
void StartOptionsTest::anItemThatStaysDisabledWritesNoPicture() {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("main.png"));
    {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier picture");
    }
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    // The transceivers' link test with no transceiver panel open.
    QCOMPARE(runToEnd(main, {{QStringLiteral("mnuToolsYambleRFlink")}, file}), 2);
    QFile earlier(file);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier picture"));
}

void StartOptionsTest::anUnwritableScreenshotEndsTheProgram() {
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    // The program does not wait on it: it quits, before the time is up.
    QCOMPARE(runToEnd(main, {{}, QStringLiteral("/nonexistent/folder/main.png")}), 1);
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/folder/main.png")));
}

// Checked before the window shows: a menu item's name, also one in a hidden menu, and a window's
// form name are taken; anything else is named in the refusal.
void StartOptionsTest::onlyNamesOfMenuItemsAndWindowsAreTaken() {
    test::Rig rig;
    ISMmain& main = rig.start();
    QCOMPARE(checkStartOptions(main, {{QStringLiteral("mnuViewTRx"), QStringLiteral("mnuSPI"),
                                       QStringLiteral("Frm_YambleRfLinkTest")},
                                      {}}),
             QString());
    QCOMPARE(checkStartOptions(
                 main, {{QStringLiteral("mnuViewTRx"), QStringLiteral("mnuNoSuchItem")}, {}}),
             QStringLiteral("--open: no menu item or window is named \"mnuNoSuchItem\""));
    // A page is named by its number, and only of a window.
    QCOMPARE(checkStartOptions(main, {{QStringLiteral("SPI/2")}, {}}), QString());
    QCOMPARE(checkStartOptions(main, {{QStringLiteral("SPI/0")}, {}}),
             QStringLiteral("--open SPI/0: a page is a number from 1"));
    QCOMPARE(checkStartOptions(main, {{QStringLiteral("SPI/FIFO")}, {}}),
             QStringLiteral("--open SPI/FIFO: a page is a number from 1"));
    QCOMPARE(checkStartOptions(main, {{QStringLiteral("mnuSPI/2")}, {}}),
             QStringLiteral("--open mnuSPI/2: only a window's page can be named"));
}

QTEST_MAIN(StartOptionsTest)
#include "tst_startoptions.moc"
