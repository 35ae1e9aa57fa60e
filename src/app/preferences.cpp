/*
 * Builds the Preferences dialog: a tab bar over three pages stacked in one grid cell, and Cancel
 * and Save buttons below. Form_Load drops the Advanced tab, sizes and places the window, and fills
 * the boxes from the main window's fields. Only the first two pages can be reached. The port boxes
 * are clamped to the scan range, and their arrows keep the first port no higher than the last.
 * Save writes KRV.ini first and copies the values back into the main window only once the write
 * has succeeded.
 */
#include "preferences.h"

#include "common/dialogs.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/programfolder.h"
#include "common/scrollbody.h"
#include "common/textwidth.h"
#include "common/typedbox.h"
#include "ismmain.h"
#include "krvform.h"
#include "settingsfile.h"
#include "updown.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace krv {

namespace {

constexpr int preferencesWidthTwips = 4800;
constexpr int preferencesHeightTwips = 2700;

// A port number box: room for two digits and a little more, whatever the font.
QLineEdit* portBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(parent), name);
    fitToText(box, QStringLiteral("000"));
    return box;
}

// A port box between its label and its arrows, which touch it.
QHBoxLayout* portRange(QLabel* label, QLineEdit* box, UpDown* arrows) {
    auto* row = new QHBoxLayout;
    // With no spacing the arrows sit flush against the box; the only gap is one blank's width
    // after the label.
    row->setSpacing(0);
    row->addWidget(label);
    row->addSpacing(label->fontMetrics().horizontalAdvance(u' '));
    row->addWidget(box);
    row->addWidget(arrows);
    return row;
}

} // namespace

Preferences::Preferences(ISMmain& main) : main_(main) {
    setWindowTitle(QStringLiteral("Preferences"));
    TabStrip1 = named(new QTabBar(this), "TabStrip1");
    TabStrip1->setDrawBase(false);
    TabStrip1->setExpanding(false);
    TabStrip1->addTab(QStringLiteral("Communication"));
    TabStrip1->addTab(QStringLiteral("Startup options"));
    TabStrip1->addTab(QStringLiteral("Advanced"));
    // The pages share one place below the tabs, which is as large as the largest of them.
    auto* pages = new QGridLayout;
    for (int k = 1; k <= 3; ++k) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame_pref_tabs_%1").arg(k));
        frame->setFrameShape(QFrame::StyledPanel);
        // A hidden page still takes its room, so the shared grid cell stays as large as the
        // largest page whichever one is shown.
        keepPlaceWhenHidden(frame);
        frame->hide();
        pages->addWidget(frame, 0, 0);
        // The pages are indexed from 1 to 3 to match CurrentTab, which is the tab index plus one.
        Frame_pref_tabs[k] = frame;
    }

    QFrame* page1 = Frame_pref_tabs[1];
    Label1 = named(new QLabel(QStringLiteral("Comm. port range"), page1), "Label1");
    Label2 = named(new QLabel(QStringLiteral("From:"), page1), "Label2");
    ComNr_min = portBox(page1, "ComNr_min");
    // Both boxes are tied to arrows over the same range that Settings later checks on save.
    takesNumbers(ComNr_min);
    UpDown1 = named(new UpDown(ComNr_min, Settings::FirstScanPort, Settings::LastScanPort, page1),
                    "UpDown1");
    Label3 = named(new QLabel(QStringLiteral("To:"), page1), "Label3");
    ComNr_max = portBox(page1, "ComNr_max");
    takesNumbers(ComNr_max);
    UpDown2 = named(new UpDown(ComNr_max, Settings::FirstScanPort, Settings::LastScanPort, page1),
                    "UpDown2");
    auto* range = new QHBoxLayout;
    range->addLayout(portRange(Label2, ComNr_min, UpDown1));
    range->addStretch(1);
    range->addLayout(portRange(Label3, ComNr_max, UpDown2));
    range->addStretch(2);
    auto* page1Layout = new QVBoxLayout(page1);
    page1Layout->addWidget(Label1);
    page1Layout->addLayout(range);
    page1Layout->addStretch();

    QFrame* page2 = Frame_pref_tabs[2];
    LoadWS = named(new QCheckBox(QStringLiteral("Load workspace on startup"), page2), "LoadWS");
    CCautoLoad =
        named(new QCheckBox(QStringLiteral("Load chip configuration:"), page2), "CCautoLoad");
    auto* page2Layout = new QVBoxLayout(page2);
    page2Layout->addWidget(LoadWS);
    page2Layout->addWidget(CCautoLoad);
    page2Layout->addStretch();

    EnLB_FWload = named(
        new QCheckBox(QStringLiteral("Enable LoadBoard Frimware loading"), Frame_pref_tabs[3]),
        "EnLB_FWload");
    auto* page3Layout = new QVBoxLayout(Frame_pref_tabs[3]);
    page3Layout->addWidget(EnLB_FWload);
    page3Layout->addStretch();

    Exit = named(new QPushButton(QStringLiteral("Cancel"), this), "Exit");
    Save = named(new QPushButton(QStringLiteral("Save && Exit"), this), "Save");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Exit);
    buttons->addWidget(Save);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(TabStrip1);
    layout->addLayout(pages, 1);
    // This puts a gap above the buttons as tall as the layout's top margin, since the spacing
    // between rows is zero.
    layout->addSpacing(layout->contentsMargins().top());
    layout->addLayout(buttons);
    // The tabs above and the buttons below stay in sight; the pages scroll where the workspace
    // has too little room for them.
    wrapInScrollBody(this, {.head = {TabStrip1}, .command = {buttons}});

    connect(TabStrip1, &QTabBar::currentChanged, this, &Preferences::TabStrip1_Click);
    connect(ComNr_min, &QLineEdit::textChanged, this, [this] { ComNr_Change(ComNr_min); });
    connect(ComNr_max, &QLineEdit::textChanged, this, [this] { ComNr_Change(ComNr_max); });
    connect(UpDown1, &UpDown::UpClick, this, &Preferences::UpDown1_UpClick);
    // Only these two directions can push one end past the other, so they are the only ones
    // checked.
    connect(UpDown2, &UpDown::DownClick, this, &Preferences::UpDown2_DownClick);
    // The Load menu shows or hides as soon as the box is toggled; Save does not store this, and
    // Cancel does not put it back.
    connect(EnLB_FWload, &QCheckBox::toggled, this, &Preferences::EnLB_FWload_Click);
    connect(Save, &QPushButton::clicked, this, &Preferences::Save_Click);
    connect(Exit, &QPushButton::clicked, this, &Preferences::Exit_Click);
}

void Preferences::Form_Load() {
    {
        // The tab it does not offer is gone before the window takes its size, which would
        // otherwise keep the width of three tabs.
        const QSignalBlocker blocker(TabStrip1);
        // Only index 2, the Advanced tab, is removed. Its frame, Frame_pref_tabs[3], stays hidden
        // because no remaining tab maps to it.
        TabStrip1->removeTab(2);
        TabStrip1->setCurrentIndex(0);
    }
    // This runs after the tab is removed, so the size is taken from the two tabs that are left.
    main_.sizeDialog(this, preferencesWidthTwips, preferencesHeightTwips);
    main_.placeForm(this, 0, 0, ISMmain::PlaceRule::InView);
    ComNr_min->setText(main_.Commport_min);
    ComNr_max->setText(main_.Commport_max);
    // Only the stored value 1 checks the box; any other value leaves it clear.
    LoadWS->setChecked(main_.Pref_LoadWS == 1);
    CCautoLoad->setChecked(main_.Pref_CCautoLoad == 1);
    EnLB_FWload->setChecked(main_.mnuload->isVisible());
    for (int k = 1; k <= 3; ++k)
        Frame_pref_tabs[k]->hide();
    // The tab signals were blocked above, so TabStrip1_Click never ran; the page shown and
    // CurrentTab are reset here to match index 0.
    CurrentTab = 1;
    Frame_pref_tabs[1]->show();
}

void Preferences::TabStrip1_Click() {
    // With no tabs, currentIndex is -1, giving k = 0, which the next check rejects.
    const long k = TabStrip1->currentIndex() + 1;
    if (k < 1 || k == CurrentTab)
        return;
    // The new page is shown before the old one is hidden; clicking the tab already shown does
    // nothing.
    Frame_pref_tabs[k]->show();
    Frame_pref_tabs[CurrentTab]->hide();
    CurrentTab = k;
}

void Preferences::ComNr_Change(QLineEdit* box) {
    const std::optional<QString> typed = typedTextWhileTyping(box);
    if (!typed)
        return;
    // For "20abc" the value is 20, which is outside 0..16. Once typing is taken, the box is set to
    // "16", and that text changes the box again but is in range, so the clamping stops there.
    const double value = leadingNumber(*typed);
    // A text being typed is clamped once the typing is taken (left, Enter, Save), so that a text
    // typed on into one the box refuses leaves the port in force as the same text pasted does.
    if (isBeingTyped(box) || Settings::inScanRange(value))
        return;
    // A negative value such as -3 becomes 0, and an in-range fraction is cut to its whole part.
    box->setText(QString::number(Settings::nearestScanPort(value)));
}

void Preferences::UpDown1_UpClick() {
    if (UpDown1->value() > UpDown2->value())
        UpDown1->setValue(UpDown2->value());
}

void Preferences::UpDown2_DownClick() {
    if (UpDown2->value() < UpDown1->value())
        UpDown2->setValue(UpDown1->value());
}

void Preferences::EnLB_FWload_Click() {
    main_.mnuload->setVisible(EnLB_FWload->isChecked());
}

void Preferences::Save_Click() {
    // While a box's typing cannot be taken, the window stays open with nothing saved.
    if (!typedBoxes({ComNr_min, ComNr_max}))
        return;
    // The fields that are not set here keep the Settings defaults. The save itself refuses a port
    // text the boxes could never hold.
    Settings settings;
    settings.commportMin = ComNr_min->text();
    settings.loadWorkspace = LoadWS->isChecked() ? 1 : 0;
    settings.autoLoadConfiguration = CCautoLoad->isChecked() ? 1 : 0;
    settings.commportMax = ComNr_max->text();
    try {
        settings.save(ProgramFolder::file(QStringLiteral("KRV.ini")));
    } catch (const Error& e) {
        // The old file stays whole; the window stays open so that nothing typed is lost.
        Dialogs::messageFor(this, errorMessage(e, QStringLiteral("Please try again")),
                            QStringLiteral("File save error"));
        return;
    }
    // The main window changes only after a successful write, so a failed save leaves both the file
    // and the values in use unchanged.
    main_.Commport_min = settings.commportMin;
    main_.Commport_max = settings.commportMax;
    main_.Pref_LoadWS = settings.loadWorkspace;
    main_.Pref_CCautoLoad = settings.autoLoadConfiguration;
    main_.unloadForm(objectName());
}

void Preferences::Exit_Click() {
    main_.unloadForm(objectName());
}

} // namespace krv
