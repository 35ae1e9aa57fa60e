// A closing takes no typing: what the user typed into a box that works on leaving and did not
// leave goes with the window it was typed into, without a message. Closing a panel or a tool (its
// frame's close button, its system menu's Close) and the main window (File > Exit, its close, a
// termination signal) sends the board what the same closing sends with nothing typed: the unload
// steps' own lines ("Z3" for a panel) and nothing of the typing.

#include "app/ismmain.h"
#include "common/charfilter.h"
#include "common/leavewatch.h"
#include "common/modalrun.h"
#include "common/terminationsignals.h"
#include "forms.h"
#include "openwindow.h"
#include "testsupport.h"
#include "textpaths.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <csignal>
#include <memory>
#include <optional>

using namespace krv;

namespace closingtyping {

enum class Closing { Frame, SystemMenu, Exit, MainClose, Signal };

QString closingName(Closing closing) {
    switch (closing) {
    case Closing::Frame:
        return QStringLiteral("frame closed");
    case Closing::SystemMenu:
        return QStringLiteral("system menu's Close");
    case Closing::Exit:
        return QStringLiteral("File > Exit");
    case Closing::MainClose:
        return QStringLiteral("main window closed");
    case Closing::Signal:
        return QStringLiteral("SIGTERM");
    }
    return {};
}

bool closesTheProgram(Closing closing) {
    return closing == Closing::Exit || closing == Closing::MainClose || closing == Closing::Signal;
}

// The boxes of a window that work on leaving and take what the user types.
QList<QLineEdit*> leaveBoxes(const QWidget* window) {
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (leaveSteps(box) > 0 && !box->isReadOnly() && box->isEnabled())
            boxes.append(box);
    return boxes;
}

// Opens the boxes the window starts with closed, the test modes' data box among them (a tuning
// value set from outside opens it to typing).
void openBoxes(QWidget* window) {
    test::openClosedBoxes(window);
    if (auto* source = window->findChild<QComboBox*>(QStringLiteral("CB_GBData")))
        source->setCurrentIndex(1);
    test::drainEvents();
}

// The tools (no chip panel) that hold such a box, found once the forms are registered.
QStringList& toolsWithBoxes() {
    static QStringList tools;
    return tools;
}

// Those of them whose frame's system menu offers Close (Preferences closes by its own Exit).
QStringList& toolsClosedBySystemMenu() {
    static QStringList tools;
    return tools;
}

// The Close item of a frame's system menu.
QAction* systemClose(const QMdiSubWindow* frame) {
    for (QAction* item : frame->systemMenu()->actions())
        if (item->text() == QStringLiteral("&Close"))
            return item;
    return nullptr;
}

// What is typed into every box: a number out of every box's range, or a text that is none.
enum class Typed { Nothing, Number, NoNumber };

QString typedName(Typed typed) {
    switch (typed) {
    case Typed::Nothing:
        return QStringLiteral("nothing typed");
    case Typed::Number:
        return QStringLiteral("numbers typed");
    case Typed::NoNumber:
        return QStringLiteral("texts that are no number typed");
    }
    return {};
}

QString textFor(const QLineEdit* box, Typed typed) {
    // A box that takes a whole entry at once (the test modes' two hex digits) holds one
    // character typed.
    const bool narrow = box->maxLength() < 5 || filteredLength(box) > 0;
    if (typed == Typed::Number)
        return narrow ? QStringLiteral("9") : QStringLiteral("99999");
    return narrow ? QStringLiteral("x") : QStringLiteral("4.3.4");
}

// What a closing came to: the board's lines from the closing on, and the messages shown.
struct Outcome {
    QStringList lines;
    QStringList messages;
    int typedBoxes = 0;
};

class Bench {
public:
    Bench(test::Rig& rig, QString window, Closing closing)
        : rig_(rig), window_(std::move(window)), closing_(closing) {}

    // The windows the closing closes, opened; false when one does not open.
    bool open() {
        opened_.clear();
        ISMmain& main = rig_.main();
        QStringList names{window_};
        // The main window closes with its panel's tools and those of no panel open too.
        if (closesTheProgram(closing_))
            for (const QString& tool : std::as_const(toolsWithBoxes()))
                if (test::panelFor(tool) == window_ || test::panelFor(tool).isEmpty())
                    names.append(tool);
        for (const QString& name : std::as_const(names)) {
            QWidget* window = test::open(main, name);
            if (!window)
                return false;
            openBoxes(window);
            opened_.append(window);
        }
        // A panel layout's form ("HT531B" is MivraV2's).
        form_ = opened_.first()->objectName();
        test::drainEvents();
        return true;
    }

    Outcome close(Typed typed) {
        Outcome outcome;
        QList<QLineEdit*> boxes;
        for (const QWidget* window : std::as_const(opened_))
            if (window)
                boxes += leaveBoxes(window);
        // The user is in the last box, and types into every one without leaving it.
        if (!boxes.isEmpty())
            boxes.last()->setFocus();
        if (typed != Typed::Nothing) {
            for (QLineEdit* box : std::as_const(boxes)) {
                box->selectAll();
                test::replaceSelection(box, textFor(box, typed), test::TextPath::KeyByKey);
                outcome.typedBoxes += holdsTyping(box) ? 1 : 0;
            }
        }
        test::drainEvents();
        rig_.board().clearReceived();
        rig_.dialogs().messages.clear();
        closeWindow();
        test::drainEvents();
        // What a panel's or tool's closing sent has reached the board before the reply to this.
        if (!closesTheProgram(closing_))
            rig_.main().Send_To_LoadBoard("Q\r");
        outcome.lines = rig_.board().receivedLines();
        outcome.messages = rig_.messageTexts();
        return outcome;
    }

    // Whether the closing closed what it closes.
    bool closed() const {
        if (closing_ == Closing::Signal || closing_ == Closing::Exit ||
            closing_ == Closing::MainClose)
            return !rig_.main().isVisible() && !rig_.main().loadedForm(form_);
        return !rig_.main().loadedForm(form_);
    }

private:
    void closeWindow() {
        ISMmain& main = rig_.main();
        switch (closing_) {
        case Closing::Frame:
            if (QMdiSubWindow* frame = test::frameOf(main, form_))
                frame->close();
            break;
        case Closing::SystemMenu: {
            QMdiSubWindow* frame = test::frameOf(main, form_);
            if (!frame || !systemClose(frame))
                break;
            frame->showSystemMenu();
            choose(frame->systemMenu(), systemClose(frame));
            break;
        }
        case Closing::Exit: {
            QMenuBar* bar = main.menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(main.mnuFile->menuAction()).center());
            choose(main.mnuFile, main.mnuFileExit);
            break;
        }
        case Closing::MainClose:
            main.close();
            break;
        case Closing::Signal: {
            // Started as from a terminal, whatever this test's runner ignores.
            std::signal(SIGTERM, SIG_DFL);
            TerminationSignals termination({SIGTERM});
            bool ended = false;
            // As the program takes it: its dialogs end and its window closes.
            termination.watch(&main, [&](int) {
                endAllDialogs();
                main.close();
                ended = true;
            });
            std::raise(SIGTERM);
            test::waitUntil([&ended] { return ended; });
            break;
        }
        }
    }

    // The item chosen in the open menu with the mouse, as the user chooses it.
    static void choose(QMenu* menu, QAction* item) {
        if (!menu->isVisible())
            return;
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }

    test::Rig& rig_;
    QString window_;
    Closing closing_;
    QList<QPointer<QWidget>> opened_;
    QString form_;
};

// The closing with nothing typed, and with each kind of text typed into every box: each run
// on a rig of its own where the program ends, else on one rig, the window opened anew.
void closesWithoutTheTyping(const QString& window, Closing closing) {
    const bool ends = closesTheProgram(closing);
    std::unique_ptr<test::Rig> shared;
    std::optional<Outcome> untouched;
    int typedBoxes = 0;
    for (const Typed typed : {Typed::Nothing, Typed::Number, Typed::NoNumber}) {
        std::unique_ptr<test::Rig> own;
        if (ends || !shared) {
            (ends ? own : shared) = std::make_unique<test::Rig>();
            test::Rig& rig = ends ? *own : *shared;
            QVERIFY(test::showConnected(rig));
            rig.main().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&rig.main(), test::waitLimitMs()));
        }
        test::Rig& rig = ends ? *own : *shared;
        Bench bench(rig, window, closing);
        QVERIFY2(bench.open(), qPrintable(window + QStringLiteral(" did not open")));
        const Outcome outcome = bench.close(typed);
        const QString where =
            QStringList{window, closingName(closing), typedName(typed)}.join(QStringLiteral(", "));
        QVERIFY2(bench.closed(), qPrintable(where + QStringLiteral(": not closed")));
        QVERIFY2(outcome.messages.isEmpty(),
                 qPrintable(where + QStringLiteral(": ") +
                            outcome.messages.join(QStringLiteral(" | "))));
        if (!untouched) {
            untouched = outcome;
            continue;
        }
        typedBoxes += outcome.typedBoxes;
        QVERIFY2(
            outcome.lines == untouched->lines,
            qPrintable(where + QStringLiteral(": sent [%1], with nothing typed [%2]")
                                   .arg(outcome.lines.join(u' '), untouched->lines.join(u' '))));
    }
    QVERIFY2(typedBoxes > 0, qPrintable(window + QStringLiteral(": no box held the typing")));
}

void addRows(const QStringList& windows, const QList<Closing>& closings) {
    for (const QString& window : windows)
        for (const Closing closing : closings)
            QTest::addRow("%s, %s", qPrintable(window), qPrintable(closingName(closing)))
                << window << int(closing);
}

} // namespace closingtyping

class ClosingTypingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        registerAllForms();
        // Every tool that holds a box the user types into, as the program opens it.
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        const QStringList panels = test::panelLayouts();
        for (const QString& name : ISMmain::formNames()) {
            if (panels.contains(name))
                continue;
            if (QWidget* window = test::open(rig.main(), name); window) {
                closingtyping::openBoxes(window);
                if (!closingtyping::leaveBoxes(window).isEmpty()) {
                    closingtyping::toolsWithBoxes().append(name);
                    const QMdiSubWindow* frame = test::frameOf(rig.main(), name);
                    const QAction* close = frame ? closingtyping::systemClose(frame) : nullptr;
                    if (close && close->isEnabled())
                        closingtyping::toolsClosedBySystemMenu().append(name);
                }
            }
            for (const QString& loaded : ISMmain::formNames())
                rig.main().unloadForm(loaded);
            test::drainEvents();
        }
        qInfo().noquote() << "tools holding boxes:" << closingtyping::toolsWithBoxes().join(u' ');
        QVERIFY(!closingtyping::toolsWithBoxes().isEmpty());
    }

    // Every panel, closed by its frame and by its system menu.
    void closingAPanelTakesNoTyping_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("closing");
        closingtyping::addRows(test::panelLayouts(),
                               {closingtyping::Closing::Frame, closingtyping::Closing::SystemMenu});
    }
    void closingAPanelTakesNoTyping() {
        QFETCH(QString, window);
        QFETCH(int, closing);
        closingtyping::closesWithoutTheTyping(window, closingtyping::Closing(closing));
    }

    // Every tool holding a box, closed by its frame and, where it has one, by its system menu.
    void closingAToolTakesNoTyping_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("closing");
        closingtyping::addRows(closingtyping::toolsWithBoxes(), {closingtyping::Closing::Frame});
        closingtyping::addRows(closingtyping::toolsClosedBySystemMenu(),
                               {closingtyping::Closing::SystemMenu});
    }
    void closingAToolTakesNoTyping() {
        QFETCH(QString, window);
        QFETCH(int, closing);
        closingtyping::closesWithoutTheTyping(window, closingtyping::Closing(closing));
    }

    // The main window closed over each panel, its tools and those of no panel: by File > Exit,
    // and as its close button does.
    void closingTheProgramTakesNoTyping_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("closing");
        closingtyping::addRows(test::panelLayouts(),
                               {closingtyping::Closing::Exit, closingtyping::Closing::MainClose});
    }
    void closingTheProgramTakesNoTyping() {
        QFETCH(QString, window);
        QFETCH(int, closing);
        closingtyping::closesWithoutTheTyping(window, closingtyping::Closing(closing));
    }

    // The same by a termination signal; after one the program shows no dialog any more, so
    // these run last.
    void aSignalTakesNoTyping_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("closing");
        closingtyping::addRows(test::panelLayouts(), {closingtyping::Closing::Signal});
    }
    void aSignalTakesNoTyping() {
        QFETCH(QString, window);
        QFETCH(int, closing);
        closingtyping::closesWithoutTheTyping(window, closingtyping::Closing(closing));
    }
};

QTEST_MAIN(ClosingTypingTest)
#include "tst_closingtyping.moc"
