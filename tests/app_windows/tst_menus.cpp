#include "app/about.h"
#include "app/ismmain.h"
#include "app/krvform.h"
#include "app/products.h"
#include "app/splash.h"
#include "testsupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace krv;

// Stands in for the desktop, which would otherwise open the document for real.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // URLs handed to open, in order of arrival; the documents test compares this against exactly
    // one file URL.
    QList<QUrl> opened;
public Q_SLOTS:
    // The slot must keep the name open, because QDesktopServices::setUrlHandler looks it up by
    // that string.
    void open(const QUrl& url) { opened.append(url); }
};

class MenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void menuItemsOpenTheirWindows_data();
    void menuItemsOpenTheirWindows();
    void receiverLinkTestFollowsTheBoard();
    void spiToolIsCheckedOnlyWhenItOpens();
    void headerGeneratorLeavesTheSplash();
    void documentsOpenThroughTheDesktop();
    void splashIsCentredAndClosesOnClick();
    void aboutBoxIsCentredWithItsTexts();
    void productListNamesTheVersion();
    void advancedMenuGesture_data();
    void advancedMenuGesture();
};

namespace {

// A window standing for one that another part of the program provides.
class Stand : public QWidget, public KrvForm {
public:
    // The layout is parented to the window, so a Stand has a layout and no child widgets.
    Stand() { new QVBoxLayout(this); }
};

// Settings are written before start so they are in place when the main window starts.
ISMmain& started(test::Rig& rig) {
    rig.writeSettings();
    ISMmain& main = rig.start();
    main.show();
    return main;
}

} // namespace

// Runs once before all tests; each lookup of these names builds a fresh Stand, which the RF link
// and header generator tests then find by name.
void MenusTest::initTestCase() {
    for (const char* name : {"DruskV1rflink", "DruskV1rflink_LB2", "Frm_GenHeader"})
        ISMmain::registerForm(QString::fromLatin1(name), [](ISMmain&) { return new Stand; });
}

// An empty window column means no window is expected, so the test stops after checking that the
// splash closed.
void MenusTest::menuItemsOpenTheirWindows_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("preferences") << "mnuFilePreferences"
                                 << "Preferences";
    QTest::newRow("terminal") << "mnutoolsTerminal"
                              << "Terminal";
    QTest::newRow("products") << "mnuHelpProducts"
                              << "Products";
    QTest::newRow("about") << "mnuHelpAbout"
                           << "frmAbout";
    // Windows of parts not in this build: the item stays and opens nothing.
    QTest::newRow("EEPROM programmer") << "mnutoolsEEPROM"
                                       << "";
    QTest::newRow("content editor") << "mnutoolsECET"
                                    << "";
    QTest::newRow("CW link receiver") << "mnutoolsRFSetup_RX"
                                      << "";
    QTest::newRow("firmware loader") << "mnuload"
                                     << "";
}

void MenusTest::menuItemsOpenTheirWindows() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    test::Rig rig;
    ISMmain& main = started(rig);
    // A freshly started main window has the splash on, so the later check that it closed means
    // something.
    QVERIFY(main.SplashOn);
    auto* action = main.findChild<QAction*>(item);
    QVERIFY(action);
    // QAction::trigger does nothing on a disabled action, so each item is enabled first whatever
    // its starting state.
    action->setEnabled(true);
    action->trigger();
    // Every window command closes the splash first.
    QVERIFY(!main.loadedForm(QStringLiteral("frm_Splash")));
    QVERIFY(!main.SplashOn);
    if (window.isEmpty())
        return;
    QWidget* opened = main.loadedForm(window);
    QVERIFY(opened);
    // The form sits inside an MDI sub-window, so visibility is checked on its frame.
    QVERIFY(main.frameOf(opened)->isVisible());
}

void MenusTest::receiverLinkTestFollowsTheBoard() {
    test::Rig rig;
    ISMmain& main = started(rig);
    main.mnuToolsRFlink->setEnabled(true);
    main.mnuToolsRFlink->trigger();
    QVERIFY(main.loadedForm(QStringLiteral("DruskV1rflink")));
    QVERIFY(!main.loadedForm(QStringLiteral("DruskV1rflink_LB2")));
    // With board revision 2 the same item opens the LB2 variant; the first form is not unloaded,
    // so only the new one is checked.
    main.LoadBoardRev = 2;
    main.mnuToolsRFlink->trigger();
    QVERIFY(main.loadedForm(QStringLiteral("DruskV1rflink_LB2")));
}

void MenusTest::spiToolIsCheckedOnlyWhenItOpens() {
    test::Rig rig;
    ISMmain& main = started(rig);
    // Triggering checks the item and opens SPI; unloading the form unchecks it again.
    main.mnuSPI->trigger();
    QVERIFY(main.mnuSPI->isChecked());
    QVERIFY(main.loadedForm(QStringLiteral("SPI")));
    // Not a window command: the splash stays.
    QVERIFY(main.loadedForm(QStringLiteral("frm_Splash")));
    main.unloadForm(QStringLiteral("SPI"));
    QVERIFY(!main.mnuSPI->isChecked());
}

void MenusTest::headerGeneratorLeavesTheSplash() {
    test::Rig rig;
    ISMmain& main = started(rig);
    main.mnuGenCHeader->trigger();
    QWidget* generator = main.loadedForm(QStringLiteral("Frm_GenHeader"));
    QVERIFY(generator);
    QVERIFY(main.frameOf(generator)->isVisible());
    QVERIFY(main.loadedForm(QStringLiteral("frm_Splash")));
}

void MenusTest::documentsOpenThroughTheDesktop() {
    test::Rig rig;
    ISMmain& main = started(rig);
    UrlCatcher catcher;
    // Routes file URLs to catcher.open; unset at the end so no handler lingers.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    main.mnuHelpBrowseDoc->setEnabled(true);
    main.mnuHelpBrowseDoc->trigger();
    QCOMPARE(rig.dialogs().fileRequests.last().title, QStringLiteral("Browse documentation "));
    // Before the dialogs are given any file, browsing the documentation opens nothing.
    QVERIFY(catcher.opened.isEmpty());
    // Spaces, an ampersand and quotes in the name show that the path reaches the URL whole.
    const QString document = rig.folder() + QStringLiteral("/guide with blanks & \"quotes\".pdf");
    rig.dialogs().files = {document};
    main.mnuHelpBrowseEx->setEnabled(true);
    main.mnuHelpBrowseEx->trigger();
    QCOMPARE(rig.dialogs().fileRequests.last().title, QStringLiteral("Browse examples"));
    QVERIFY(rig.dialogs().fileRequests.last().directory.endsWith(QStringLiteral("/Examples")));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(document)});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void MenusTest::splashIsCentredAndClosesOnClick() {
    test::Rig rig;
    ISMmain& main = started(rig);
    auto* splash = main.loadedForm<frm_Splash>(QStringLiteral("frm_Splash"));
    QVERIFY(splash);
    QCOMPARE(splash->Label1->text(), QStringLiteral("GUI Version 2.2.2 Build 20/04/2007"));
    QMdiSubWindow* frame = main.frameOf(splash);
    // Position is worked in twips with 2000 taken off the height: a main window of 8000 twips and
    // a splash of 3000 give (8000 - 2000) / 2 - 1500 = 1500 twips from the top.
    const int top = twipsToPixels((pixelsToTwips(main.height()) - 2000) / 2.0 -
                                  pixelsToTwips(splash->height()) / 2.0);
    QCOMPARE(frame->y(), top);
    QCOMPARE(frame->x(), twipsToPixels(pixelsToTwips(main.width()) / 2.0 -
                                       pixelsToTwips(splash->width()) / 2.0));
    // A click on the label closes the splash and clears SplashOn.
    QTest::mouseClick(splash->Label1, Qt::LeftButton);
    QVERIFY(!main.SplashOn);
    QVERIFY(!main.loadedForm(QStringLiteral("frm_Splash")));
}

void MenusTest::aboutBoxIsCentredWithItsTexts() {
    test::Rig rig;
    ISMmain& main = started(rig);
    main.mnuHelpAbout->trigger();
    auto* about = main.loadedForm<frmAbout>(QStringLiteral("frmAbout"));
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About KRV"));
    QCOMPARE(about->lblVersion->text(), QStringLiteral("GUI Version 2.2.2"));
    QCOMPARE(about->Label1->text(), QStringLiteral("Korvanethilmorasquendaplix"));
    QMdiSubWindow* frame = main.frameOf(about);
    // Unlike the splash, the about box is centred on its frame's size, title bar included.
    QCOMPARE(frame->y(), twipsToPixels((pixelsToTwips(main.height()) - 2000) / 2.0 -
                                       pixelsToTwips(frame->height()) / 2.0));
    QCOMPARE(frame->x(), twipsToPixels(pixelsToTwips(main.width()) / 2.0 -
                                       pixelsToTwips(frame->width()) / 2.0));
    // System information shows exactly one message and leaves the about box loaded; only OK
    // unloads it.
    about->cmdSysInfo->click();
    QCOMPARE(rig.dialogs().messages.size(), 1);
    QCOMPARE(rig.dialogs().messages.first().text, frmAbout::systemInformation());
    QVERIFY(main.loadedForm(QStringLiteral("frmAbout")));
    about->cmdOK->click();
    QVERIFY(!main.loadedForm(QStringLiteral("frmAbout")));
}

void MenusTest::productListNamesTheVersion() {
    test::Rig rig;
    ISMmain& main = started(rig);
    main.mnuHelpProducts->trigger();
    auto* products = main.loadedForm<Products>(QStringLiteral("Products"));
    QCOMPARE(products->Label1->text(),
             QStringLiteral("KRV 2.2.2 supports the following products:"));
    QCOMPARE(products->windowTitle(), QStringLiteral("Supported Products "));
}

void MenusTest::advancedMenuGesture_data() {
    // One double click leaves the advanced menu hidden and two show it, both within one timer
    // period.
    QTest::addColumn<int>("doubleClicks");
    QTest::addColumn<bool>("advancedShown");
    QTest::newRow("one double click hides it") << 1 << false;
    QTest::newRow("two double clicks show it") << 2 << true;
}

void MenusTest::advancedMenuGesture() {
    QFETCH(int, doubleClicks);
    QFETCH(bool, advancedShown);
    test::Rig rig;
    ISMmain& main = started(rig);
    const QString caption = main.windowTitle();
    QVERIFY(!main.mnuAdv->menuAction()->isVisible());
    // The default period is 1000 ms; 50 keeps each row short.
    QCOMPARE(main.FactoryModeTimer->interval(), 1000);
    // The period itself is not what is tested here.
    main.FactoryModeTimer->setInterval(50);
    QWidget* clientArea = main.mdiArea()->viewport();
    for (int i = 0; i < doubleClicks; ++i)
        QTest::mouseDClick(clientArea, Qt::LeftButton, {}, QPoint(5, clientArea->height() - 5));
    // The caption gets a trailing dot while the timer runs and gets its old text back once the
    // timer stops.
    QCOMPARE(main.windowTitle(), caption + u'.');
    QVERIFY(main.FactoryModeTimer->isActive());
    // Polls until the timer has stopped by itself.
    QVERIFY(test::waitUntil([&] { return !main.FactoryModeTimer->isActive(); }));
    QCOMPARE(main.windowTitle(), caption);
    QCOMPARE(main.mnuAdv->menuAction()->isVisible(), advancedShown);
    const QList<QAction*> items = main.mnuAdv->actions();
    // The advanced menu holds the same two items whether or not it is shown, and SPI Tool is
    // enabled in both cases.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Factory Test Modes"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("SPI Tool"));
    QVERIFY(items.at(1)->isEnabled());
}

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
