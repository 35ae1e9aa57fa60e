#include "readable.h"

#include "app/wholetitle.h"
#include "common/columnrow.h"
#include "common/scrollbody.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizePolicy>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace krv::test {

namespace {

// The font variants of the readability tests name another family in KRV_TEST_FONT or another
// size in points in KRV_TEST_POINT_SIZE: it becomes the application's font before any window is
// made, as a user's desktop font would. KRV_TEST_MONO_FONT, the family every fixed-width name
// stands for, is pinned by the test environment before Qt starts.
// The platform's font, before a font variant replaced it.
QFont& platformFont() {
    static QFont font;
    return font;
}

// A variant whose font is missing would quietly test another: it stops at once instead.
void requireInstalled(const char* variable) {
    const QString family = qEnvironmentVariable(variable);
    if (!family.isEmpty() && !QFontDatabase::hasFamily(family))
        qFatal("%s names %s, which is not installed (tools/deps.sh installs the test fonts)",
               variable, qPrintable(family));
}

void useTestFont() {
    platformFont() = QGuiApplication::font();
    requireInstalled("KRV_TEST_FONT");
    requireInstalled("KRV_TEST_MONO_FONT");
    const QString family = qEnvironmentVariable("KRV_TEST_FONT");
    const int points = qEnvironmentVariableIntValue("KRV_TEST_POINT_SIZE");
    if (family.isEmpty() && points <= 0)
        return;
    QFont font = QGuiApplication::font();
    if (!family.isEmpty())
        font.setFamilies({family});
    if (points > 0)
        font.setPointSize(points);
    QGuiApplication::setFont(font);
}

// Whether a font variant gives the windows another font than the platform's.
bool testFontSet() {
    return qEnvironmentVariableIsSet("KRV_TEST_FONT") ||
           qEnvironmentVariableIsSet("KRV_TEST_POINT_SIZE") ||
           qEnvironmentVariableIsSet("KRV_TEST_MONO_FONT");
}
Q_COREAPP_STARTUP_FUNCTION(useTestFont)

// The content of a scroll area stands larger than its viewport by design; what it holds is
// checked against the content itself.
bool scrolledContent(const QWidget* w) {
    const QWidget* viewport = w->parentWidget();
    const auto* area =
        viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport;
}

bool isRich(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The text a control shows, when it is one whose text must not be cut.
QString shownText(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->wordWrap() ? QString() : label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().remove(u'&');
    return {};
}

// The width the text takes on screen.
int textWidth(QWidget* w, const QString& text) {
    const auto* label = qobject_cast<QLabel*>(w);
    if (label && isRich(label)) {
        QTextDocument document;
        document.setDefaultFont(w->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        return int(std::ceil(document.idealWidth()));
    }
    return w->fontMetrics().horizontalAdvance(text);
}

// A tab bar shows every tab whole, its caption included, with no scroll arrows to reach one.
void tabBarFaults(const QTabBar* bar, const QString& where, QStringList& faults) {
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (arrow->isVisibleTo(bar)) {
            faults.append(where + QStringLiteral(" needs scroll arrows"));
            break;
        }
    }
    const bool horizontal =
        bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
        bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    const int length = horizontal ? bar->width() : bar->height();
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        const QString text = bar->tabText(i).remove(u'&');
        const int start = horizontal ? tab.left() : tab.top();
        const int room = horizontal ? tab.width() : tab.height();
        if (start < 0 || start + room > length)
            faults.append(where + QStringLiteral(" tab \"%1\" is out of the bar").arg(text));
        const int needed = bar->fontMetrics().horizontalAdvance(text);
        if (room < needed)
            faults.append(where + QStringLiteral(" tab \"%3\" is cut: %1 px for %2 px")
                                      .arg(room)
                                      .arg(needed)
                                      .arg(text));
    }
}

// Every visible section of a table's or list's header has room for its whole caption.
void headerFaults(QWidget* window, const QString& name, QStringList& faults) {
    for (const QHeaderView* header : window->findChildren<QHeaderView*>()) {
        if (!header->isVisibleTo(window) || !header->model())
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool horizontal = header->orientation() == Qt::Horizontal;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                continue;
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
            const int room = horizontal ? header->sectionSize(i) : header->width();
            if (room < needed)
                faults.append(QStringLiteral("%1.%2 heading \"%3\" is cut: %4 px for %5 px")
                                  .arg(name, header->parentWidget()->objectName(), text)
                                  .arg(room)
                                  .arg(needed));
        }
    }
}

// Along one direction: inside the area, or, when longer than the area, starting at its edge.
bool fitsAlong(int start, int length, int areaLength) {
    return length <= areaLength ? start >= 0 && start + length <= areaLength : start == 0;
}

} // namespace

QStringList workspaceFaults(QWidget* window, const QString& name) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !frame->mdiArea())
        return {};
    const QRect area = frame->mdiArea()->viewport()->rect();
    const QRect place = frame->geometry();
    if (fitsAlong(place.x(), place.width(), area.width()) &&
        fitsAlong(place.y(), place.height(), area.height()))
        return {};
    return {QStringLiteral("%1 lies outside the workspace: at %2,%3 size %4x%5 in %6x%7")
                .arg(name)
                .arg(place.x())
                .arg(place.y())
                .arg(place.width())
                .arg(place.height())
                .arg(area.width())
                .arg(area.height())};
}

namespace {

// The room a window stands in, in the coordinates of its frame's parent, and the frame.
std::pair<QRect, QWidget*> roomOf(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        frame && frame->mdiArea())
        return {frame->mdiArea()->viewport()->rect(), frame};
    QWidget* top = window->window();
    return {top->screen() ? top->screen()->availableGeometry() : QRect(), top};
}

// The width the frame's room has free beside it: the room's, less the frame's and that of each
// window standing left or right of it in its rows.
int freeWidthBeside(QWidget* window, const QList<QWidget*>& beside) {
    const auto [room, frame] = roomOf(window);
    const QRect place = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    int free = room.width() - place.width();
    for (const QWidget* other : beside) {
        const QRect at = other->geometry();
        const bool inItsRows = at.top() <= place.bottom() && at.bottom() >= place.top();
        if (other->isVisible() && inItsRows && !at.intersects(place))
            free -= at.width();
    }
    return free;
}

} // namespace

namespace {

// The shown controls of the rows a window keeps in sight, found from `parent` down: every
// control outside a scroll body, and the containers they stand in. A control's own parts (a
// list's box, a text's view) are its own; the content of a row that scrolls with columns is
// looked at as the row's.
void keptControls(QWidget* parent, QWidget* window, QList<QWidget*>& controls) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(window) || child->isWindow() || qobject_cast<ScrollBody*>(child))
            continue;
        controls.append(child);
        if (auto* strip = qobject_cast<QScrollArea*>(child); strip && strip->widget())
            keptControls(strip->widget(), window, controls);
        else if (child->layout() && !qobject_cast<QAbstractScrollArea*>(child))
            keptControls(child, window, controls);
    }
}

} // namespace

QStringList keptRowFaults(QWidget* window, const QString& name) {
    QStringList faults;
    if (window->findChildren<ScrollBody*>().isEmpty())
        return faults;
    QList<QWidget*> controls;
    keptControls(window, window, controls);
    for (QWidget* control : controls) {
        const QString where = name + u'.' + control->objectName();
        // The least a layout gives it: a least size set on the control stands for the one it
        // would ask for, and a direction its policy ignores has none.
        const QSize asked = control->minimumSizeHint();
        const QSizePolicy policy = control->sizePolicy();
        const int leastWidth = control->minimumWidth() > 0 ? control->minimumWidth()
                               : policy.horizontalPolicy() == QSizePolicy::Ignored ? 0
                                                                                   : asked.width();
        const int leastHeight = control->minimumHeight() > 0 ? control->minimumHeight()
                                : policy.verticalPolicy() == QSizePolicy::Ignored ? 0
                                                                                  : asked.height();
        const QSize least = QSize(leastWidth, leastHeight).boundedTo(control->maximumSize());
        if ((asked.isValid() || control->minimumSize() != QSize(0, 0)) &&
            (control->width() < least.width() || control->height() < least.height()))
            faults.append(QStringLiteral("%1, kept in sight, is %2x%3, less than its least %4x%5")
                              .arg(where)
                              .arg(control->width())
                              .arg(control->height())
                              .arg(least.width())
                              .arg(least.height()));
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!scrolledContent(control) && !scrolledContent(control->parentWidget()) &&
            !window->rect().contains(shown))
            faults.append(QStringLiteral("%1, kept in sight, stands outside the window: at %2,%3 "
                                         "size %4x%5 in %6x%7")
                              .arg(where)
                              .arg(shown.x())
                              .arg(shown.y())
                              .arg(shown.width())
                              .arg(shown.height())
                              .arg(window->width())
                              .arg(window->height()));
        for (const QWidget* other : std::as_const(controls)) {
            if (other != control && other->parentWidget() == control->parentWidget() &&
                control->geometry().intersects(other->geometry()) &&
                !faults.contains(name + u'.' + other->objectName() + QStringLiteral(" covers ") +
                                 control->objectName()))
                faults.append(where + QStringLiteral(" covers ") + other->objectName());
        }
    }
    // A row kept under columns stands each item under its column, however the body scrolls.
    for (const ColumnRow* row : window->findChildren<ColumnRow*>()) {
        if (!row->isVisibleTo(window))
            continue;
        const QList<QWidget*> columns = row->columns();
        for (int i = 0; i < columns.size(); ++i) {
            const int item = row->itemPlace(i, window).x();
            const int column = columns.at(i)->mapTo(window, QPoint()).x();
            if (std::abs(item - column) > 1)
                faults.append(QStringLiteral("%1.%2 item %3 starts at %4, its column %5 at %6")
                                  .arg(name, row->objectName())
                                  .arg(i + 1)
                                  .arg(item)
                                  .arg(columns.at(i)->objectName())
                                  .arg(column));
        }
    }
    return faults;
}

QStringList bodyFaults(QWidget* window, const QString& name, const QList<QWidget*>& beside) {
    QStringList faults = keptRowFaults(window, name);
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (!body->isVisibleTo(window) || !body->widget())
            continue;
        const QWidget* content = body->widget();
        const QString where = name + u'.' + content->objectName();
        const int high =
            std::max({content->minimumSizeHint().height(), content->minimumSize().height(),
                      content->heightForWidth(content->width())});
        const int shown = body->viewport()->height();
        if (high > shown && !body->verticalScrollBar()->isVisibleTo(window))
            faults.append(QStringLiteral("%1 shows %2 px of the %3 px its content needs at %4 px "
                                         "wide, with no scroll bar")
                              .arg(where)
                              .arg(shown)
                              .arg(high)
                              .arg(content->width()));
        const int lacking = content->width() - body->viewport()->width();
        const int free = freeWidthBeside(window, beside);
        if (body->horizontalScrollBar()->isVisibleTo(window) && lacking > 0 && free >= lacking)
            faults.append(QStringLiteral("%1 scrolls %2 px sideways with %3 px free beside it")
                              .arg(where)
                              .arg(lacking)
                              .arg(free));
    }
    return faults;
}

QStringList readabilityFaults(QWidget* window, const QString& name) {
    QStringList faults = workspaceFaults(window, name) + bodyFaults(window, name);
    const QString testFont = qEnvironmentVariable("KRV_TEST_FONT");
    // A family installed by more than one foundry is named with its foundry: "C059 [UKWN]".
    const QString shown = QFontInfo(window->font()).family().section(QStringLiteral(" ["), 0, 0);
    if (!testFont.isEmpty() && shown != testFont)
        faults.append(name +
                      QStringLiteral(" shows %1, not the test font %2").arg(shown, testFont));
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->parentWidget()->inherits("UpDown") ||
            w->parentWidget()->inherits("QAbstractScrollArea") || w->inherits("QScrollBar") ||
            scrolledContent(w) || w->parentWidget()->inherits("QTabBar"))
            continue;
        const QRect parent = w->parentWidget()->rect();
        if (!parent.intersects(w->geometry()))
            continue; // placed out of sight on purpose
        const QString where = name + u'.' + w->objectName();
        if (!parent.contains(w->geometry()))
            faults.append(where + QStringLiteral(" is cut"));
        if (const auto* bar = qobject_cast<QTabBar*>(w))
            tabBarFaults(bar, where, faults);
        const QString text = shownText(w);
        if (!text.isEmpty()) {
            const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
            const int needed =
                textWidth(w, text) + (indicator ? 20 : 0) + (qobject_cast<QPushButton*>(w) ? 8 : 0);
            if (w->width() < needed)
                faults.append(where + QStringLiteral(" \"%3\" is cut: %1 px for %2 px")
                                          .arg(w->width())
                                          .arg(needed)
                                          .arg(text));
        }
        controls.append(w);
    }
    headerFaults(window, name, faults);
    for (QWidget* a : controls)
        for (QWidget* b : controls)
            if (a != b && a->parentWidget() == b->parentWidget() && !a->isAncestorOf(b) &&
                a->geometry().intersects(b->geometry()))
                faults.append(name + u'.' + a->objectName() + QStringLiteral(" covers ") +
                              b->objectName());
    return faults;
}

QStringList roomFaults(QWidget* window, const QList<QWidget*>& commandRow, const QString& name) {
    QStringList faults;
    const auto [room, frame] = roomOf(window);
    const QRect place = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    if (place.width() > room.width() || place.height() > room.height())
        faults.append(QStringLiteral("%1 is %2x%3, larger than its room of %4x%5")
                          .arg(name)
                          .arg(place.width())
                          .arg(place.height())
                          .arg(room.width())
                          .arg(room.height()));
    for (QWidget* control : commandRow) {
        if (!control) {
            faults.append(name + QStringLiteral(" names a command that is not there"));
            continue;
        }
        const QString where = name + u'.' + control->objectName();
        if (!control->isVisibleTo(window)) {
            faults.append(where + QStringLiteral(" is hidden"));
            continue;
        }
        if (scrollBodyOf(control))
            faults.append(where + QStringLiteral(" scrolls with the body"));
        const QRect shown(control->mapTo(frame, QPoint(0, 0)), control->size());
        const QRect inRoom = frame->isWindow() ? shown.translated(frame->geometry().topLeft())
                                               : shown.translated(place.topLeft());
        if (!frame->rect().contains(shown) || !room.contains(inRoom))
            faults.append(QStringLiteral("%1 is out of sight: at %2,%3 size %4x%5 in %6x%7")
                              .arg(where)
                              .arg(inRoom.x())
                              .arg(inRoom.y())
                              .arg(inRoom.width())
                              .arg(inRoom.height())
                              .arg(room.width())
                              .arg(room.height()));
        // A control held narrower than the style's least on purpose (a button fitted to its
        // caption) is not squeezed: no room could give it more.
        const QSize least = control->minimumSizeHint().boundedTo(control->maximumSize());
        if (control->minimumSizeHint().isValid() &&
            (control->width() < least.width() || control->height() < least.height()))
            faults.append(where + QStringLiteral(" is squeezed below its least size"));
    }
    return faults;
}

bool leavesRoomOf(const QSize& screen) {
    const QSize shown = QGuiApplication::primaryScreen()->size();
    return shown.width() >= screen.width() &&
           shown.height() >=
               screen.height() - qEnvironmentVariableIntValue("KRV_TEST_DESKTOP_TAKEN");
}

bool showsWhole(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box) -
                           box->textMargins();
    // The box's own margin of 2 on each side, and a pixel for the cursor.
    return box->fontMetrics().horizontalAdvance(box->text()) + 1 <= contents.width() - 4;
}

namespace {

// Layouts settle from posted events, one level of nested widgets a pass: a text changed deep in
// a window reaches the frame that grows to it only after as many passes as the widgets it
// stands in, and a frame checked a pass early is a pixel short of content it will have room for.
void settleLayouts(QWidget* window) {
    QCoreApplication::processEvents();
    const QWidget* top = window->window();
    int depth = 0;
    for (const QWidget* child : top->findChildren<QWidget*>()) {
        int levels = 0;
        for (const QWidget* w = child; w && w != top; w = w->parentWidget())
            ++levels;
        depth = std::max(depth, levels);
    }
    for (int pass = 0; pass < depth; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

void checkFitsItsRoom(QWidget* window, const QList<QWidget*>& commandRow, const QString& name) {
    settleLayouts(window);
    const QStringList faults = roomFaults(window, commandRow, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
}

void checkReadable(QWidget* window, const QString& name) {
    settleLayouts(window);
    const QString out = qEnvironmentVariable("KRV_SCREENSHOTS");
    if (!out.isEmpty())
        window->grab().save(out + u'/' + name + QStringLiteral(".png"));
    const QStringList faults = readabilityFaults(window, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
}

void checkInWorkspace(QWidget* window, const QString& name) {
    QVERIFY2(qobject_cast<QMdiSubWindow*>(window->parentWidget()),
             qPrintable(name + QStringLiteral(" is not in the workspace")));
    const QStringList faults = workspaceFaults(window, name);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

int panelDesignHeightTwips(const QString& layout, bool statusShown) {
    struct Design {
        const char* layout;
        int height;
        int tallHeight; // the status area shown
    };
    static constexpr Design designs[] = {
        {"MivraV2", 8930, 9700},  {"HT531B", 8930, 9700},  {"PelkoV1", 10380, 11000},
        {"HT539", 10100, 10800},  {"DruskV1", 8600, 9400}, {"Ovalt", 8600, 9400},
        {"YambleV3", 8800, 9700}, {"HC913B", 8800, 9700},  {"FRM_Zenth", 9800, 10600}};
    for (const Design& design : designs) {
        if (layout == QLatin1String(design.layout))
            return statusShown ? design.tallHeight : design.height;
    }
    return 0;
}

QString panelSizeFault(QWidget* panel, int designHeightTwips) {
    // A font with wider letters or taller lines than the platform's grows the bound by as much.
    const QFontMetricsF platform(platformFont());
    const QFontMetricsF shown(panel->font());
    const QString sample = QStringLiteral("Configuration Setting Command: 0123456789 kHz");
    const double wider =
        std::max(1.0, shown.horizontalAdvance(sample) / platform.horizontalAdvance(sample));
    const double taller = std::max(1.0, shown.lineSpacing() / platform.lineSpacing());
    // A panel whose body scrolls down where the workspace is lower than its font needs is wider
    // by the scroll bar.
    int bar = 0;
    for (const ScrollBody* body : panel->findChildren<ScrollBody*>()) {
        if (body->verticalScrollBar()->isVisible())
            bar = std::max(bar, body->verticalScrollBar()->width());
    }
    const double designWidth = panelDesignWidthTwips * panel->logicalDpiX() / 1440.0;
    return designSizeFault(panel, panelDesignWidthTwips, designHeightTwips,
                           1.4 * wider + bar / designWidth, 1.1 * taller);
}

void checkPanelSize(QWidget* panel, int designHeightTwips) {
    const QString fault = panelSizeFault(panel, designHeightTwips);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void checkPanelSize(QWidget* panel, const QString& layout, bool statusShown) {
    const int height = panelDesignHeightTwips(layout, statusShown);
    QVERIFY2(height > 0, qPrintable(layout + QStringLiteral(" is no panel layout")));
    checkPanelSize(panel, height);
}

QString designSizeFault(QWidget* window, int widthTwips, int heightTwips, double widthFactor,
                        double heightFactor) {
    QWidget* outer = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!outer)
        outer = window;
    int maxWidth = int(widthFactor * widthTwips * window->logicalDpiX() / 1440.0);
    // A window is as wide as its whole title needs, whatever its design.
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(outer)) {
        const TitleRoom title = titleRoom(frame);
        maxWidth = std::max(maxWidth, frame->width() - title.given + title.needed);
    }
    const int maxHeight = int(heightFactor * heightTwips * window->logicalDpiY() / 1440.0);
    if (outer->width() <= maxWidth && outer->height() <= maxHeight)
        return {};
    return QStringLiteral("%1 is %2x%3 px, more than %4x%5 px")
        .arg(window->objectName())
        .arg(outer->width())
        .arg(outer->height())
        .arg(maxWidth)
        .arg(maxHeight);
}

void checkNearDesignSize(QWidget* window, int widthTwips, int heightTwips) {
    // The bound is the design's at the platform's font; another font may need more room.
    if (testFontSet())
        return;
    const QString fault = designSizeFault(window, widthTwips, heightTwips, 1.15, 1.15);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

} // namespace krv::test
