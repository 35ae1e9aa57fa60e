/*
 * Shows the start-up splash: a painted gradient with the program title and a subtitle, and a small
 * white build line laid over it at a fixed design position. Form_Load fills in the build line,
 * strips the window's frame and sizes it. A press on the picture or on the line unloads the
 * window, and unloading clears the main window's SplashOn flag.
 */
#include "splash.h"

#include "common/scrollbody.h"
#include "ismmain.h"
#include "krvform.h"
#include "version.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace krv {

namespace {

constexpr int splashWidthTwips = 6000;
constexpr int splashHeightTwips = 3600;

// The product artwork the version line stands on.
class SplashArtwork : public QWidget {
public:
    // The picture is drawn to the size it was designed at; what stands on it is laid over it.
    QSize sizeHint() const override {
        // The design size is only a floor; expandedTo keeps the overlaid line from being cut off
        // if it needs more room.
        return QSize(twipsToPixels(splashWidthTwips), twipsToPixels(splashHeightTwips))
            .expandedTo(QWidget::sizeHint());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient sky(rect().topLeft(), rect().bottomRight());
        sky.setColorAt(0, QColor(0x12, 0x3a, 0x6b));
        sky.setColorAt(1, QColor(0x4f, 0x9d, 0xd6));
        painter.fillRect(rect(), sky);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPointSize(22);
        font.setBold(true);
        painter.setFont(font);
        // The title is inset 20 px on the left, top and right, and kept to the upper half of the
        // picture.
        painter.drawText(rect().adjusted(20, 20, -20, -rect().height() / 2), Qt::AlignLeft,
                         version::title());
        font.setPointSize(10);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(rect().adjusted(20, 0, -20, -20), Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("Sub-GHz ISM band FSK evaluation"));
    }
};

} // namespace

frm_Splash::frm_Splash(ISMmain& main) : main_(main) {
    auto* artwork = new SplashArtwork;
    // The line is a child of the artwork, so it is drawn on top of the painted picture.
    Label1 = named(new QLabel(artwork), "Label1");
    QFont versionFont = Label1->font();
    versionFont.setPointSize(8);
    Label1->setFont(versionFont);
    QPalette onArtwork = Label1->palette();
    onArtwork.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(onArtwork);
    // A press on the line is caught here and closes the splash, just as a press on the picture
    // does.
    Label1->installEventFilter(this);
    // The version line stands on the artwork where its design has it, below the title.
    auto* onPicture = new QVBoxLayout(artwork);
    // Only the left and top margins follow the design, in twips; the right and bottom margins keep
    // the layout's defaults.
    onPicture->setContentsMargins(twipsToPixels(2520), twipsToPixels(1080),
                                  onPicture->contentsMargins().right(),
                                  onPicture->contentsMargins().bottom());
    onPicture->addWidget(Label1);
    onPicture->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(artwork);
    // A splash has nothing to work it with: the whole picture is its body.
    wrapInScrollBody(this);
}

void frm_Splash::Form_Load() {
    Label1->setText(version::buildText());
    // The frame is stripped only when the main window has a frame for this form.
    if (QMdiSubWindow* frame = main_.frameOf(this))
        frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    main_.sizeForm(this, splashWidthTwips, splashHeightTwips);
}

void frm_Splash::Form_Unload() {
    main_.SplashOn = false;
}

void frm_Splash::mousePressEvent(QMouseEvent* event) {
    // The press is accepted so it goes no further than the splash that closes on it.
    event->accept();
    main_.unloadForm(objectName());
}

bool frm_Splash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        main_.unloadForm(objectName());
        // Returning true means the label never handles the press itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace krv
