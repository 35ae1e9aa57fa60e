/*
 * Opens the main window's windows the way a user reaches them, by triggering its menu actions.
 * Panel layout names map to View menu actions, and each tool form maps to the panel it is opened
 * beside, which open() triggers first. Forms with their own menu item are opened through it; the
 * rest are loaded by name and shown by ISMmain. showConnected() and openConnected() first bring
 * the rig into the connected, shown state a user would have.
 */
#include "openwindow.h"

#include "app/ismmain.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace krv::test {

// The View menu item that opens a chip panel layout.
QAction* viewItem(ISMmain& main, const QString& layout) {
    const QHash<QString, QAction*> items{{QStringLiteral("MivraV2"), main.mnuViewTx0},
                                         {QStringLiteral("HT531B"), main.mnuViewTx0Bijaku},
                                         {QStringLiteral("PelkoV1"), main.mnuViewTx1},
                                         {QStringLiteral("HT539"), main.mnuViewTx2},
                                         {QStringLiteral("DruskV1"), main.mnuViewRx},
                                         {QStringLiteral("Ovalt"), main.mnuViewOvaltRx},
                                         {QStringLiteral("YambleV3"), main.mnuViewTRx},
                                         {QStringLiteral("HC913B"), main.mnuViewTRxBijaku},
                                         {QStringLiteral("FRM_Zenth"), main.mnuViewZenthTRx}};
    // QHash::value gives nullptr for any name not in the table.
    return items.value(layout);
}

QStringList transmitterLayouts() {
    return {QStringLiteral("MivraV2"), QStringLiteral("HT531B"), QStringLiteral("PelkoV1"),
            QStringLiteral("HT539")};
}

QStringList receivingLayouts() {
    return {QStringLiteral("DruskV1"), QStringLiteral("Ovalt"), QStringLiteral("YambleV3"),
            QStringLiteral("HC913B"), QStringLiteral("FRM_Zenth")};
}

QStringList panelLayouts() {
    // Transmitters first, then receivers and transceivers: nine names in all.
    return transmitterLayouts() + receivingLayouts();
}

// The chip panel a tool window is opened beside, as the menus allow it.
QString panelFor(const QString& form) {
    const QHash<QString, QString> panels{
        {QStringLiteral("Frm_YambleRfLinkTest"), QStringLiteral("YambleV3")},
        {QStringLiteral("frm_Link"), QStringLiteral("YambleV3")},
        {QStringLiteral("frm_Link_RX"), QStringLiteral("YambleV3")},
        {QStringLiteral("Frm_YambleTestFunctions"), QStringLiteral("YambleV3")},
        {QStringLiteral("frm_PowerSupply"), QStringLiteral("YambleV3")},
        {QStringLiteral("Help_R1"), QStringLiteral("YambleV3")},
        {QStringLiteral("Frm_GenHeader"), QStringLiteral("YambleV3")},
        {QStringLiteral("Frm_DruskTestFunctions"), QStringLiteral("DruskV1")},
        {QStringLiteral("DruskV1rflink"), QStringLiteral("DruskV1")},
        {QStringLiteral("DruskV1rflink_LB2"), QStringLiteral("DruskV1")},
        {QStringLiteral("MivraV2test"), QStringLiteral("MivraV2")},
        {QStringLiteral("ECET"), QStringLiteral("MivraV2")},
        {QStringLiteral("Frm_CmdSequence"), QStringLiteral("MivraV2")}};
    // Unlisted forms give an empty string, for which viewItem() returns nullptr, so open() skips
    // the panel step.
    return panels.value(form);
}

// Opens the window as the user would reach it; the window, or nullptr.
QWidget* open(ISMmain& main, const QString& form) {
    if (QAction* item = viewItem(main, form)) {
        item->trigger();
        // Relies on the triggered action making the new panel's frame the active subwindow.
        return main.mdiArea()->activeSubWindow()->widget();
    }
    // For "frm_Link", panelFor gives "YambleV3", and mnuViewTRx is triggered before the tool
    // window opens.
    if (QAction* panel = viewItem(main, panelFor(form)))
        panel->trigger();
    const QHash<QString, QAction*> items{{QStringLiteral("Terminal"), main.mnutoolsTerminal},
                                         {QStringLiteral("Preferences"), main.mnuFilePreferences},
                                         {QStringLiteral("frmAbout"), main.mnuHelpAbout},
                                         {QStringLiteral("Products"), main.mnuHelpProducts}};
    if (QAction* item = items.value(form)) {
        item->trigger();
        return main.loadedForm(form);
    }
    // Frm_CmdSequence is reached from the ECET window and SPIsub2 from SPI, so the parent form is
    // shown first.
    if (form == QStringLiteral("Frm_CmdSequence"))
        main.showForm(main.form(QStringLiteral("ECET")));
    if (form == QStringLiteral("SPIsub2"))
        main.showForm(main.form(QStringLiteral("SPI")));
    QWidget* window = main.form(form);
    main.showForm(window);
    return window;
}

bool showConnected(Rig& rig) {
    if (!rig.connectBoard())
        return false;
    rig.main().show();
    return true;
}

QWidget* openConnected(Rig& rig, const QString& form) {
    // open() runs only when the board connected.
    return showConnected(rig) ? open(rig.main(), form) : nullptr;
}

void openClosedBoxes(QWidget* window) {
    // Only unchecked buttons are clicked, so a second call does not close a box again; names a
    // window lacks are skipped.
    for (const char* name :
         {"NonStdCrystal", "pm1", "pm2", "chb_eb", "chb_ew", "enb", "ent", "ENLimit", "Manual"})
        if (auto* choice = window->findChild<QAbstractButton*>(QLatin1String(name));
            choice && !choice->isChecked())
            choice->click();
    // Lets the boxes the clicks opened be laid out before the caller looks at them.
    drainEvents();
}

QMdiSubWindow* frameOf(ISMmain& main, const QString& form) {
    return main.frameOf(main.loadedForm(form));
}

} // namespace krv::test
