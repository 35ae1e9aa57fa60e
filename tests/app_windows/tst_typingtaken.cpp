// What the user typed into a number box of a chip panel and did not leave is taken, as leaving
// the box takes it, before anything reads the panel: the header generator, a shortcut, a menu
// item, the configuration saved and the RF link tools reached through the menu bar. None of them
// moves the focus out of the box, yet each finds what it finds when the box was left first: the
// same boxes, words and levels, the same lines to the board and the same messages. (A closing
// takes none: tst_closingtyping.)

#include "app/ismmain.h"
#include "common/leavewatch.h"
#include "common/typedbox.h"
#include "forms.h"
#include "openwindow.h"
#include "testsupport.h"
#include "textpaths.h"
#include "tools/header/frm_genheader.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace krv;

namespace typingtaken {

enum class Reader { Header, Shortcut, Menu, Save, RfLink };

// What a reader came to.
struct Outcome {
    QStringList panel; // the panel's boxes and levels as they show
    QString read;      // what the reader made of the panel: a header, a saved file
    QStringList lines; // what the board received
    QStringList messages;
    bool typed = false; // the box held the text as typed, not yet taken, before it was left or read
    bool operator==(const Outcome&) const = default;
};

QString described(const Outcome& outcome) {
    return QStringLiteral("read [%1] sent [%2] messages [%3] panel [%4]")
        .arg(outcome.read.left(4000), outcome.lines.join(u' '),
             outcome.messages.join(QStringLiteral(" | ")), outcome.panel.join(u' '));
}

// Every box's text and every level's place.
QStringList panelValues(const QWidget* panel) {
    QStringList values;
    for (const QLineEdit* box : panel->findChildren<QLineEdit*>())
        values.append(box->objectName() + u'=' + box->text());
    for (const QAbstractSlider* level : panel->findChildren<QAbstractSlider*>())
        if (!level->objectName().isEmpty() && !level->objectName().startsWith(u"qt_"))
            values.append(level->objectName() + u'=' + QString::number(level->value()));
    return values;
}

// The RF link tool the menu bar offers beside a panel layout: its form name and menu item; an
// empty name where the layout has none.
std::pair<QString, QAction * ISMmain::*> rfLinkTool(const QString& layout) {
    if (layout == u"YambleV3" || layout == u"HC913B" || layout == u"FRM_Zenth")
        return {QStringLiteral("Frm_YambleRfLinkTest"), &ISMmain::mnuToolsYambleRFlink};
    if (layout == u"DruskV1" || layout == u"Ovalt")
        return {QStringLiteral("DruskV1rflink_LB2"), &ISMmain::mnuToolsRFlink};
    if (layout == u"MivraV2" || layout == u"HT531B" || layout == u"PelkoV1")
        return {QStringLiteral("frm_Link"), &ISMmain::mnutoolsRFSetup_TX};
    return {};
}

// A text out of every box's range, and one that is no number, that fit the box.
QStringList textsFor(const QLineEdit* box) {
    if (box->maxLength() < 5)
        return {QStringLiteral("9"), QStringLiteral("x")};
    return {QStringLiteral("99999"), QStringLiteral("4.3.4")};
}

class Bench {
public:
    Bench(test::Rig& rig, QString layout, Reader reader)
        : rig_(rig), layout_(std::move(layout)), reader_(reader) {}

    bool open() {
        panel_ = test::open(rig_.main(), layout_);
        if (!panel_)
            return false;
        test::openClosedBoxes(panel_);
        if (reader_ == Reader::Header || reader_ == Reader::Shortcut) {
            rig_.main().mnuGenCHeader->trigger();
            header_ = rig_.main().loadedForm<Frm_GenHeader>(QStringLiteral("Frm_GenHeader"));
        }
        test::drainEvents();
        return header_ || (reader_ != Reader::Header && reader_ != Reader::Shortcut);
    }

    // The panel's number boxes that work on leaving and take typing.
    QStringList boxes() const {
        QStringList names;
        for (const QLineEdit* box : panel_->findChildren<QLineEdit*>())
            if (isNumberBox(box) && leaveSteps(box) > 0 && !box->isReadOnly() && box->isEnabled())
                names.append(box->objectName());
        return names;
    }

    QLineEdit* box(const QString& name) const { return panel_->findChild<QLineEdit*>(name); }

    // The text typed over the box's value in force; left first, or read at once.
    Outcome run(const QString& name, const QString& typed, bool leftFirst) {
        QLineEdit* input = box(name);
        const QString held = input->text();
        rig_.board().clearReceived();
        rig_.dialogs().messages.clear();
        input->selectAll();
        test::replaceSelection(input, typed, test::TextPath::KeyByKey);
        Outcome outcome;
        outcome.typed = holdsTyping(input) && input->text() == typed;
        if (leftFirst)
            leave(input);
        test::drainEvents();
        outcome.read = read(input);
        test::drainEvents();
        outcome.lines = rig_.board().receivedLines();
        outcome.messages = rig_.messageTexts();
        if (panel_)
            outcome.panel = panelValues(panel_);
        restore(name, held);
        return outcome;
    }

private:
    static void leave(QLineEdit* input) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(input, &out);
    }

    QString read(QLineEdit* input) {
        ISMmain& main = rig_.main();
        switch (reader_) {
        case Reader::Header:
            header_->PB_Generate->click();
            return header_->headerText();
        case Reader::Shortcut: {
            QSignalSpy generated(header_->PB_Generate, &QPushButton::clicked);
            QTest::keyClick(input, Qt::Key_G, Qt::AltModifier);
            if (generated.isEmpty() && !generated.wait(test::waitLimitMs()))
                return QStringLiteral("no header generated");
            return header_->headerText();
        }
        case Reader::Menu:
            return openToolsMenu() ? QString() : QStringLiteral("the Tools menu did not open");
        case Reader::Save: {
            const QString path =
                rig_.folder() + QStringLiteral("/saved%1").arg(++saved_, 3, 10, QLatin1Char('0'));
            rig_.dialogs().files = {path};
            panel_->findChild<QAbstractButton*>(QStringLiteral("ConfSave"))->click();
            const QStringList files =
                QDir(rig_.folder()).entryList({QFileInfo(path).fileName() + u'*'}, QDir::Files);
            QFile file(rig_.folder() + u'/' + files.value(0));
            if (files.size() != 1 || !file.open(QIODevice::ReadOnly))
                return QStringLiteral("nothing saved");
            return QString::fromLatin1(file.readAll());
        }
        case Reader::RfLink: {
            const auto [tool, itemOf] = rfLinkTool(layout_);
            QAction* item = main.*itemOf;
            if (!item->isEnabled() || !openToolsMenu())
                return QStringLiteral("the tool's menu item is out of reach");
            item->trigger();
            test::drainEvents();
            const bool opened = main.loadedForm(tool) != nullptr;
            return opened ? QString() : QStringLiteral("the tool did not open");
        }
        }
        return {};
    }

    // The menu bar's Tools menu opened by the mouse and closed again.
    bool openToolsMenu() {
        ISMmain& main = rig_.main();
        QMenuBar* bar = main.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(main.mnutools->menuAction()).center());
        const bool shown = main.mnutools->isVisible();
        main.mnutools->hide();
        test::drainEvents();
        return shown;
    }

    // The panel back to the box's value in force, as it was before the text was typed.
    void restore(const QString& name, const QString& held) {
        if (reader_ == Reader::RfLink) {
            rig_.main().unloadForm(rfLinkTool(layout_).first);
        }
        test::drainEvents();
        if (QLineEdit* input = panel_ ? box(name) : nullptr; input && input->text() != held) {
            input->selectAll();
            test::replaceSelection(input, held, test::TextPath::KeyByKey);
            leave(input);
        }
        test::drainEvents();
    }

    test::Rig& rig_;
    QString layout_;
    Reader reader_;
    QPointer<QWidget> panel_;
    Frm_GenHeader* header_ = nullptr;
    int saved_ = 0;
};

} // namespace typingtaken

namespace typingtaken {

void layoutRows(Reader reader) {
    QTest::addColumn<QString>("layout");
    for (const QString& layout : test::panelLayouts())
        if (reader != Reader::RfLink || !rfLinkTool(layout).first.isEmpty())
            QTest::newRow(qPrintable(layout)) << layout;
}

// Each number box of the panel that works on leaving, with each of its texts typed and read by
// `reader`: left first, and read at once.
void checkEveryBox(Reader reader) {
    QFETCH(QString, layout);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    rig.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.main(), test::waitLimitMs()));
    Bench bench(rig, layout, reader);
    QVERIFY(bench.open());
    const QStringList boxes = bench.boxes();
    qInfo().noquote() << layout << "boxes:" << boxes.join(u' ');
    QVERIFY(!boxes.isEmpty());
    for (const QString& name : boxes) {
        for (const QString& typed : textsFor(bench.box(name))) {
            const QString where = layout + u'.' + name + QStringLiteral(", typed \"") + typed +
                                  QStringLiteral("\": ");
            const Outcome left = bench.run(name, typed, true);
            const Outcome read = bench.run(name, typed, false);
            QVERIFY2(left.typed && read.typed, qPrintable(where + QStringLiteral("not typed")));
            const QString said =
                where + described(read) + QStringLiteral(", left first ") + described(left);
            QVERIFY2(read == left, qPrintable(said));
        }
    }
}

} // namespace typingtaken

class TypingTakenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAllForms(); }

    // The header generator's Generate Header, pressed in its own window.
    void headerGenerator_data() { typingtaken::layoutRows(typingtaken::Reader::Header); }
    void headerGenerator() { typingtaken::checkEveryBox(typingtaken::Reader::Header); }

    // Generate Header's shortcut, Alt+G, pressed in the box.
    void shortcut_data() { typingtaken::layoutRows(typingtaken::Reader::Shortcut); }
    void shortcut() { typingtaken::checkEveryBox(typingtaken::Reader::Shortcut); }

    // The menu bar's Tools menu opened with the mouse and closed.
    void menuOpening_data() { typingtaken::layoutRows(typingtaken::Reader::Menu); }
    void menuOpening() { typingtaken::checkEveryBox(typingtaken::Reader::Menu); }

    // The panel's configuration saved.
    void save_data() { typingtaken::layoutRows(typingtaken::Reader::Save); }
    void save() { typingtaken::checkEveryBox(typingtaken::Reader::Save); }

    // The panel's RF link tool opened from the menu bar.
    void rfLinkTool_data() { typingtaken::layoutRows(typingtaken::Reader::RfLink); }
    void rfLinkTool() { typingtaken::checkEveryBox(typingtaken::Reader::RfLink); }
};

QTEST_MAIN(TypingTakenTest)
#include "tst_typingtaken.moc"
