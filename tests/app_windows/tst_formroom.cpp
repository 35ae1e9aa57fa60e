#include "app/ismmain.h"
#include "app/wholetitle.h"
#include "common/scrollbody.h"
#include "forms.h"
#include "openwindow.h"
#include "readable.h"
#include "settledsize.h"
#include "testsupport.h"
#include "tools/eeprom/cmdsequence.h"
#include "waitlimit.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <utility>

using namespace krv;

namespace {

// A window the program does not have, built as any new one is: rows of settings and its command
// row named to its body. Registered by this test alone, it is walked with the program's own.
class NewWindow : public QWidget {
public:
    explicit NewWindow(ISMmain&) {
        auto* layout = new QVBoxLayout(this);
        for (int i = 0; i < 40; ++i)
            layout->addWidget(
                new QLabel(QStringLiteral("Setting %1 of a window added later").arg(i)));
        auto* commands = new QHBoxLayout;
        commands->addStretch();
        commands->addWidget(new QPushButton(QStringLiteral("Apply")));
        commands->addWidget(new QPushButton(QStringLiteral("Close")));
        layout->addLayout(commands);
        wrapInScrollBody(this, {.command = {commands}});
    }
};

const auto newWindow = QStringLiteral("TestOnlyNewWindow");

// The shown controls that every shown scroll body of the window keeps in sight below it (a
// button shown in one mode only, a page of another tab, is looked at where it is shown).
QList<QWidget*> commandRows(QWidget* window) {
    QList<QWidget*> controls;
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (!body->isVisibleTo(window))
            continue;
        for (QWidget* control : body->commandRow()) {
            if (control->isVisibleTo(window))
                controls.append(control);
        }
    }
    return controls;
}

// What the window keeps in sight around its bodies: each body's command row, and every control
// that stands beside the bodies rather than in one (the rows that head a window).
QList<QWidget*> keptRows(QWidget* window) {
    QList<QWidget*> controls = commandRows(window);
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<ScrollBody*>(child) && child->isVisibleTo(window) &&
            !controls.contains(child))
            controls.append(child);
    }
    return controls;
}

// The lowest edge of the shown controls in a layout item, in the window; 0 when it shows none.
int bottomOf(QLayoutItem* item, const QWidget* window) {
    if (QWidget* control = item->widget())
        return control->isVisibleTo(window)
                   ? control->mapTo(window, QPoint(0, control->height())).y()
                   : 0;
    int bottom = 0;
    for (int i = 0; item->layout() && i < item->layout()->count(); ++i)
        bottom = std::max(bottom, bottomOf(item->layout()->itemAt(i), window));
    return bottom;
}

// The empty space below the row the window keeps in sight at its foot, less the margin it keeps
// there; 0 for a window whose body reaches its foot.
int spaceBelowCommandRow(const QWidget* window) {
    const QLayout* layout = window->layout();
    QLayoutItem* last =
        layout && layout->count() > 0 ? layout->itemAt(layout->count() - 1) : nullptr;
    if (!last || !last->layout())
        return 0;
    const int bottom = bottomOf(last, window);
    if (bottom == 0)
        return 0;
    const int margin =
        layout->contentsMargins().bottom() + last->layout()->contentsMargins().bottom();
    // Controls of unlike heights side by side stand centred in their row: a few pixels below the
    // lowest are the row's, not empty space.
    const int slack =
        window->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, window);
    return std::max(0, window->height() - bottom - margin - std::max(slack, 0));
}

// What the window's frame shows needlessly: a scroll bar where its room had space to spare in
// that direction, or less of its content than its room has space for.
QStringList needlessFaults(QWidget* window, const QString& name) {
    QStringList faults;
    const QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !frame->mdiArea())
        return faults;
    QSize room = frame->mdiArea()->viewport()->size();
    // A tool opened shorter to keep clear of the command row of the panel beside it has that
    // height for its room.
    if (const auto* placed = dynamic_cast<const PlacedFrame*>(frame);
        placed && placed->placement.heightLimit > 0)
        room.setHeight(placed->placement.heightLimit);
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (!body->isVisibleTo(window))
            continue;
        const QString where = name + u'.' + body->widget()->objectName();
        if (body->verticalScrollBar()->isVisibleTo(window) && frame->height() < room.height())
            faults.append(QStringLiteral("%1 scrolls down in a frame %2 high, its room %3")
                              .arg(where)
                              .arg(frame->height())
                              .arg(room.height()));
        if (body->horizontalScrollBar()->isVisibleTo(window) && frame->width() < room.width())
            faults.append(QStringLiteral("%1 scrolls across in a frame %2 wide, its room %3")
                              .arg(where)
                              .arg(frame->width())
                              .arg(room.width()));
        // Scrolling down, the window takes its scroll bar's width from the room: the bar never
        // takes it from the content.
        const int narrower = body->widget()->sizeHint().width() - body->viewport()->width();
        if (body->verticalScrollBar()->isVisibleTo(window) && narrower > 0 &&
            frame->width() < room.width())
            faults.append(
                QStringLiteral("%1 scrolls down %2 px narrower than its content in a frame %3 "
                               "wide, its room %4")
                    .arg(where)
                    .arg(narrower)
                    .arg(frame->width())
                    .arg(room.width()));
    }
    // Below the command row nothing but the window's own margin: a control that keeps its place
    // while hidden there, or a row given more height than it asks for, shows as empty space
    // under the buttons.
    if (const int below = spaceBelowCommandRow(window); below > 0)
        faults.append(QStringLiteral("%1 shows %2 px of empty space below its command row")
                          .arg(name)
                          .arg(below));
    // A window as wide as its title needs, as far as the room has the width.
    const TitleRoom title = titleRoom(frame);
    const bool titled =
        !frame->windowTitle().isEmpty() && !frame->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (titled && title.given < title.needed && frame->width() < room.width())
        faults.append(QStringLiteral("%1 gives its title %2 px of the %3 px it needs")
                          .arg(name)
                          .arg(title.given)
                          .arg(title.needed));
    const QSize least = sizeInRoom(frame, frame->sizeHint(), room);
    if (frame->width() < least.width() || frame->height() < least.height())
        faults.append(QStringLiteral("%1 opened %2x%3, smaller than its content's %4x%5")
                          .arg(name)
                          .arg(frame->width())
                          .arg(frame->height())
                          .arg(least.width())
                          .arg(least.height()));
    // Larger than its content only where a list, a text or a table in it shows more for it.
    const Qt::Orientations grows = growsIn(window);
    const int widest = titled ? std::max(least.width(), frame->width() - title.given + title.needed)
                              : least.width();
    if (!(grows & Qt::Horizontal) && frame->width() > widest)
        faults.append(QStringLiteral("%1 stands %2 px wider than its content, which shows no more "
                                     "for it")
                          .arg(name)
                          .arg(frame->width() - widest));
    if (!(grows & Qt::Vertical) && frame->height() > least.height())
        faults.append(QStringLiteral("%1 stands %2 px taller than its content, which shows no more "
                                     "for it")
                          .arg(name)
                          .arg(frame->height() - least.height()));
    return faults;
}

// No larger than its room, its head and command rows in sight, and nothing needless, once the
// layouts' requests, each bringing the next, have all reached the frame.
void checkFormInRoom(QWidget* window, const QString& name) {
    test::drainEvents();
    test::checkFitsItsRoom(window, keptRows(window), name);
    if (QTest::currentTestFailed())
        return;
    const QStringList faults = needlessFaults(window, name) + test::bodyFaults(window, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
}

} // namespace

// Every window the program registers, opened as the user opens it on this desktop: its content
// in a scroll body, no larger than its room, the command row it names in sight, its content cut
// nowhere without a scroll bar to reach it, and no scroll bar nor smaller size than its content
// where its room has space.
class FormRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyWindowFitsItsRoom_data();
    void everyWindowFitsItsRoom();
    void everyWindowFitsAHalfWidthMainWindow_data();
    void everyWindowFitsAHalfWidthMainWindow();
    void everyWindowFitsAQuarterMainWindow_data();
    void everyWindowFitsAQuarterMainWindow();
};

void FormRoomTest::initTestCase() {
    registerAllForms();
    ISMmain::registerForm(newWindow, [](ISMmain& main) { return new NewWindow(main); });
}

namespace {

// Every window the program registers, and the B-variant panel layouts.
void everyForm() {
    QTest::addColumn<QString>("form");
    QStringList forms = ISMmain::formNames();
    forms << QStringLiteral("HT531B") << QStringLiteral("HC913B");
    for (const QString& name : std::as_const(forms))
        QTest::newRow(qPrintable(name)) << name;
}

// Opens the window in the main window as it stands and walks it: the window, then each state
// and page the user can turn it to. A failure names the window, then `where`.
void walk(ISMmain& main, const QString& form, const QString& where = {}) {
    QWidget* window = test::open(main, form);
    QVERIFY(window && window->isVisible());
    // Every window's content stands in the one scroll body, which is what keeps it in its room.
    QVERIFY2(!window->findChildren<ScrollBody*>().isEmpty(),
             qPrintable(form + QStringLiteral(" has no scroll body")));
    checkFormInRoom(window, form + where);
    // The command editor opened to insert a command shows the debouncing time and two more
    // options where the save row stood.
    if (auto* commands = qobject_cast<Frm_CmdSequence*>(window);
        commands && !QTest::currentTestFailed()) {
        commands->ShowInsertCommandWindow();
        checkFormInRoom(window, form + where + QStringLiteral(", inserting"));
    }
    // Each page of a window with tabs, as the user turns to it.
    auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    for (int i = 1; tabs && i < tabs->count() && !QTest::currentTestFailed(); ++i) {
        tabs->setCurrentIndex(i);
        checkFormInRoom(window, form + where + QStringLiteral(", tab %1").arg(i + 1));
    }
}

} // namespace

void FormRoomTest::everyWindowFitsItsRoom_data() {
    everyForm();
}

void FormRoomTest::everyWindowFitsItsRoom() {
    QFETCH(QString, form);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main, krv::test::waitLimitMs()));
    walk(main, form);
}

void FormRoomTest::everyWindowFitsAHalfWidthMainWindow_data() {
    everyForm();
}

namespace {

// Opens the form in a main window restored to the screen's width and height divided by these,
// from its top left corner, as a tiling desktop or a user sets it.
void walkInPart(const QString& form, int widthParts, int heightParts) {
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main, krv::test::waitLimitMs()));
    const QRect screen = main.screen()->availableGeometry();
    QVERIFY(test::normalSettled(main));
    main.setGeometry(
        QRect(screen.topLeft(), QSize(screen.width() / widthParts, screen.height() / heightParts)));
    // Its least size may hold it larger.
    const auto got = test::settledSize(main);
    QVERIFY(got);
    walk(main, form,
         QStringLiteral(" in a main window of %1").arg(test::frameText(QRect(QPoint(0, 0), *got))));
}

} // namespace

// A tiling desktop, or a user, gives the main window half the screen's width.
void FormRoomTest::everyWindowFitsAHalfWidthMainWindow() {
    QFETCH(QString, form);
    walkInPart(form, 2, 1);
}

void FormRoomTest::everyWindowFitsAQuarterMainWindow_data() {
    everyForm();
}

// Tiled to a corner: half the screen's width and half its height.
void FormRoomTest::everyWindowFitsAQuarterMainWindow() {
    QFETCH(QString, form);
    walkInPart(form, 2, 2);
}

QTEST_MAIN(FormRoomTest)
#include "tst_formroom.moc"
