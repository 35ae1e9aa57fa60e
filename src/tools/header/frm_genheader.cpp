/*
 * Builds a C header from the settings of an open chip control panel. Generate checks the literal
 * prefix. SetSource then takes the first panel in the sources table whose flag is set.
 * GenerateHeader reads the clock, crystal and revision from that panel and writes the opening
 * lines, the chip's blocks through a member-function pointer and the closing lines into header_,
 * ending each line with CR LF. showHeader mirrors header_ into the preview, and Save writes it as
 * Latin-1. DeviceName, DefineLiteral, UpClkFrequency and HeaderFileName are initialised from a
 * HeaderState kept as a child of the main window.
 */
#include "frm_genheader.h"

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/latin1.h"
#include "common/leavewatch.h"
#include "common/programfolder.h"
#include "common/savefile.h"
#include "common/scrollbody.h"
#include "common/textwidth.h"
#include "headerblocks.h"
#include "headerframe.h"
#include "panelreader.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace krv {

namespace header {

// A chip panel the header can come from, in the order the panel flags are examined.
struct Source {
    // The main window's flag that is set while this panel is open.
    bool ISMmain::*flag;
    const char* form;
    const char* model;
    const char* bModel; // nullptr when the panel has no B variant
    // The member that appends this chip's define blocks; GenerateHeader calls it through source_.
    void (Frm_GenHeader::*blocks)();
};

namespace {

// Order decides the source: the first set flag wins. If that panel is not loaded, SetSource stops
// there without trying the later entries.
const Source sources[] = {
    {&ISMmain::TX0on, "MivraV2", "HT531", "HT531B", &Frm_GenHeader::Do_HT531},
    {&ISMmain::TX1on, "PelkoV1", "HT537", nullptr, &Frm_GenHeader::Do_HT537},
    {&ISMmain::TX2on, "HT539", "HT539", nullptr, &Frm_GenHeader::Do_HT539},
    {&ISMmain::RXon, "DruskV1", "HR651", nullptr, &Frm_GenHeader::Do_HR651},
    {&ISMmain::RX1on, "Ovalt", "HR658", nullptr, &Frm_GenHeader::Do_HR658},
    {&ISMmain::TRXon, "YambleV3", "HC913", "HC913B", &Frm_GenHeader::Do_HC913},
    {&ISMmain::TRX1on, "FRM_Zenth", "HC916", nullptr, &Frm_GenHeader::Do_HC916},
};

} // namespace

} // namespace header

namespace {

// The window's client area by design, in pixels.
constexpr int designWidth = 648;
constexpr int designHeight = 628;

// What the TAB columns need of the font it resolves to: narrow and wide characters and the blank
// equally wide.
bool resolvesFixed(const QFont& font) {
    // A proportional font fails because 'i' is narrower than 'M'; a zero width fails as well.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'M');
    return width > 0 && metrics.horizontalAdvance(u'i') == width &&
           metrics.horizontalAdvance(u' ') == width && metrics.horizontalAdvance(u'0') == width;
}

// Falls back from Courier New at 10 pt to the system fixed font at 10 pt. It then takes the first
// family reported as fixed pitch that also measures fixed, and otherwise keeps Courier New.
QFont previewFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    if (resolvesFixed(font))
        return font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setPointSize(10);
    if (resolvesFixed(system))
        return system;
    for (const QString& family : QFontDatabase::families()) {
        QFont candidate(family, 10);
        if (QFontDatabase::isFixedPitch(family) && resolvesFixed(candidate))
            return candidate;
    }
    return font;
}

} // namespace

HeaderState& HeaderState::of(ISMmain& main) {
    // Only direct children are searched. The first call creates the state with the main window as
    // its parent and owner, so every later call, and every new generator window, gets that same
    // object.
    if (auto* state = main.findChild<HeaderState*>(QString(), Qt::FindDirectChildrenOnly))
        return *state;
    auto* state = new HeaderState;
    state->setParent(&main);
    return *state;
}

Frm_GenHeader::Frm_GenHeader(ISMmain& main)
    : DeviceName(HeaderState::of(main).DeviceName),
      DefineLiteral(HeaderState::of(main).DefineLiteral),
      UpClkFrequency(HeaderState::of(main).UpClkFrequency),
      HeaderFileName(HeaderState::of(main).HeaderFileName), main_(main) {
    setWindowTitle(QStringLiteral("ANSI C Header Generator"));
    L_Source = named(new QLabel(QStringLiteral("Source: "), this), "L_Source");
    // The options stand where a caption would be drawn, so the frame shows none.
    Frame1 = named(new QGroupBox(this), "Frame1");
    CB_DeviceName = named(new QRadioButton(QStringLiteral("Add device name to literal"), Frame1),
                          "CB_DeviceName");
    CB_DefineLiteral =
        named(new QRadioButton(QStringLiteral("Add text to literal"), Frame1), "CB_DefineLiteral");
    TB_Literal = named(new QLineEdit(QStringLiteral("RFSETUP"), Frame1), "TB_Literal");
    // The box is sized to its default text.
    fitToText(TB_Literal, QStringLiteral("RFSETUP"));
    PB_Generate = named(new QPushButton(QStringLiteral("&Generate Header"), this), "PB_Generate");
    PB_Clear = named(new QPushButton(QStringLiteral("&Clear Contents"), this), "PB_Clear");
    PB_Save = named(new QPushButton(QStringLiteral("&Save"), this), "PB_Save");
    TB_Header = named(new QPlainTextEdit(this), "TB_Header");

    auto* options = new QGridLayout(Frame1);
    options->setContentsMargins(8, 6, 8, 6);
    options->setVerticalSpacing(4);
    options->addWidget(CB_DeviceName, 0, 0, 1, 2);
    options->addWidget(CB_DefineLiteral, 1, 0);
    options->addWidget(TB_Literal, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    // The buttons share the width left of the options, each at least as wide as its caption.
    for (QPushButton* button : {PB_Generate, PB_Clear, PB_Save})
        buttons->addWidget(button, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(L_Source);
    left->addStretch(1);
    left->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->setSpacing(15);
    top->addLayout(left, 1);
    top->addWidget(Frame1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 7);
    layout->setSpacing(7);
    layout->addLayout(top);
    layout->addWidget(TB_Header, 1);
    // The source and the buttons head the window; the preview scrolls on its own and, where the
    // workspace is too short even for a few of its lines, in the window's body.
    wrapInScrollBody(this, {.head = {top}});
    TB_Header->setReadOnly(true);
    TB_Header->setLineWrapMode(QPlainTextEdit::NoWrap);
    TB_Header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TB_Header->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TB_Header->setFont(previewFont());
    // A tab stop of eight blank widths keeps TAB columns aligned only because previewFont checks
    // that the blank is as wide as the other characters.
    TB_Header->setTabStopDistance(8 * QFontMetricsF(TB_Header->font()).horizontalAdvance(u' '));

    // The two options toggle together: one handler serves both.
    connect(CB_DeviceName, &QRadioButton::toggled, this, &Frm_GenHeader::CB_DeviceName_Click);
    connect(PB_Generate, &QPushButton::clicked, this, &Frm_GenHeader::PB_Generate_Click);
    connect(PB_Clear, &QPushButton::clicked, this, &Frm_GenHeader::PB_Clear_Click);
    connect(PB_Save, &QPushButton::clicked, this, &Frm_GenHeader::PB_Save_Click);
}

void Frm_GenHeader::Form_Load() {
    if (QMdiSubWindow* frame = main_.frameOf(this)) {
        // The flags leave out a maximize button.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint);
        // The design's client area, or more where this desktop's fonts need it.
        const QSize decoration = frame->sizeHint() - sizeHint();
        main_.sizeForm(this, pixelsToTwips(designWidth + decoration.width()),
                       pixelsToTwips(designHeight + decoration.height()));
    }
    // Checking the option fires toggled when its state changes, which disables TB_Literal before
    // the first header is generated.
    CB_DeviceName->setChecked(true);
    PB_Generate_Click();
}

void Frm_GenHeader::CB_DeviceName_Click() {
    // The radio buttons share Frame1 and exclude each other, so this one signal covers both. The
    // text box is only editable while "Add text to literal" is chosen.
    TB_Literal->setEnabled(!CB_DeviceName->isChecked());
}

void Frm_GenHeader::PB_Generate_Click() {
    // Every define must stay a C identifier, or the header would not compile.
    if (CB_DefineLiteral->isChecked() && !header::isDefinePrefix(TB_Literal->text())) {
        Dialogs::message(QStringLiteral("The text added to the literal must be a C identifier "
                                        "(letters, digits and _, not beginning with a digit)."),
                         QStringLiteral("Invalid literal"), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    if (SetSource())
        GenerateHeader();
}

bool Frm_GenHeader::SetSource() {
    for (const header::Source& source : header::sources) {
        // A pointer to member selects the flag of this entry on the main window.
        if (!(main_.*source.flag))
            continue;
        // Read as it stands: the generator never loads a panel.
        QWidget* panel = main_.loadedForm(QString::fromLatin1(source.form));
        if (!panel)
            break;
        // The B model is used only where the entry has one and the main window's mode is set. It
        // also drops the revision from the banner.
        bVariant_ = source.bModel && main_.IsBijakuModeSet();
        L_Source->setText(QStringLiteral("Source: ") + panel->windowTitle());
        DeviceName = QString::fromLatin1(bVariant_ ? source.bModel : source.model);
        DefineLiteral = CB_DeviceName->isChecked() ? DeviceName : TB_Literal->text();
        // source_ and sourcePanel_ carry the choice to GenerateHeader and appendBlocks.
        source_ = &source;
        sourcePanel_ = panel;
        return true;
    }
    Dialogs::message(QStringLiteral("Please open the appropriate control panel."),
                     QStringLiteral("No control panel opened."), Dialogs::Icon::None,
                     Dialogs::Buttons::Ok, this);
    L_Source->setText(QStringLiteral("Source: No source."));
    return false;
}

void Frm_GenHeader::GenerateHeader() {
    // The panel's values in force: what the user typed into it and did not leave counts as left.
    takeTyping();
    // Without a chosen source nothing is generated, and nothing is reported.
    if (!source_ || !sourcePanel_)
        return;
    const header::PanelReader panel(sourcePanel_);
    const QString clockText = panel.text(QStringLiteral("CLKout"));
    const auto clock = header::clockOutputHz(clockText);
    // A clock text that is not a number of MHz stops generation, and header_ keeps its previous
    // contents.
    if (!clock) {
        Dialogs::message(QStringLiteral("The clock output frequency \"") + clockText +
                             QStringLiteral("\" of the panel is not a number of MHz."),
                         QStringLiteral("Invalid clock output"), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, this);
        return;
    }
    UpClkFrequency = *clock;
    header::Banner banner{DeviceName, std::nullopt, panel.text(QStringLiteral("Crystalfreq")),
                          UpClkFrequency};
    if (!bVariant_)
        banner.revision = panel.text(QStringLiteral("Revision"));
    header_.clear();
    for (const QString& line : header::openingLines(banner))
        AppendHeaderLine(line);
    (this->*source_->blocks)();
    for (const QString& line : header::closingLines())
        AppendHeaderLine(line);
    showHeader();
}

void Frm_GenHeader::appendBlocks(const header::ChipBlocks& chip) {
    // A new PanelReader reads the same panel that GenerateHeader read.
    for (const QString& line :
         header::blockLines(chip, DefineLiteral, header::PanelReader(sourcePanel_)))
        AppendHeaderLine(line);
}

void Frm_GenHeader::Do_HT531() {
    appendBlocks(header::ht531Blocks());
}

void Frm_GenHeader::Do_HT537() {
    appendBlocks(header::ht537Blocks());
}

void Frm_GenHeader::Do_HT539() {
    appendBlocks(header::ht539Blocks());
}

void Frm_GenHeader::Do_HR651() {
    appendBlocks(header::hr651Blocks());
}

void Frm_GenHeader::Do_HR658() {
    appendBlocks(header::hr658Blocks());
}

void Frm_GenHeader::Do_HC913() {
    appendBlocks(header::hc913Blocks());
}

void Frm_GenHeader::Do_HC916() {
    appendBlocks(header::hc916Blocks());
}

void Frm_GenHeader::AppendHeaderLine(const QString& line) {
    // The model keeps CR LF line ends, the form that is saved.
    header_ += line + QStringLiteral("\r\n");
}

void Frm_GenHeader::showHeader() {
    // The preview's own line breaks stand for the model's CR LF.
    QString shown = header_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TB_Header->setPlainText(shown);
}

void Frm_GenHeader::PB_Clear_Click() {
    header_.clear();
    showHeader();
}

void Frm_GenHeader::PB_Save_Click() {
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Save Header File");
    request.filter = QStringLiteral("C header files (*.h);;All files (*.*)");
    request.directory = ProgramFolder::path();
    // For a device name of HT531 the offered name is "Setup_HT531".
    request.fileName = QStringLiteral("Setup_") + DeviceName;
    request.defaultSuffix = QStringLiteral("h");
    const QString path = Dialogs::saveFileAskingToReplace(request, this);
    if (path.isEmpty())
        return;
    try {
        // One more CR LF follows the header's last line. Any Error from encoding or writing is
        // shown.
        const QByteArray bytes = checkedLatin1(header_ + QStringLiteral("\r\n"),
                                               QStringLiteral("The header"), TextFor::File);
        // The path is stored before writing, so it is kept even when the write fails.
        HeaderFileName = path;
        saveFileWhole(path, bytes);
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again")),
                         QStringLiteral("File save error"), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, this);
    }
}

void registerHeaderForms() {
    // Registers a factory under "Frm_GenHeader" that makes a new generator window for a main
    // window.
    ISMmain::registerForm(QStringLiteral("Frm_GenHeader"),
                          [](ISMmain& main) { return new Frm_GenHeader(main); });
}

} // namespace krv
