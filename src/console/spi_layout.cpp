// The console's controls, how they are arranged and what they are connected to.

#include "app/piecedpane.h"
#include "common/leavewatch.h"
#include "common/optionbutton.h"
#include "common/scrollbody.h"
#include "common/standardicons.h"
#include "common/textwidth.h"
#include "common/typedbox.h"
#include "consolelayout.h"
#include "consolewidgets.h"
#include "registerbits.h"
#include "spi.h"
#include "worktablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace krv {

using console::BitBox;

namespace {

// Object names for widget arrays: ("ByAddress", 1) gives "ByAddress_1".
QString indexed(const char* name, int index) {
    return QString::fromLatin1(name) + u'_' + QString::number(index);
}

// A fixed size policy keeps the button at its own size in any row.
QPushButton* textButton(const QString& caption, const QString& name) {
    auto* button = named(new console::TightButton(caption), name);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// For names given as C strings, read as Latin-1.
QPushButton* textButton(const QString& caption, const char* name) {
    return textButton(caption, QString::fromLatin1(name));
}

// A button showing only a standard icon, so the tooltip is its only text.
QPushButton* iconButton(const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* button = named(new QPushButton, name);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIcon(standardIcon(icon));
    button->setToolTip(tip);
    return button;
}

// The user cannot edit the box; the code still sets its text.
QLineEdit* readOnlyBox(const QString& name) {
    auto* box = named(new QLineEdit, name);
    box->setReadOnly(true);
    return box;
}

// A row of widgets, layouts and stretches (a null widget) from left to right.
QHBoxLayout* row(std::initializer_list<QObject*> items, int margin = 0) {
    auto* layout = console::narrow(new QHBoxLayout);
    // Every side gets the same margin.
    layout->setContentsMargins(margin, margin, margin, margin);
    // A null item becomes a stretch of factor 1; any item that is not a widget must be a layout,
    // as it is cast to one unchecked.
    for (QObject* item : items) {
        if (!item)
            layout->addStretch(1);
        else if (auto* widget = qobject_cast<QWidget*>(item))
            layout->addWidget(widget);
        else
            layout->addLayout(static_cast<QLayout*>(item));
    }
    return layout;
}

QLabel* centred(const QString& text) {
    auto* caption = new QLabel(text);
    caption->setAlignment(Qt::AlignCenter);
    return caption;
}

// A list as wide as `characters` characters of its font.
template <typename List> List* listWide(List* list, int characters) {
    // ChipSelect, for example, asks for room for 16 characters whatever its entries.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(characters);
    return list;
}

// A text area that asks for `lines` lines of `columns` characters and takes whatever more room
// its row and column leave.
template <typename Area> Area* filling(Area* area, int columns, int lines) {
    // Ignored lets the area grow and shrink with its cell, while the minimum keeps the asked room:
    // 30 columns is the width of thirty "0" digits plus both frame widths and 8 pixels.
    area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const QFontMetrics metrics(area->font());
    area->setMinimumSize(metrics.horizontalAdvance(QString(columns, u'0')) +
                             2 * area->frameWidth() + 8,
                         lines * metrics.lineSpacing() + 2 * area->frameWidth() + 8);
    return area;
}

QFont monospace() {
    QFont font(QStringLiteral("Monospace"));
    // The type-writer hint lets font matching fall back to a fixed-pitch font when no family named
    // "Monospace" is found.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

// Builds the three top groups, the tab strip over two pages stacked in one grid cell, and the
// command row below them. It then wraps the body so that CommandRow stays out of the scrolling
// part, which needs CommandRow built before wrapInScrollBody is called. Last come widgets placed
// in no layout.
void SPI::buildFrame() {
    using console::digitsWide;
    using console::digitsWideAtLeast;
    using console::group;
    setWindowTitle(QStringLiteral("Universal SPI Tool"));

    // The voltage box starts at 2.5; leaving it applies it as Set does, through the onLeaving hook
    // in wire.
    Voltage = digitsWide(named(new QLineEdit(QStringLiteral("2.5")), "Voltage"), 5);
    takesNumbers(Voltage);
    PB_Voltage = textButton(QStringLiteral("Set"), "PB_Voltage");
    QGroupBox* supply =
        group(QStringLiteral("Testboard Supply Voltage"),
              row({Voltage, new QLabel(QStringLiteral("V")), nullptr, PB_Voltage}, console::gap));

    // The opening signal of this list is wired to ChipSelect_DropDown; the placeholder shows while
    // no chip is chosen.
    ChipSelect = listWide(named(new console::OpeningList, "ChipSelect"), 16);
    ChipSelect->setPlaceholderText(QStringLiteral("Select Chip ..."));
    Text3 = digitsWide(readOnlyBox(QStringLiteral("Text3")), 9);
    QGroupBox* master =
        group(QStringLiteral("Master Database"),
              row({ChipSelect, new QLabel(QStringLiteral("P#:")), Text3}, console::gap));

    // Room for the chip name and the date the chip selection writes there.
    Notes = digitsWideAtLeast(named(new QLineEdit, "Notes"), 22);
    LoadSettings = iconButton("LoadSettings", QStyle::SP_DialogOpenButton,
                              QStringLiteral("Load a register set and write it to the chip"));
    SaveSettings = iconButton("SaveSettings", QStyle::SP_DialogSaveButton,
                              QStringLiteral("Save every register"));
    Command4 = iconButton("Command4", QStyle::SP_FileDialogDetailedView,
                          QStringLiteral("Save the registers of the ticked classes"));
    RefreshTable = iconButton("RefreshTable", QStyle::SP_BrowserReload,
                              QStringLiteral("Read every register from the chip"));
    UpdateChip = iconButton("UpdateChip", QStyle::SP_ArrowUp,
                            QStringLiteral("Write every register to the chip"));
    Defaults = textButton(QStringLiteral("Load Defaults"), "Defaults");
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    // Progress runs from 0 to 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The progress beside the buttons rather than under them: a row less on a small screen.
    ProgressBar1->setMinimumWidth(charactersWidth(ProgressBar1, 16));
    QGroupBox* configuration =
        group(QStringLiteral("Register Configuration"),
              row({new QLabel(QStringLiteral("Notes:")), Notes, LoadSettings, SaveSettings,
                   Command4, RefreshTable, UpdateChip, Defaults, ProgressBar1},
                  console::gap));

    TabStrip1 = named(new QTabBar, "TabStrip1");
    // Tabs keep the width of their text rather than spreading across the strip.
    TabStrip1->setExpanding(false);
    TabStrip1->addTab(QStringLiteral("Register List"));
    TabStrip1->addTab(QStringLiteral("FIFO, Batch windows"));
    // Both pages share one place and keep their room while hidden, so the window is as large
    // as the larger needs whichever is shown.
    auto* pages = new QGridLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    // Both frames sit in cell (0, 0): Frame_1 is the register page, Frame_2 the rows page.
    for (int i = 0; i < 2; ++i) {
        Frame[i] = named(new QFrame, indexed("Frame", i + 1));
        Frame[i]->setFrameShape(QFrame::StyledPanel);
        keepPlaceWhenHidden(Frame[i]);
        pages->addWidget(Frame[i], 0, 0);
    }
    buildRegisterPage(Frame[0]);
    buildRowsPage(Frame[1]);
    // Both frames start hidden; nothing here shows either.
    for (QFrame* frame : Frame)
        frame->hide();

    auto* tabbed = new QVBoxLayout;
    tabbed->setSpacing(0);
    tabbed->addWidget(TabStrip1, 0, Qt::AlignLeft);
    tabbed->addLayout(pages, 1);
    auto* window = console::narrow(new QVBoxLayout(this));
    QHBoxLayout* frames = row({supply, master, configuration});
    // Index 2 of the row is the configuration group, which takes the spare width.
    frames->setStretch(2, 1);
    window->addLayout(frames);
    window->addLayout(tabbed, 1);
    // The batches' Run buttons and the FIFO counters stay in sight below a body that scrolls
    // where the workspace is short of room.
    window->addWidget(buildCommandRow());
    wrapInScrollBody(this, {.command = {CommandRow}});

    // Not shown: the spare buttons, and the palette boxes whose colours make the colour code.
    Command1 = textButton(QStringLiteral("Cmd1"), "Command1");
    Command2 = textButton(QStringLiteral("Cmd2"), "Command2");
    Command3 = textButton(QStringLiteral("Cmd3"), "Command3");
    for (QPushButton* button : {Command1, Command2, Command3}) {
        button->setParent(this);
        button->hide();
    }
    // Each palette box becomes a hidden child named after its colour and painted with it.
    const std::pair<QLineEdit**, std::pair<const char*, QColor>> palette[] = {
        {&LightGray, {"LightGray", console::colours::LightGray}},
        {&Blue, {"Blue", console::colours::Blue}},
        {&nodata, {"nodata", console::colours::nodata}},
        {&One, {"One", console::colours::One}},
        {&Zero, {"Zero", console::colours::zero()}},
    };
    for (const auto& [box, entry] : palette) {
        *box = named(new QLineEdit(this), entry.first);
        console::paint(*box, entry.second);
        (*box)->hide();
    }
}

// Builds one of two identical sets of order and filter controls, index 0 on the register page and
// 1 on the rows page, kept in the same arrays. Ordering starts by address; RF, Digital and Test
// start ticked, Misc does not.
QLayout* SPI::buildFilters(int index) {
    using console::group;
    ByAddress[index] =
        named(new QRadioButton(QStringLiteral("Address")), indexed("ByAddress", index));
    ByName[index] = named(new QRadioButton(QStringLiteral("Name")), indexed("ByName", index));
    ByAddress[index]->setChecked(true);
    QGroupBox* order =
        group(QStringLiteral("Order by"), row({ByAddress[index], ByName[index]}, console::gap));
    ENRF[index] = named(new QCheckBox(QStringLiteral("RF")), indexed("ENRF", index));
    ENDigital[index] = named(new QCheckBox(QStringLiteral("Digital")), indexed("ENDigital", index));
    ENTest[index] = named(new QCheckBox(QStringLiteral("Test")), indexed("ENTest", index));
    ENMisc[index] = named(new QCheckBox(QStringLiteral("Misc.")), indexed("ENMisc", index));
    ViewAll[index] = textButton(QStringLiteral("All"), indexed("ViewAll", index));
    QGroupBox* filter =
        group(QStringLiteral("Register Filter"),
              row({ENRF[index], ENDigital[index], ENTest[index], ENMisc[index], ViewAll[index]},
                  console::gap));
    for (QCheckBox* box : {ENRF[index], ENDigital[index], ENTest[index]})
        box->setChecked(true);
    return row({order, filter});
}

void SPI::buildRegisterPage(QWidget* page) {
    using console::digitsWide;
    using console::group;
    // Address and name are read-only and painted light grey; HexValue is the editable value.
    Address = digitsWide(readOnlyBox(QStringLiteral("Address")), 3);
    Name1 = readOnlyBox(QStringLiteral("Name1"));
    for (QLineEdit* box : {Address, Name1})
        console::paint(box, console::colours::LightGray);
    HexValue = digitsWide(named(new QLineEdit, "HexValue"), 3);
    auto* bits = console::narrow(new QGridLayout);
    bits->setContentsMargins(0, 0, 0, 0);
    // Column 7 - i puts bit 7 on the left: i = 0 goes to column 7 under its own "bit0" caption.
    for (int i = 0; i < 8; ++i) {
        bits->addWidget(centred(QStringLiteral("bit%1").arg(i)), 0, 7 - i);
        bit[i] = named(new BitBox(nullptr), indexed("bit", i));
        bits->addWidget(bit[i], 1, 7 - i);
    }
    Description = filling(named(new QPlainTextEdit, "Description"), 30, 3);
    Description->setReadOnly(true);
    Read =
        iconButton("Read", QStyle::SP_ArrowDown, QStringLiteral("Read the register from the chip"));
    Send = iconButton("Send", QStyle::SP_ArrowUp, QStringLiteral("Write the register to the chip"));
    auto* description = row({Description, Read, Send});
    // The description takes the row's spare width, and Read and Send stay at its top.
    description->setStretch(0, 1);
    description->setAlignment(Read, Qt::AlignTop);
    description->setAlignment(Send, Qt::AlignTop);
    auto* editorLayout = console::narrow(new QVBoxLayout);
    editorLayout->addLayout(
        row({new QLabel(QStringLiteral("Addr.:")), Address, new QLabel(QStringLiteral("Name:")),
             Name1, new QLabel(QStringLiteral("Value:")), HexValue}));
    editorLayout->addLayout(bits);
    editorLayout->addWidget(new QLabel(QStringLiteral("Register Description:")));
    editorLayout->addLayout(description, 1);
    QGroupBox* editor = group(QStringLiteral("Register"), editorLayout);

    StatusRegCombo = listWide(named(new QComboBox, "StatusRegCombo"), 20);
    StatusRegCombo->setPlaceholderText(QStringLiteral("Select register ..."));
    Hexadec = digitsWide(readOnlyBox(QStringLiteral("Hexadec")), 6);
    StatusRead = textButton(QStringLiteral("Refresh"), "StatusRead");
    auto* statusBits = console::narrow(new QGridLayout);
    statusBits->setContentsMargins(0, 0, 0, 0);
    // Bits 8 to 15 go to row 1 and bits 0 to 7 to row 4, each at column 7 - k % 8: bit 15 lands at
    // column 0 under "bit15", bit 8 at column 7 under "bit8". Row 3 holds the low captions and row
    // 5 takes the spare height.
    for (int k = 0; k < 16; ++k) {
        Databit[k] = named(new BitBox(nullptr), indexed("Databit", k));
        statusBits->addWidget(Databit[k], k >= 8 ? 1 : 4, 7 - k % 8);
    }
    statusBits->addWidget(new QLabel(QStringLiteral("bit15")), 0, 0);
    statusBits->addWidget(new QLabel(QStringLiteral("bit8")), 0, 7);
    statusBits->addWidget(new QLabel(QStringLiteral("bit7")), 3, 0);
    statusBits->addWidget(new QLabel(QStringLiteral("bit0")), 3, 7);
    // The high and the low byte a little apart.
    statusBits->setRowMinimumHeight(2, QFontMetrics(font()).height());
    statusBits->setRowStretch(5, 1);
    auto* statusLayout = console::narrow(new QVBoxLayout);
    statusLayout->addLayout(
        row({StatusRegCombo, new QLabel(QStringLiteral("Hex")), Hexadec, nullptr, StatusRead}));
    statusLayout->addLayout(statusBits, 1);
    QGroupBox* status = group(QStringLiteral("Status, chip information"), statusLayout);

    // The table shows settings_, the same model the six name lists on the rows page use.
    SettingsDataGrid = filling(named(new QTableView, "SettingsDataGrid"), 60, 5);
    SettingsDataGrid->setModel(settings_);
    SettingsDataGrid->verticalHeader()->setDefaultSectionSize(20);
    // One whole row is selected at a time.
    SettingsDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SettingsDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key starts an edit, as do a double click and the edit key.
    SettingsDataGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
    // A width of 0 twips hides its column; other widths are converted to pixels and widened by 12.
    for (int column = 0; column < console::WorkTableModel::ColumnCount; ++column) {
        const int width = console::WorkTableModel::widthTwips(column);
        if (width == 0)
            SettingsDataGrid->setColumnHidden(column, true);
        else
            SettingsDataGrid->setColumnWidth(column, twipsToPixels(width) + 12);
    }

    // Filters sit over the editor in column 0, the status group spans both rows of column 1, and
    // the table runs across both columns in row 2. Row 2 takes the spare height and column 1 the
    // spare width.
    auto* layout = console::narrow(new QGridLayout(page));
    layout->addLayout(buildFilters(0), 0, 0);
    layout->addWidget(editor, 1, 0);
    layout->addWidget(status, 0, 1, 2, 1);
    layout->addWidget(SettingsDataGrid, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
}

// Six register rows, each with address, name list, value, eight bits, read and write buttons and
// four buttons that append its write to a batch, with the batch frame below and the FIFO frame
// beside them.
void SPI::buildRowsPage(QWidget* page) {
    using console::digitsWide;
    using console::group;
    LoadGUI = iconButton("LoadGUI", QStyle::SP_DialogOpenButton,
                         QStringLiteral("Load the register rows"));
    SaveGUI = iconButton("SaveGUI", QStyle::SP_DialogSaveButton,
                         QStringLiteral("Save the register rows"));
    GuiNotes = console::digitsWideAtLeast(
        named(new QLineEdit(QStringLiteral(" Test Setup #")), "GuiNotes"), 14);
    QGroupBox* gui = group(
        QStringLiteral("GUI Configuration"),
        row({LoadGUI, SaveGUI, new QLabel(QStringLiteral("GUI Configuration Notes:")), GuiNotes},
            console::gap));

    // Columns: address, name, value, bit 7 to bit 0, read, write, then the four batches.
    constexpr int firstBit = 3;
    // With three leading columns, bits take columns 3 to 10, Read 11, Write 12 and the batch
    // buttons 13 to 16, under one caption spanning four.
    constexpr int readColumn = firstBit + 8;
    constexpr int firstBatch = readColumn + 2;
    auto* grid = console::narrow(new QGridLayout);
    grid->addWidget(new QLabel(QStringLiteral("Addr.:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name:")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Value:")), 0, 2);
    for (int i = 0; i < 8; ++i)
        grid->addWidget(centred(QStringLiteral("bit%1").arg(i)), 0, firstBit + 7 - i);
    grid->addWidget(centred(QStringLiteral("Add to batch")), 0, firstBatch, 1, 4);
    // Row 0 of the grid holds captions, so register row r sits on grid line r + 1.
    for (int r = 0; r < 6; ++r) {
        const int line = r + 1;
        M_Address[r] = digitsWide(named(new QLineEdit, indexed("M_Address", r)), 3);
        M_Name[r] = listWide(named(new QComboBox, indexed("M_Name", r)), 15);
        M_Name[r]->setPlaceholderText(QStringLiteral("Select register ..."));
        // The six name lists show the register list's own rows: a chip of many registers is
        // held once, not seven times.
        M_Name[r]->setModel(settings_);
        // Each list shows the model's Name column.
        M_Name[r]->setModelColumn(console::WorkTableModel::Name);
        M_Hexvalue[r] = digitsWide(named(new QLineEdit, indexed("M_Hexvalue", r)), 3);
        grid->addWidget(M_Address[r], line, 0);
        grid->addWidget(M_Name[r], line, 1);
        grid->addWidget(M_Hexvalue[r], line, 2);
        for (int i = 0; i < 8; ++i) {
            // M_bit is one array of 48 for all six rows: row 2's bit 5 is index 21, and wire
            // connects all 48 by this index.
            const int n = 8 * r + i;
            M_bit[n] = named(new BitBox(nullptr), indexed("M_bit", n));
            grid->addWidget(M_bit[n], line, firstBit + 7 - i);
        }
        // iconButton takes a C-string name, so the indexed name is set afterwards.
        M_Read[r] = iconButton("", QStyle::SP_ArrowDown, QStringLiteral("Read"));
        M_Read[r]->setObjectName(indexed("M_Read", r));
        M_Send[r] = iconButton("", QStyle::SP_ArrowUp, QStringLiteral("Write"));
        M_Send[r]->setObjectName(indexed("M_Send", r));
        grid->addWidget(M_Read[r], line, readColumn);
        grid->addWidget(M_Send[r], line, readColumn + 1);
        for (int b = 0; b < 4; ++b) {
            // Names count batches from 1 and rows from 0: "M_Batch2_0" is batch 2 on the first
            // row.
            M_Batch[b][r] = textButton(QStringLiteral("+%1").arg(b + 1),
                                       QStringLiteral("M_Batch%1_%2").arg(b + 1).arg(r));
            M_Batch[b][r]->setToolTip(
                QStringLiteral("Append this register's write to batch %1").arg(b + 1));
            grid->addWidget(M_Batch[b][r], line, firstBatch + b);
        }
    }
    // The bits share the room the row does not need.
    for (int i = 0; i < 8; ++i)
        grid->setColumnStretch(firstBit + i, 1);
    QGroupBox* rows = group(QStringLiteral("Register Rows"), grid);

    auto* left = console::narrow(new QVBoxLayout);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(row({gui, buildFilters(1)}));
    left->addWidget(rows);
    // The batch frame takes the spare height of the left column; the FIFO frame keeps its own
    // width on the right.
    left->addWidget(buildBatchFrame(), 1);
    auto* layout = console::narrow(new QHBoxLayout(page));
    layout->addLayout(left, 1);
    layout->addWidget(buildFifoFrame());
}

// Four batch columns, each with a selector, a name painted light grey and a command pane in a
// fixed-pitch font without wrapping. The window filters each pane's viewport, so clicks there
// reach eventFilter.
QGroupBox* SPI::buildBatchFrame() {
    auto* grid = console::narrow(new QGridLayout);
    for (int b = 0; b < 4; ++b) {
        BatchSel[b] =
            named(new QRadioButton(QStringLiteral("Batch %1").arg(b + 1)), indexed("BatchSel", b));
        BatchName[b] =
            named(new QLineEdit(QStringLiteral("Batch#%1").arg(b + 1)), indexed("BatchName", b));
        console::paint(BatchName[b], console::colours::LightGray);
        BatchCommands[b] = named(new QPlainTextEdit, indexed("BatchCommands", b));
        BatchCommands[b]->setFont(monospace());
        filling(BatchCommands[b], 16, 4);
        BatchCommands[b]->setLineWrapMode(QPlainTextEdit::NoWrap);
        // showBatch displays the batch text through this pane.
        batchPanes_[b] = new PiecedPane(
            BatchCommands[b], QStringLiteral("the batch is run and saved as it was loaded"));
        BatchCommands[b]->viewport()->installEventFilter(this);
        grid->addWidget(BatchSel[b], 0, b);
        grid->addWidget(BatchName[b], 1, b);
        grid->addWidget(BatchCommands[b], 2, b);
        grid->setColumnStretch(b, 1);
    }
    grid->setRowStretch(2, 1);
    // Batch 1 starts selected, so selectedBatch gives 0 before any click.
    BatchSel[0]->setChecked(true);
    return console::group(QStringLiteral("Batch Command Execution"), grid);
}

QGroupBox* SPI::buildFifoFrame() {
    TXFIFO = named(new console::FifoGrid(QStringLiteral("TX"), nullptr), "TXFIFO");
    RXFIFO = named(new console::FifoGrid(QStringLiteral("RX"), nullptr), "RXFIFO");
    // The grids show txModel_ and rxModel_.
    TXFIFO->view->setModel(txModel_);
    RXFIFO->view->setModel(rxModel_);
    // Every byte of a 16-byte FIFO in view.
    TXFIFO->fitRows(16);
    RXFIFO->fitRows(16);
    OpenTXff = iconButton("OpenTXff", QStyle::SP_DialogOpenButton,
                          QStringLiteral("Load the TX FIFO content"));
    SaveTXff = iconButton("SaveTXff", QStyle::SP_DialogSaveButton,
                          QStringLiteral("Save the TX FIFO content"));
    WriteTXff = textButton(QStringLiteral("Write"), "WriteTXff");
    OpenRXff = iconButton("OpenRXff", QStyle::SP_DialogOpenButton,
                          QStringLiteral("Load the expected RX FIFO content"));
    SaveRXff = iconButton("SaveRXff", QStyle::SP_DialogSaveButton,
                          QStringLiteral("Save the expected RX FIFO content"));
    ReadRXff = textButton(QStringLiteral("Read"), "ReadRXff");
    ResetBER = textButton(QStringLiteral("Reset"), "ResetBER");

    auto* grid = console::narrow(new QGridLayout);
    grid->addWidget(TXFIFO, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(RXFIFO, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    // Each grid has its file buttons and its action below it; a trailing stretch keeps them to the
    // left.
    grid->addLayout(row({OpenTXff, SaveTXff, WriteTXff, nullptr}), 1, 0);
    grid->addLayout(row({OpenRXff, SaveRXff, ReadRXff, ResetBER, nullptr}), 1, 1);
    // Row 2 takes the spare height, keeping grids and buttons at the top.
    grid->setRowStretch(2, 1);
    // The group is kept in FifoBlock as well as returned.
    FifoBlock = named(console::group(QStringLiteral("FIFO Read / Write"), grid), "FifoBlock");
    return FifoBlock;
}

QLayout* SPI::buildRunControls() {
    // Each batch's Run under its column, as far as the columns above allow, and what controls
    // the runs: the loops and the batch files. Rows of rows, so that a narrow window stacks the
    // batches two by two and the loop controls in their groups, never squeezing a control.
    QHBoxLayout* pairs[2] = {row({}), row({})};
    for (int b = 0; b < 4; ++b) {
        BatchRun[b] = textButton(QStringLiteral("Run"), indexed("BatchRun", b));
        BatchRun[b]->setToolTip(QStringLiteral("Run batch %1").arg(b + 1));
        EnLoop[b] = named(new QCheckBox(QStringLiteral("Loop")), indexed("EnLoop", b));
        // pairs[b / 2] puts batches 1 and 2 in one pair and batches 3 and 4 in the other.
        pairs[b / 2]->addLayout(row({BatchRun[b], EnLoop[b], nullptr}), 1);
    }
    QHBoxLayout* batches = row({});
    for (QHBoxLayout* half : pairs)
        batches->addLayout(half, 1);
    // Count and limit start at "0"; the limit stays disabled until Limit is ticked
    // (ENLimit_Click).
    LoopCount = console::digitsWide(named(new QLineEdit(QStringLiteral("0")), "LoopCount"), 7);
    Reset = textButton(QStringLiteral("Reset"), "Reset");
    ENLimit = named(new QCheckBox(QStringLiteral("Limit")), "ENLimit");
    LoopLimit = console::digitsWide(named(new QLineEdit(QStringLiteral("0")), "LoopLimit"), 7);
    takesNumbers(LoopCount);
    takesNumbers(LoopLimit);
    LoopLimit->setEnabled(false);
    LoadBach = iconButton("LoadBach", QStyle::SP_DialogOpenButton,
                          QStringLiteral("Load a batch file into the selected batch"));
    SaveBatch = iconButton("SaveBatch", QStyle::SP_DialogSaveButton,
                           QStringLiteral("Save the selected batch"));
    auto* runs = console::narrow(new QVBoxLayout);
    runs->setContentsMargins(0, 0, 0, 0);
    runs->addLayout(batches);
    runs->addLayout(row({new QLabel(QStringLiteral("Loop control")),
                         row({new QLabel(QStringLiteral("Loop count:")), LoopCount, Reset}),
                         row({ENLimit, LoopLimit}), nullptr}));
    runs->addLayout(
        row({nullptr, new QLabel(QStringLiteral("Save/Load Batch")), LoadBach, SaveBatch}));
    // The final stretch keeps the controls at the top of the space they are given.
    runs->addStretch(1);
    return runs;
}

QLayout* SPI::buildCounters() {
    // Entries 0 to 2 fill the first column (Packets, Bit errors, PER) and entries 3 to 5 the
    // second (Lost, Databits, BER); each pointer is set to the box built for it.
    const std::pair<QLineEdit**, std::pair<const char*, const char*>> counters[] = {
        {&Packets, {"Packets", "Packets:"}},
        {&Errors, {"Errors", "Bit errors:"}},
        {&PER, {"PER", "PER:"}},
        {&PacketLost, {"PacketLost", "Lost:"}},
        {&Databits, {"Databits", "Databits:"}},
        {&BER, {"BER", "BER:"}},
    };
    // Two columns of counters, each box right of its caption, the boxes of a column lined up: a
    // narrow window stands the second column under the first.
    QHBoxLayout* results = row({});
    for (int column = 0; column < 2; ++column) {
        auto* lines = console::narrow(new QVBoxLayout);
        lines->setContentsMargins(0, 0, 0, 0);
        for (int i = 3 * column; i < 3 * column + 3; ++i) {
            // A rate as 1.56E-02, a count up to millions.
            QLineEdit* box =
                console::digitsWide(readOnlyBox(QString::fromLatin1(counters[i].second.first)), 10);
            *counters[i].first = box;
            auto* caption = new QLabel(QString::fromLatin1(counters[i].second.second));
            caption->setBuddy(box);
            lines->addLayout(row({caption, nullptr, box}));
        }
        results->addLayout(lines);
    }
    return results;
}

QWidget* SPI::buildCommandRow() {
    CommandRow = named(new QWidget, "CommandRow");
    auto* layout = row({});
    // Run controls take the row's spare width; the counters keep theirs.
    layout->addLayout(buildRunControls(), 1);
    layout->addLayout(buildCounters());
    CommandRow->setLayout(layout);
    // Painted after setLayout, when CommandRow has become the limit box's parent, with the same
    // window colour ENLimit_Click gives an unticked limit.
    console::paint(LoopLimit, CommandRow->palette().color(QPalette::Window));
    return CommandRow;
}

// Connects each control to its handler. It needs every widget built and SettingsDataGrid given its
// model, as the selection model used below exists only after setModel.
void SPI::wire() {
    // While fillingLists_ is set, index changes made by filling the list run no handler; M_Name
    // and StatusRegCombo are guarded the same way.
    connect(ChipSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingLists_)
            ChipSelect_Change();
    });
    connect(static_cast<console::OpeningList*>(ChipSelect), &console::OpeningList::opening, this,
            &SPI::ChipSelect_DropDown);
    connect(TabStrip1, &QTabBar::currentChanged, this, &SPI::TabStrip1_Click);
    connect(PB_Voltage, &QPushButton::clicked, this, &SPI::PB_Voltage_Click);
    onLeaving(Voltage, [this] { PB_Voltage_Click(); });

    for (int i = 0; i < 2; ++i) {
        // Both filter sets call the same handlers with their own index.
        connect(ENRF[i], &QCheckBox::toggled, this, [this, i] { ENRF_Click(i); });
        connect(ENTest[i], &QCheckBox::toggled, this, [this, i] { ENTest_Click(i); });
        connect(ENDigital[i], &QCheckBox::toggled, this, [this, i] { ENDigital_Click(i); });
        connect(ENMisc[i], &QCheckBox::toggled, this, [this, i] { ENMisc_Click(i); });
        onSelected(ByAddress[i], [this, i] { ByAddress_Click(i); });
        onSelected(ByName[i], [this, i] { ByName_Click(i); });
        connect(ViewAll[i], &QPushButton::clicked, this, [this, i] { ViewAll_Click(i); });
    }
    connect(SettingsDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { SettingsDataGrid_RowColChange(); });
    connect(
        settings_, &console::WorkTableModel::hexEdited, this, [this](int row, const QString& text) {
            // The edited row becomes current in the Hex column before the update is handled, so
            // the row the handler finds current is the edited one.
            SettingsDataGrid->setCurrentIndex(settings_->index(row, console::WorkTableModel::Hex));
            SettingsDataGrid_AfterColUpdate(console::WorkTableModel::Hex, text);
        });
    connect(HexValue, &QLineEdit::textChanged, this, &SPI::HexValue_Change);
    // Key presses in HexValue, and in each M_Hexvalue below, reach eventFilter.
    HexValue->installEventFilter(this);
    for (int i = 0; i < 8; ++i)
        connect(bit[i], &BitBox::clicked, this, [this, i] { bit_Click(i); });
    connect(Read, &QPushButton::clicked, this, &SPI::Read_Click);
    connect(Send, &QPushButton::clicked, this, &SPI::Send_Click);
    connect(RefreshTable, &QPushButton::clicked, this, &SPI::RefreshTable_Click);
    connect(UpdateChip, &QPushButton::clicked, this, &SPI::UpdateChip_Click);
    connect(Defaults, &QPushButton::clicked, this, &SPI::Defaults_Click);
    // Command3 stays unconnected.
    connect(Command1, &QPushButton::clicked, this, &SPI::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &SPI::Command2_Click);

    for (int r = 0; r < 6; ++r) {
        onLeaving(M_Address[r], [this, r] { M_Address_LostFocus(r); });
        connect(M_Name[r], &QComboBox::currentIndexChanged, this, [this, r] {
            if (!fillingLists_)
                M_Name_Click(r);
        });
        connect(M_Hexvalue[r], &QLineEdit::textChanged, this, [this, r] { M_Hexvalue_Change(r); });
        M_Hexvalue[r]->installEventFilter(this);
        connect(M_Read[r], &QPushButton::clicked, this, [this, r] { M_Read_Click(r); });
        connect(M_Send[r], &QPushButton::clicked, this, [this, r] { M_Send_Click(r); });
        for (int b = 0; b < 4; ++b)
            connect(M_Batch[b][r], &QPushButton::clicked, this,
                    [this, b, r] { M_Batch_Click(b, r); });
    }
    for (int n = 0; n < 48; ++n)
        connect(M_bit[n], &BitBox::clicked, this, [this, n] { M_bit_Click(n); });
    connect(StatusRegCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingLists_)
            StatusRegCombo_Click();
    });
    connect(StatusRead, &QPushButton::clicked, this, &SPI::StatusRead_Click);

    for (int b = 0; b < 4; ++b) {
        connect(BatchRun[b], &QPushButton::clicked, this, [this, b] { BatchRun_Click(b); });
        // Typed text is stored with "\r\n" line ends: "A\nB" becomes "A\r\nB".
        connect(BatchCommands[b], &QPlainTextEdit::textChanged, this, [this, b] {
            // What the user typed; text set by the console is its own model already.
            if (!showingBatch_)
                batchText_[b] = BatchCommands[b]->toPlainText().replace(u'\n', "\r\n");
        });
    }
    connect(ENLimit, &QCheckBox::toggled, this, &SPI::ENLimit_Click);
    connect(Reset, &QPushButton::clicked, this, &SPI::Reset_Click);
    connect(LoadBach, &QPushButton::clicked, this, &SPI::LoadBach_Click);
    connect(SaveBatch, &QPushButton::clicked, this, &SPI::SaveBatch_Click);

    connect(WriteTXff, &QPushButton::clicked, this, &SPI::WriteTXff_Click);
    connect(ReadRXff, &QPushButton::clicked, this, &SPI::ReadRXff_Click);
    connect(ResetBER, &QPushButton::clicked, this, &SPI::ResetBER_Click);
    connect(OpenTXff, &QPushButton::clicked, this, &SPI::OpenTXff_Click);
    connect(OpenRXff, &QPushButton::clicked, this, &SPI::OpenRXff_Click);
    connect(SaveTXff, &QPushButton::clicked, this, &SPI::SaveTXff_Click);
    connect(SaveRXff, &QPushButton::clicked, this, &SPI::SaveRXff_Click);

    connect(SaveSettings, &QPushButton::clicked, this, &SPI::SaveSettings_Click);
    connect(Command4, &QPushButton::clicked, this, &SPI::Command4_Click);
    connect(LoadSettings, &QPushButton::clicked, this, &SPI::LoadSettings_Click);
    connect(SaveGUI, &QPushButton::clicked, this, &SPI::SaveGUI_Click);
    connect(LoadGUI, &QPushButton::clicked, this, &SPI::LoadGUI_Click);
}

// Key presses in the value boxes call their key handlers before the box sees the key. Presses and
// double clicks on a batch pane's viewport select that batch. The base filter's answer is
// returned, so each event still reaches its widget.
bool SPI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (watched == HexValue)
            HexValue_KeyPress();
        for (int r = 0; r < 6; ++r) {
            if (watched == M_Hexvalue[r])
                M_Hexvalue_KeyPress(r);
        }
    }
    for (int b = 0; b < 4; ++b) {
        if (watched != BatchCommands[b]->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress)
            BatchCommands_Click(b);
        else if (event->type() == QEvent::MouseButtonDblClick)
            BatchCommands_DblClick(b);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace krv
