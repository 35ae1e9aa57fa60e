#include "chippanel.h"

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/numbers.h"
#include "common/scrollbody.h"
#include "common/typedbox.h"
#include "commstatewait.h"
#include "frequencyboxes.h"
#include "panelstart.h"
#include "panelwidgets.h"
#include "statusreader.h"
#include "supplyinput.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace krv {

namespace {

void exclaim(const QString& text, QWidget* parent) {
    Dialogs::message(text, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation,
                     Dialogs::Buttons::Ok, parent);
}

// The system button-shadow colour.
QColor buttonShadow() {
    return QPalette().color(QPalette::Dark);
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

ChipPanelDesign ChipPanelDesign::transmitter(bool sendsWscc) {
    ChipPanelDesign d;
    d.family = Family::Transmitter;
    d.updateClosedText = QStringLiteral(
        "Commport not available, please open commport. Control words were not updated.");
    d.handlesSupply = true;
    d.statusStepInterval = 100;
    d.statusPreamble = {QStringLiteral("H2"), QStringLiteral("L2"), QStringLiteral("L0")};
    if (sendsWscc)
        d.statusPreamble.insert(2, QStringLiteral("WSCC"));
    d.statusBytes = 1;
    d.indicatorCount = 8;
    d.interruptCharacter = 7;
    d.statusTitle = QStringLiteral("Chip Status:");
    d.hasHelpButton = false;
    d.calibrationShowsReading = true;
    d.supplyShowsReading = true;
    d.emphasisedMarks = true;
    return d;
}

void StatusReadButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is not a click: without pressing the button here the
    // release that follows emits no clicked().
    event->accept();
    Q_EMIT doubleClicked();
}

void StatusReadButton::setMarked(bool marked) {
    if (marked_ == marked)
        return;
    marked_ = marked;
    update();
}

void StatusReadButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (marked_) {
        if (!markPalette_) {
            markPalette_ = palette();
            markPalette_->setColor(QPalette::Button, litColour());
        }
        option.palette = *markPalette_;
        painter.fillRect(rect(), option.palette.button());
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

void StatusReadButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        markPalette_.reset();
    QPushButton::changeEvent(event);
}

ChipPanel::ChipPanel(ISMmain& main, ChipPanelDesign design, QWidget* parent)
    : QWidget(parent), main_(main), design_(std::move(design)) {
    buildControls();
}

ChipPanel::~ChipPanel() = default;

void ChipPanel::buildControls() {
    auto* outer = new QVBoxLayout(this);
    // The frames' titles stand off the window's title bar by themselves.
    QMargins edges = outer->contentsMargins();
    edges.setTop(0);
    outer->setContentsMargins(edges);
    upper_ = new QHBoxLayout;
    outer->addLayout(upper_);

    pageColumn_ = new QVBoxLayout;
    upper_->addLayout(pageColumn_, 3);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    pageColumn_->addWidget(TabStrip1);
    pages_ = new QStackedWidget(this);
    pageColumn_->addWidget(pages_);
    // Beside a taller word column the page keeps its rows close; the room is left below it.
    pageColumn_->addStretch(1);
    Frame.append(nullptr);
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            TabStrip1_Click();
    });

    side_ = new QVBoxLayout;
    upper_->addLayout(side_, 2);
    words_ = new QGridLayout;
    side_->addLayout(words_);
    LabelUpdate = new QLabel(QStringLiteral("Update needed >>>"), this);
    LabelUpdate->setObjectName(QStringLiteral("LabelUpdate"));
    Update = button(this, QStringLiteral("Update"), QStringLiteral("Update"));
    LabelCalibration = new QLabel(QStringLiteral("Calibrate >>> (after update)"), this);
    LabelCalibration->setObjectName(QStringLiteral("LabelCalibration"));
    CalibratePLL =
        button(this, QStringLiteral("CalibratePLL"), QStringLiteral("Calibrate Synthesizer"));
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(LabelCalibration);
    calibrationRow->addWidget(CalibratePLL);
    side_->addLayout(calibrationRow);
    panel::presentIf(CalibratePLL, design_.hasCalibration);
    LabelCalibration->setVisible(false);
    if (design_.emphasisedMarks) {
        panel::emphasiseMark(LabelUpdate);
        panel::emphasiseMark(LabelCalibration);
    }
    FFreset = button(this, QStringLiteral("FFreset"), QStringLiteral("Reset synchron latch"));
    panel::presentIf(FFreset, !design_.latchClosedText.isEmpty());
    side_->addWidget(FFreset);
    auto* supplyRow = new QHBoxLayout;
    auto* supplyLabel = new QLabel(QStringLiteral("Supply voltage:"), this);
    supplyLabel->setObjectName(QStringLiteral("LabelSupply"));
    PowerSupply = new QLineEdit(QStringLiteral("2.5"), this);
    takesNumbers(PowerSupply, NoNumber::Kept);
    PowerSupply->setObjectName(QStringLiteral("PowerSupply"));
    PB_PowerSupply = button(this, QStringLiteral("PB_PowerSupply"), QStringLiteral("Power Supply"));
    H_R1 = button(this, QStringLiteral("H_R1"), QStringLiteral("?"));
    supplyRow->addWidget(supplyLabel);
    supplyRow->addWidget(PowerSupply);
    supplyRow->addWidget(PB_PowerSupply);
    supplyRow->addWidget(H_R1);
    panel::presentIf(H_R1, design_.hasHelpButton);
    side_->addLayout(supplyRow);
    side_->addStretch();

    // The one band that takes the height the contents leave over: the rows above stay close
    // together and the status area and command row keep to the window's bottom edge.
    outer->addStretch(1);

    Statusline = new StatusLine(this);
    Statusline->setObjectName(QStringLiteral("Statusline"));
    Statusline->setReadOnly(true);
    // The status line shares the command row with the buttons the panel is worked with: one row,
    // always in sight below the scrolling body. Update leads it, at the edge away from the tools
    // that open beside the panel, and keeps its place whether its mark shows or not.
    auto* commandRow = new QHBoxLayout;
    QSizePolicy markPolicy = LabelUpdate->sizePolicy();
    markPolicy.setRetainSizeWhenHidden(true);
    LabelUpdate->setSizePolicy(markPolicy);
    commandRow->addWidget(LabelUpdate);
    commandRow->addWidget(Update);
    commandRow->addWidget(Statusline, 1);
    ReadStatus = new StatusReadButton(QStringLiteral("Read Status"), this);
    ReadStatus->setObjectName(QStringLiteral("ReadStatus"));
    ReadStatus->setFocusPolicy(ISMmain::StopRepStReadOnLostFocus() ? Qt::StrongFocus
                                                                   : Qt::TabFocus);
    ReadStatus->setAutoFillBackground(true);
    ShowStatus = button(this, QStringLiteral("ShowStatus"), QStringLiteral("Show Status"));
    IRQpoll = button(this, QStringLiteral("IRQpoll"), QStringLiteral("?IRQ"));
    commandRow->addWidget(ReadStatus);
    commandRow->addWidget(ShowStatus);
    commandRow->addWidget(IRQpoll);

    OnColor = readOnlyBox(this, QStringLiteral("OnColor"));
    OffColor = readOnlyBox(this, QStringLiteral("OffColor"));
    for (auto [box, colour] :
         {std::pair{OnColor, litColour()}, std::pair{OffColor, buttonFace()}}) {
        paintIndicator(box, colour);
        box->setVisible(false);
    }

    // The indicators and the offset row form the status area that Show Status opens.
    statusArea_ = new QWidget(this);
    statusArea_->setObjectName(QStringLiteral("StatusArea"));
    auto* statusLayout = new QVBoxLayout(statusArea_);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    auto* indicators = new QGridLayout;
    // Sixteen indicators stand close, so that one row of them fits a panel's designed width.
    indicators->setHorizontalSpacing(2);
    const int firstColumn = design_.statusTitle.isEmpty() ? 0 : 1;
    if (firstColumn > 0) {
        Text3 = readOnlyBox(statusArea_, QStringLiteral("Text3"), design_.statusTitle);
        Text3->setFrame(false);
        indicators->addWidget(Text3, 0, 0);
    }
    for (int i = 1; i <= design_.indicatorCount; ++i) {
        status[i] = readOnlyBox(statusArea_, QStringLiteral("status_%1").arg(i),
                                design_.statusCaptions.value(i - 1));
        status[i]->setAlignment(Qt::AlignCenter);
        // Until the first read an indicator is neither lit nor dark: "not read yet" must not
        // look like "read, bit clear".
        paintIndicator(status[i], buttonShadow());
        indicators->addWidget(status[i], 0, firstColumn + i - 1);
    }
    statusLayout->addLayout(indicators);
    auto* offsetRow = new QHBoxLayout;
    auto* offsetLabel =
        new QLabel(QStringLiteral("Transmitter-receiver carrier frequency offset:"), statusArea_);
    offsetLabel->setObjectName(QStringLiteral("LabelFoffset"));
    Foffset = readOnlyBox(statusArea_, QStringLiteral("Foffset"));
    auto* kHz = new QLabel(QStringLiteral("kHz"), statusArea_);
    kHz->setObjectName(QStringLiteral("LabelFoffsetUnit"));
    auto* irqLabel = new QLabel(QStringLiteral("IRQ:"), statusArea_);
    irqLabel->setObjectName(QStringLiteral("LabelIRQ"));
    IRQ = readOnlyBox(statusArea_, QStringLiteral("IRQ"), QStringLiteral("IRQ"));
    IRQ->setAlignment(Qt::AlignCenter);
    paintIndicator(IRQ, buttonShadow());
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(Foffset);
    offsetRow->addWidget(kHz);
    if (design_.offsetBits > 0) {
        offsetRow->addStretch();
        offsetRow->addWidget(irqLabel);
        offsetRow->addWidget(IRQ);
    } else {
        // Without an offset row the interrupt indicator ends the indicator row.
        const int column = firstColumn + design_.indicatorCount;
        indicators->addWidget(irqLabel, 0, column, Qt::AlignRight);
        indicators->addWidget(IRQ, 0, column + 1);
    }
    statusLayout->addLayout(offsetRow);
    outer->addWidget(statusArea_);
    offsetLabel->setVisible(design_.offsetBits > 0);
    Foffset->setVisible(design_.offsetBits > 0);
    kHz->setVisible(design_.offsetBits > 0);
    outer->addLayout(commandRow);
    // Where the workspace is too small for the whole panel (a large font, a high display scale,
    // a small screen) its settings and status area scroll; the command row never does.
    bodyLayout_ = outer;
    body_ = wrapInScrollBody(this, {.command = {commandRow}});

    wait_ = new CommStateWait(main_, this);
    reader_ = new StatusReader(*this, main_);
    Timer3 = reader_->statusTimer();
    Timer1 = reader_->pollTimer();
    RepStatusReadTimer = reader_->repeatTimer();
    SRVisualTimer = reader_->markTimer();

    connect(Update, &QPushButton::clicked, this, &ChipPanel::Update_Click);
    if (design_.hasCalibration)
        connect(CalibratePLL, &QPushButton::clicked, this, &ChipPanel::CalibratePLL_Click);
    if (!design_.latchClosedText.isEmpty())
        connect(FFreset, &QPushButton::clicked, this, &ChipPanel::FFreset_Click);
    connect(PB_PowerSupply, &QPushButton::clicked, this, &ChipPanel::PB_PowerSupply_Click);
    if (design_.hasHelpButton)
        connect(H_R1, &QPushButton::clicked, this, &ChipPanel::H_R1_Click);
    connect(ReadStatus, &QPushButton::clicked, this, &ChipPanel::ReadStatus_Click);
    connect(ReadStatus, &StatusReadButton::doubleClicked, this, &ChipPanel::ReadStatus_DblClick);
    ReadStatus->installEventFilter(this);
    connect(ShowStatus, &QPushButton::clicked, this, &ChipPanel::ShowStatus_Click);
    connect(IRQpoll, &QPushButton::clicked, this, &ChipPanel::IRQpoll_Click);
    if (design_.handlesSupply)
        onLeaving(PowerSupply, [this] { PowerSupply_LostFocus(); });
}

// ---- Panel life ---------------------------------------------------------------------------------

void ChipPanel::Form_Load() {
    // Every chip panel starts at the top left of the client area with a current folder set.
    defaultCurrentFolder(main_);
    main_.placeForm(this, 0, 0, ISMmain::PlaceRule::InView);
    LabelCalibration->setVisible(false);
    SuppressUpdateMark = 0;
    StatusReadActive = false;
    showStatusArea(false);
    if (TabStrip1->count() > 0) {
        if (TabStrip1->currentIndex() == 0)
            TabStrip1_Click();
        else
            TabStrip1->setCurrentIndex(0);
    }
}

void ChipPanel::Form_Unload() {
    wait_->clear();
    reader_->end();
    if (design_.family != ChipPanelDesign::Family::Transmitter) {
        if (portOpen())
            main_.Send_To_LoadBoard(QStringLiteral("Z3\r"));
        if (LinkWindow* link = main_.loadedLink())
            link->EnableDataSelector(this);
    }
    if (design_.hideProcedure)
        (main_.*design_.hideProcedure)();
    QStringList windows{QStringLiteral("frm_PowerSupply")};
    if (design_.family != ChipPanelDesign::Family::Transmitter)
        windows.prepend(QStringLiteral("Help_R1"));
    windows += design_.linkTestWindows;
    for (const QString& name : windows)
        main_.unloadForm(name);
}

QWidget* ChipPanel::updateButton() {
    return Update;
}

QList<QWidget*> ChipPanel::keptInSight() const {
    // The tools change what the words say; Update sends them.
    return {Update};
}

QList<QWidget*> ChipPanel::commandsInSight() const {
    // The rest of the command row: what the chip made of the words.
    return {ReadStatus, ShowStatus, IRQpoll};
}

// ---- Helpers ------------------------------------------------------------------------------------

QWidget* ChipPanel::addPage(const QString& caption) {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("Frame_%1").arg(Frame.size()));
    pages_->addWidget(page);
    Frame.append(page);
    const QSignalBlocker quiet(TabStrip1);
    TabStrip1->addTab(caption);
    return page;
}

void ChipPanel::placeFramesBesideWords(QWidget* frames) {
    upper_->removeItem(pageColumn_);
    pageColumn_->setParent(nullptr);
    bodyLayout_->insertLayout(1, pageColumn_);
    // The words keep their own width; a wider window widens the frames.
    upper_->insertWidget(0, frames, 1);
    upper_->setStretchFactor(side_, 0);
}

void ChipPanel::compactCommonControls(QLineEdit* freqCenter, QLineEdit* freqStep) {
    // Each box as wide as its longest value, so that the panel keeps near its designed width.
    fitToText(Crystalfreq, QStringLiteral("11.0592"));
    for (QLineEdit* box : {freqCenter, freqStep})
        fitToText(box, QStringLiteral("868.12345"));
    fitIndicators();
    fitToText(Foffset, QStringLiteral("-40.000"));
    fitToText(PowerSupply, QStringLiteral("5.55"));
    fitButtonToText(H_R1);
    // A shown calibration mark takes two lines rather than widening the word column.
    LabelCalibration->setWordWrap(true);
    // Every tab caption stays whole, each tab as wide as its caption.
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setExpanding(false);
}

void ChipPanel::fitIndicators() {
    // Each indicator as wide as its own caption, and none narrower than a short one: sixteen of
    // the widest caption's width would make the row wider than the panel's design.
    const QFontMetrics metrics = status[1]->fontMetrics();
    const QString least = QStringLiteral("OF4");
    for (int i = 1; i <= design_.indicatorCount; ++i) {
        const QString caption = design_.statusCaptions.value(i - 1);
        fitToText(status[i], metrics.horizontalAdvance(caption) > metrics.horizontalAdvance(least)
                                 ? caption
                                 : least);
    }
    fitToText(IRQ, QStringLiteral("WK-UP"));
}

void ChipPanel::addCrystalRows(QWidget* frame, QGridLayout* grid, int columns) {
    StdCrystal =
        panel::named(new QRadioButton(QStringLiteral("Standard 10MHz"), frame), "StdCrystal");
    NonStdCrystal =
        panel::named(new QRadioButton(QStringLiteral("Non standard"), frame), "NonStdCrystal");
    Crystalfreq = panel::numberBox(frame, QStringLiteral("Crystalfreq"), QStringLiteral("11.0592"));
    takesNumbers(Crystalfreq);
    Crystalfreq->setText(QStringLiteral("10"));
    Crystalfreq->setAccessibleName(QStringLiteral("Crystal frequency"));
    Crystalfreq->setEnabled(false);
    StdCrystal->setChecked(true);
    auto* choice = new QButtonGroup(frame);
    choice->addButton(StdCrystal);
    choice->addButton(NonStdCrystal);
    grid->addWidget(StdCrystal, 0, 0, 1, columns);
    grid->addWidget(NonStdCrystal, 1, 0);
    grid->addWidget(Crystalfreq, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("MHz"), frame), 1, 2);
    onSelected(StdCrystal, [this] { StdCrystal_Click(); });
    onSelected(NonStdCrystal, [this] { NonStdCrystal_Click(); });
    onLeaving(Crystalfreq, [this] { Crystalfreq_LostFocus(); });
}

void ChipPanel::StdCrystal_Click() {
    Statusline->setText(QStringLiteral(" "));
    Crystalfreq->setEnabled(false);
    XtalFactor = 1.0f;
    crystalChanged();
}

void ChipPanel::NonStdCrystal_Click() {
    Crystalfreq->setEnabled(true);
    Crystalfreq_LostFocus();
}

void ChipPanel::Crystalfreq_LostFocus() {
    const std::optional<float> factor = freq::takeCrystalBox(Crystalfreq, Statusline);
    if (!factor)
        return;
    XtalFactor = *factor;
    crystalChanged();
}

QLineEdit* ChipPanel::addWordBox(const QString& name, const QString& caption) {
    const int row = words_->rowCount();
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Label_") + name);
    QLineEdit* box = readOnlyBox(this, name);
    fitToText(box, QStringLiteral("DDDD"));
    words_->addWidget(label, row, 0);
    words_->addWidget(box, row, 1);
    return box;
}

void ChipPanel::setStatusCaption(int index, const QString& text) {
    status[index]->setText(text);
}

void ChipPanel::showWord(QLineEdit* box, long long word) {
    box->setText(hexText(word));
    showUpdateMark();
}

void ChipPanel::showUpdateMark() {
    LabelUpdate->setVisible(true);
}

bool ChipPanel::takeSuppressUpdateMark() {
    if (SuppressUpdateMark != 1)
        return false;
    SuppressUpdateMark = 0;
    return true;
}

std::optional<long long> ChipPanel::takeWholeField(QLineEdit* box, long long minimum,
                                                   long long maximum, const QString& belowMessage,
                                                   const QString& aboveMessage) {
    const std::optional<QString> typed = typedBoxText(box);
    if (!typed)
        return std::nullopt;
    // Limited first: a typed "1e300" must not overflow the whole number.
    long long value = roundHalfEven(std::clamp(leadingNumber(*typed), -1e15, 1e15));
    if (value < minimum) {
        value = minimum;
        if (!belowMessage.isEmpty())
            Statusline->setText(belowMessage);
    } else if (value > maximum) {
        value = maximum;
        if (!aboveMessage.isEmpty())
            Statusline->setText(aboveMessage);
    }
    box->setText(QString::number(value));
    return value;
}

bool ChipPanel::portOpen() const {
    return main_.boardPortOpen();
}

std::optional<SendResult> ChipPanel::sendLine(const QString& line) {
    QPointer<ChipPanel> self(this);
    SendResult result = main_.Send_To_LoadBoard(line + u'\r');
    if (!self)
        return std::nullopt;
    return result;
}

bool ChipPanel::eventFilter(QObject* watched, QEvent* event) {
    // The workspace's viewport: its parent is the workspace.
    if (event->type() == QEvent::Resize && qobject_cast<QMdiArea*>(watched->parent())) {
        // Its frame is held to the room first: a room grown back lets the panel grow back too,
        // its status shown or not.
        if (QMdiSubWindow* frame = main_.frameOf(this))
            main_.keepInView(frame);
        fitWindow();
        return false;
    }
    if (watched == ReadStatus && event->type() == QEvent::FocusOut) {
        ReadStatus_LostFocus();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// Update and the other word operations do not take the transaction lock, but they start only
// when no transaction holds it (CommStateWait).
void ChipPanel::whenCommStateFree(std::function<void()> operation) {
    wait_->run(std::move(operation));
}

// ---- Update, calibration, synchron latch, supply
// --------------------------------------------------

void ChipPanel::Update_Click() {
    whenCommStateFree([this] { runUpdate(); });
}

void ChipPanel::readWhileTyping(QLineEdit* box) {
    refuseWhenLeft(box);
    readWhileTyping_.append(box);
}

void ChipPanel::runUpdate() {
    if (!typedBoxes(readWhileTyping_))
        return;
    Statusline->setText(QStringLiteral(" "));
    if (!portOpen()) {
        Statusline->showCommunicationFault();
        exclaim(design_.updateClosedText, this);
        return;
    }
    LabelUpdate->setVisible(false);
    main_.setCommStatus(QStringLiteral("reading..."));
    beforeUpdateLines();
    bool failed = false;
    for (const UpdateStep& step : updateSteps()) {
        std::optional<SendResult> result;
        if (step.word) {
            result = sendLine(step.command + step.word->text());
        } else {
            beforeDataLatchStep();
            if (dataLatchInUse()) {
                main_.link()->DisableDataSelector(this);
                result = sendLine(QStringLiteral("H3"));
            } else {
                result = sendLine(QStringLiteral("Z3"));
                if (result)
                    main_.link()->EnableDataSelector(this);
            }
        }
        if (!result)
            return;
        failed = failed || !result->ok();
        if (result->portClosed())
            break;
    }
    if (failed) {
        LabelUpdate->setVisible(true);
        Statusline->showCommunicationFault();
    }
}

void ChipPanel::CalibratePLL_Click() {
    whenCommStateFree([this] { runCalibration(); });
}

void ChipPanel::runCalibration() {
    Statusline->setText(QStringLiteral(" "));
    if (!portOpen()) {
        Statusline->showCommunicationFault();
        exclaim(
            QStringLiteral(
                "Commport not available, please open commport. Synthesizer was not calibrated!"),
            this);
        return;
    }
    if (design_.calibrationShowsReading)
        main_.setCommStatus(QStringLiteral("reading..."));
    bool failed = false;
    bool closed = false;
    for (long word : calibrationWords()) {
        // Once the port has closed, the words still come back to the panel's own, unsent.
        showCalibrationWord(word);
        if (closed)
            continue;
        const auto result = sendLine(QStringLiteral("S2") + calibrationWordBox()->text());
        if (!result)
            return;
        failed = failed || !result->ok();
        closed = result->portClosed();
    }
    calibrationFinished();
    if (failed)
        Statusline->showCommunicationFault();
    else if (!!LabelUpdate->isHidden())
        LabelCalibration->setVisible(false);
}

void ChipPanel::FFreset_Click() {
    // Run from code too: a panel without a FIFO word has no latch to reset.
    if (!fifoWordBox())
        return;
    whenCommStateFree([this] { runSynchronLatchReset(); });
}

void ChipPanel::runSynchronLatchReset() {
    if (!portOpen()) {
        Statusline->showCommunicationFault();
        exclaim(design_.latchClosedText, this);
        return;
    }
    bool failed = false;
    bool closed = false;
    for (bool on : {false, true}) {
        for (QCheckBox* box : synchronLatchBoxes()) {
            SuppressUpdateMark = 1;
            box->setChecked(on);
        }
        SuppressUpdateMark = 1;
        CalcFIFOw();
        // Once the port has closed, the boxes still come back to their own state, unsent.
        if (closed)
            continue;
        const auto result = sendLine(QStringLiteral("S2") + fifoWordBox()->text());
        if (!result)
            return;
        failed = failed || !result->ok();
        closed = result->portClosed();
    }
    if (failed)
        Statusline->showCommunicationFault();
}

void ChipPanel::PowerSupply_LostFocus() {
    // The supply's format check has its own message for a text without a number.
    const std::optional<QString> typed = typedBoxText(PowerSupply, NoNumber::Kept);
    if (!typed)
        return;
    const SupplyInput input = supplyInput(*typed);
    if (!input.wellFormed)
        Statusline->setText(QStringLiteral("Incorrect Power Supply voltage format!") +
                            QStringLiteral("  (") + *typed + QStringLiteral(" V)"));
    PowerSupply->setText(input.text);
    if (input.clamp < 0)
        Statusline->setText(QStringLiteral("Minimum supply voltage is 2.0 V!"));
    else if (input.clamp > 0)
        Statusline->setText(QStringLiteral("Maximum supply voltage is 5.4 V!"));
    whenCommStateFree([this, code = input.code] { sendSupply(code); });
}

void ChipPanel::sendSupply(int code) {
    if (!portOpen()) {
        if (!Statusline->showsCommunicationFault()) {
            Statusline->showCommunicationFault();
            exclaim(QStringLiteral("Commport not available, please open commport. PSU setting "
                                   "was not updated."),
                    this);
        }
        return;
    }
    const auto result = sendLine(QStringLiteral("V") + hexText(code));
    if (!result)
        return;
    if (design_.supplyShowsReading)
        main_.setCommStatus(QStringLiteral("reading..."));
    if (!result->ok())
        Statusline->showCommunicationFault();
}

void ChipPanel::PB_PowerSupply_Click() {
    if (QWidget* supply = main_.form(QStringLiteral("frm_PowerSupply")))
        main_.showForm(supply);
}

void ChipPanel::H_R1_Click() {
    if (QWidget* help = main_.form(QStringLiteral("Help_R1")))
        main_.showForm(help);
}

void ChipPanel::TabStrip1_Click() {
    if (CurrentTab == 0)
        CurrentTab = 1;
    const int selected = TabStrip1->currentIndex() + 1;
    if (CurrentTab < Frame.size())
        Frame[CurrentTab]->setVisible(false);
    pages_->setCurrentIndex(selected - 1);
    Frame[selected]->setVisible(true);
    CurrentTab = selected;
}

// ---- Read Status button ----------------------------------------------------------------------

void ChipPanel::ReadStatus_Click() {
    reader_->stopRepeating();
    reader_->StartStatusRead();
}

void ChipPanel::ReadStatus_DblClick() {
    reader_->startRepeating();
}

void ChipPanel::ReadStatus_LostFocus() {
    reader_->stopRepeating();
}

bool ChipPanel::repeating() const {
    return reader_->repeating();
}

void ChipPanel::IRQpoll_Click() {
    reader_->startInterruptPoll();
}

// ---- Status area --------------------------------------------------------------------------------

void ChipPanel::ShowStatus_Click() {
    showStatusArea(statusArea_->isHidden());
}

void ChipPanel::showStatusArea(bool shown) {
    // Hide Status gives back the width the panel had: the wider indicator row must not leave it
    // standing over the window beside it.
    if (shown && fitted_)
        compactWidth_ = ownWidth_;
    statusArea_->setVisible(shown);
    ShowStatus->setText(shown ? QStringLiteral("Hide Status") : QStringLiteral("Show Status"));
    fitWindow();
    // Where the body scrolls, the status area just opened is scrolled up into sight once the body
    // has taken its new size: otherwise Show Status could seem to do nothing. Sideways the body
    // stays where it was: a status row wider than the body would otherwise be centred, cutting
    // the settings' left edge.
    if (shown)
        QMetaObject::invokeMethod(
            this,
            [this] {
                const int top = statusArea_->mapTo(body_->widget(), QPoint(0, 0)).y();
                const int half = statusArea_->height() / 2;
                body_->ensureVisible(body_->horizontalScrollBar()->value(), top + half, 0,
                                     statusArea_->height() - half);
            },
            Qt::QueuedConnection);
}

void ChipPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Fitted again when first shown: at load its lists were still empty and its style unknown,
    // and the size it opens at must be the one Show/Hide Status comes back to. By then every
    // frame and page of the panel stands, so the size rule reaches them all.
    if (!fitted_) {
        panel::tightenRows(this);
        fitWindow();
        fitted_ = true;
        // The workspace settles after the panel first shows (toolbars, the board's menus): the
        // compact panel follows its room, up to the designed height.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(outerWindow()); frame && frame->mdiArea())
            frame->mdiArea()->viewport()->installEventFilter(this);
    }
}

void ChipPanel::layoutChanged() {
    fitted_ = false;
    if (isVisible()) {
        fitWindow();
        fitted_ = true;
    }
}

QWidget* ChipPanel::outerWindow() {
    if (QMdiSubWindow* frame = main_.frameOf(this))
        return frame;
    return this;
}

void ChipPanel::fitWindow() {
    // The window is as large as its contents: more would only be empty space above the command
    // row, as nothing in a panel shows more given more room.
    QWidget* window = outerWindow();
    // Controls shown or hidden while the panel was out of sight left the sizes its layouts keep
    // for their frames stale: a hidden window's layouts are not brought up to date.
    for (QWidget* each : findChildren<QWidget*>())
        each->updateGeometry();
    for (QLayout* each : findChildren<QLayout*>())
        each->invalidate();
    layout()->activate();
    // On a small desktop it is no larger than the workspace allows (a workspace not shown yet has
    // no size of its own to go by), nor does it grow under a window standing beside or below it:
    // showing the status area with a tool beside the panel keeps the panel clear of the tool.
    QSize room = window->maximumSize();
    if (const QSize toGrow = main_.roomToGrow(this); toGrow.isValid())
        room = room.boundedTo(toGrow);
    const QSize needed = window->sizeHint();
    // It opens as wide as its contents need; later it only grows, except that hiding the status
    // area gives back the width it had before.
    if (fitted_ && window->width() > givenWidth_)
        ownWidth_ = std::max(ownWidth_, window->width());
    int width = needed.width();
    if (fitted_) {
        const bool back = statusArea_->isHidden() && compactWidth_ > 0;
        width = std::max(back ? compactWidth_ : ownWidth_, needed.width());
    }
    ownWidth_ = width;
    // A body that scrolls down takes its scroll bar's width from the workspace where it has it,
    // rather than from the content, which would then scroll across too; a panel already wider
    // than its content keeps its width. That width is the room's for as long as the room is
    // short: a room grown back gives the panel back the width it opened at.
    const QSize inRoom = sizeInRoom(window, needed, room);
    window->resize(QSize(std::max(width, inRoom.width()), inRoom.height()).boundedTo(room));
    givenWidth_ = window->width();
}

} // namespace krv
