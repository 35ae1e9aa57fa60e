// The link tool windows open near their design size (their frame within 1.15 times the design's
// width and height, at the platform's font) with every control whole, in each state that
// changes their layout; with another font or display scale they stay whole.

#include "app/wholetitle.h"
#include "readable.h"
#include "rflinktest.h"
#include "tools/rflink/transceiverrflink.h"

#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

using namespace krv;
using krv::test::LinkRig;

namespace {

// Opens the tool over the panel it serves, as the menus do.
QWidget* openSizedTool(ISMmain& main, const QString& panel, const QString& form) {
    // Shows the panel the tool opens over; an empty panel, as the sniffer row gives, matches no
    // branch and shows none.
    if (panel == QStringLiteral("YambleV3"))
        main.YambleV3_show();
    else if (panel == QStringLiteral("FRM_Zenth"))
        main.Zenth_show();
    else if (panel == QStringLiteral("DruskV1"))
        main.DruskV1_show();
    // Both DruskV1rflink rows open through the same menu click, so the form name only decides
    // which loaded form is looked up afterwards.
    if (form.startsWith(QStringLiteral("DruskV1rflink")))
        main.mnuToolsRFlink_Click();
    else if (form == QStringLiteral("frm_ZiborSniffer"))
        main.ShowSnifferOptions();
    else
        main.showToolWindow(form);
    // Null when no form of that name is loaded, which the caller's QVERIFY reports.
    return main.loadedForm(form);
}

} // namespace

class WindowSizesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per window and layout state: board personality (1 or 2), panel, form name, tab index
    // and design size in twips.
    void toolsOpenNearTheirDesignSize_data() {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QSize>("designTwips");
        QTest::newRow("receiver link test, board 2.x")
            << 2 << "DruskV1"
            << "DruskV1rflink_LB2" << 0 << QSize(6050, 6800);
        QTest::newRow("receiver link test, board 1.x") << 1 << "DruskV1"
                                                       << "DruskV1rflink" << 0 << QSize(6050, 6800);
        // Each panel gets one row per tab, both with the same design size, so each tab must fit in
        // the frame sized for the larger one.
        for (const char* panel : {"YambleV3", "FRM_Zenth"}) {
            // At the size of its larger tab, Receive, on both tabs.
            const QSize design(rflink::Frm_YambleRfLinkTest::widthTwips, 6800);
            QTest::addRow("transceiver link test on %s, transmit", panel)
                << 2 << panel << "Frm_YambleRfLinkTest" << 0 << design;
            QTest::addRow("transceiver link test on %s, receive", panel)
                << 2 << panel << "Frm_YambleRfLinkTest" << 1 << design;
        }
        QTest::newRow("CW link transmitter") << 2 << "YambleV3"
                                             << "frm_Link" << 0 << QSize(3100, 2700);
        QTest::newRow("CW link receiver") << 2 << "YambleV3"
                                          << "frm_Link_RX" << 0 << QSize(2220, 2700);
        QTest::newRow("sniffer options") << 2 << ""
                                         << "frm_ZiborSniffer" << 0 << QSize(8640, 6855);
    }

    void toolsOpenNearTheirDesignSize() {
        QFETCH(int, board);
        QFETCH(QString, panel);
        QFETCH(QString, form);
        QFETCH(int, tab);
        QFETCH(QSize, designTwips);
        LinkRig rig(board == 1 ? sim::Personality::Board1 : sim::Personality::Board2);
        QVERIFY(rig.connectBoard());
        rig.main().show();
        QWidget* window = openSizedTool(rig.main(), panel, form);
        QVERIFY(window);
        // Only a window with a tab bar named TabStrip1 switches tab; for the others the row's tab,
        // always 0, is ignored. The tab is set before any check, so both the readability and the
        // size checks see that tab's layout.
        if (auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabStrip1")))
            tabs->setCurrentIndex(tab);
        // The data tag makes each row's name distinct: form "frm_Link" and tag "CW link
        // transmitter" give "frm_Link_CW link transmitter", and the spaces then become
        // underscores.
        const QString name = form + QStringLiteral("_") + QTest::currentDataTag();
        test::checkReadable(window, name.simplified().replace(u' ', u'_'));
        QMdiSubWindow* frame = rig.main().frameOf(window);
        // The MDI frame's title must be given at least the pixels its whole title needs; the
        // message shows both numbers when it is not.
        const TitleRoom title = titleRoom(frame);
        QVERIFY2(title.given >= title.needed,
                 qPrintable(
                     QStringLiteral("title: %1 px for %2 px").arg(title.given).arg(title.needed)));
        // Takes the design size in twips as the data gives it; any conversion to pixels happens
        // inside the check.
        test::checkNearDesignSize(window, designTwips.width(), designTwips.height());
    }
};

QTEST_MAIN(WindowSizesTest)
#include "tst_windowsizes.moc"
