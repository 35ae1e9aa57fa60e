// The four command batches, their loop control and batch files.

#include "app/ismmain.h"
#include "app/piecedpane.h"
#include "batchtext.h"
#include "common/dialogs.h"
#include "common/latin1.h"
#include "common/numbers.h"
#include "common/typedbox.h"
#include "consolefiles.h"
#include "consolewidgets.h"
#include "registerbits.h"
#include "spi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace krv {

using namespace console;

// Runs one batch pass after another and counts each finished pass into LoopCount. The QPointer
// lets each step after a nested event loop (a send, the pause, the limit check) notice that the
// window was destroyed and return without touching its widgets. Nothing happens when typedBoxes
// refuses LoopCount, or LoopLimit while Limit is ticked.
void SPI::BatchRun_Click(int batch) {
    QPointer<SPI> self(this);
    if (!typedBoxes({LoopCount, ENLimit->isChecked() ? LoopLimit : nullptr}))
        return;
    // Counting goes on from what LoopCount holds, so runs add up until Reset: "5" and two passes
    // leave "7".
    double passes = leadingNumber(LoopCount->text());
    // Busy state and the blue name last for the whole run and are undone after the loop.
    LoadboardBusy();
    paint(BatchName[batch], colours::Blue);
    const QString& text = batchText_[batch];
    // A batch ending without a line end gets "\r\n", so a register write appended later starts on
    // a line of its own instead of joining the last one.
    if (!text.isEmpty() && !text.endsWith(u'\r') && !text.endsWith(u'\n'))
        appendToBatch(batch, QStringLiteral("\r\n"));
    bool more = true;
    while (more) {
        const BatchPass pass = runBatchPass(batch, self);
        if (pass == BatchPass::WindowGone)
            return;
        // A refused pass is not counted; a pass that found the port closed is counted and then
        // ends the run.
        if (pass == BatchPass::Refused)
            break;
        passes += 1;
        LoopCount->setText(plainNumberText(passes));
        if (pass == BatchPass::PortClosed)
            break;
        // The user must be able to clear "Loop" even when a pass sends nothing.
        QEventLoop pause;
        // Twenty milliseconds when the pass sent nothing, otherwise none; either way pending
        // events run, which can untick Loop or close the window.
        QTimer::singleShot(pass == BatchPass::Idle ? 20 : 0, &pause, &QEventLoop::quit);
        pause.exec();
        if (gone(self))
            return;
        // A limit that cannot be read any more is refused by name and ends the loop.
        if (EnLoop[batch]->isChecked() && ENLimit->isChecked()) {
            const std::optional<QString> limit = typedBoxText(LoopLimit);
            if (gone(self))
                return;
            more = limit && passes < leadingNumber(*limit);
        } else {
            // Without Limit the Loop box alone decides, so an unticked Loop makes exactly one
            // pass.
            more = EnLoop[batch]->isChecked();
        }
    }
    paint(BatchName[batch], colours::LightGray);
    LoadboardReady();
}

// The check over all lines runs to the end before the first line is sent, so a refusal leaves the
// board untouched; lines starting with "/" are passed over in both loops. The result is Idle when
// no line ran a directive or a transfer, Sent otherwise, or the reason the pass stopped.
SPI::BatchPass SPI::runBatchPass(int batch, const QPointer<SPI>& self) {
    const QStringList lines = batchLines(batchText_[batch]);
    // The board's line carries single-byte text: a line that would reach it with "?" in place
    // of a character stops the pass before anything is sent.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'/') || lines[i].startsWith(u'#'))
            continue;
        const QString holder =
            QStringLiteral("Line %1 of %2").arg(i + 1).arg(BatchName[batch]->text());
        if (const std::optional<Error> refusal = latin1Refusal(lines[i], holder, TextFor::Board)) {
            Dialogs::messageFor(this, errorMessage(*refusal, QStringLiteral("Please try again!")),
                                QStringLiteral("Batch"), Dialogs::Icon::Exclamation);
            return BatchPass::Refused;
        }
    }
    BatchPass outcome = BatchPass::Idle;
    for (const QString& line : lines) {
        // "/" lines and plain lines map to None, "#" lines to the directive directiveOf finds; a
        // directive runs the same handler as its button.
        switch (line.startsWith(u'/')   ? Directive::None
                : line.startsWith(u'#') ? directiveOf(line)
                                        : Directive::None) {
        case Directive::FifoRead:
            ReadRXff_Click();
            break;
        case Directive::FifoWrite:
            WriteTXff_Click();
            break;
        case Directive::Refresh:
            RefreshTable_Click();
            break;
        case Directive::StatusRead:
            StatusRead_Click();
            break;
        case Directive::None:
            // A "/" line, or a "#" line that names no directive, continues before outcome is set,
            // so a batch of such lines alone leaves the pass Idle.
            if (line.startsWith(u'/') || line.startsWith(u'#'))
                continue;
            // An empty result from transfer ends the pass as WindowGone.
            if (!transfer(line))
                return BatchPass::WindowGone;
            break;
        }
        if (gone(self))
            return BatchPass::WindowGone;
        outcome = BatchPass::Sent;
        // Each line that ran is followed by a port check, so a closed port stops the rest of the
        // batch.
        if (!main_.boardPortOpen())
            return BatchPass::PortClosed;
    }
    return outcome;
}

// Clicking a batch pane selects its Batch radio button, which decides the batch Save and Load act
// on.
void SPI::BatchCommands_Click(int batch) {
    BatchSel[batch]->setChecked(true);
}

void SPI::BatchCommands_DblClick(int batch) {
    BatchCommands_Click(batch);
    // The form is shown only if main_ finds one by that name.
    if (QWidget* palette = main_.form(QStringLiteral("SPIsub2")))
        main_.showForm(palette);
}

void SPI::ENLimit_Click() {
    LoopLimit->setEnabled(ENLimit->isChecked());
    // Ticked, the box takes the zero colour; unticked, its parent's window colour, so a disabled
    // limit blends into the row.
    paint(LoopLimit, ENLimit->isChecked()
                         ? colours::zero()
                         : LoopLimit->parentWidget()->palette().color(QPalette::Window));
}

void SPI::Reset_Click() {
    LoopCount->setText(QStringLiteral("0"));
}

void SPI::M_Batch_Click(int batch, int row) {
    // The row's address and value become one write line; a problem is reported and the batch stays
    // as it was.
    const RegisterWrite write = registerWrite(M_Address[row]->text(), M_Hexvalue[row]->text());
    if (!write.ok()) {
        reportWriteProblems({write.problem});
        return;
    }
    appendToBatch(batch, write.line + u'\n');
}

void SPI::setBatchText(int batch, const QString& text) {
    // batchText_ holds the batch as it is run and saved; the pane only mirrors it.
    batchText_[batch] = text;
    showBatch(batch);
}

void SPI::appendToBatch(int batch, const QString& text) {
    setBatchText(batch, batchText_[batch] + text);
}

void SPI::showBatch(int batch) {
    // The flag stops the textChanged handler from writing the displayed text back over batchText_.
    // Line ends are shown as "\n": "A\r\nB\rC" appears as three lines.
    showingBatch_ = true;
    QString shown = batchText_[batch];
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    batchPanes_[batch]->show(shown);
    BatchCommands[batch]->moveCursor(QTextCursor::End);
    showingBatch_ = false;
}

int SPI::selectedBatch() const {
    // The first ticked radio button wins; batch 0 when none is ticked.
    for (int b = 0; b < 4; ++b) {
        if (BatchSel[b]->isChecked())
            return b;
    }
    return 0;
}

void SPI::SaveBatch_Click() {
    const int batch = selectedBatch();
    runFileCommand(this, true, [&] {
        const QString path = askTextFile(this,
                                         QStringLiteral("Save ") + BatchName[batch]->text() +
                                             QStringLiteral(" Script File"),
                                         true);
        // An empty path writes nothing.
        if (!path.isEmpty())
            writeTextLines(path, batchFileLines(BatchName[batch]->text(), batchText_[batch]),
                           {QStringLiteral("\"#BATCHNAME \" and the batch name")});
    });
}

void SPI::LoadBach_Click() {
    const int batch = selectedBatch();
    runFileCommand(this, false, [&] {
        const QString path =
            askTextFile(this, QStringLiteral("Load Script File to Batch#%1").arg(batch + 1), false);
        if (path.isEmpty())
            return;
        const std::optional<LoadedBatch> loaded = readBatch(readTextFile(path));
        // A file readBatch cannot take leaves the batch as it was.
        if (!loaded)
            return;
        // The batch keeps its name when the file holds none.
        if (loaded->hasName)
            BatchName[batch]->setText(loaded->name);
        setBatchText(batch, loaded->text);
    });
}

} // namespace krv
