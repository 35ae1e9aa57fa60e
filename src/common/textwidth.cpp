#include "textwidth.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace krv {

int lineBoxWidth(const QLineEdit* box, const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // A line box keeps a margin of 2 on each side of its text and draws its cursor after it; a
    // text laid out at fractional widths may come out a pixel wider than its advance.
    constexpr int innerMargins = 2 * 2;
    const int cursor = box->style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, box) + 2;
    const QMargins margins = box->textMargins() + box->contentsMargins();
    const QSize contents(box->fontMetrics().horizontalAdvance(text) + innerMargins + cursor +
                             margins.left() + margins.right(),
                         box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

namespace {

// Keeps its box as wide as the sample in the box's font and style, or at least as wide.
class TextFitter : public QObject {
public:
    TextFitter(QLineEdit* box, const QString& longest, TextFit how)
        : QObject(box), box_(box), longest_(longest), fit_(how) {
        box->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
             event->type() == QEvent::Polish))
            fit();
        return false;
    }

private:
    void fit() {
        const int width = lineBoxWidth(box_, longest_);
        if (fit_ == TextFit::Exactly) {
            box_->setFixedWidth(width);
        } else {
            box_->setMinimumWidth(width);
            box_->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    QLineEdit* box_;
    QString longest_;
    TextFit fit_;
};

} // namespace

void fitToText(QLineEdit* box, const QString& longest, TextFit fit) {
    // A box fitted again takes its new sample in place of the old one.
    const QObjectList children = box->children();
    for (QObject* child : children) {
        if (dynamic_cast<TextFitter*>(child))
            delete child;
    }
    new TextFitter(box, longest, fit);
}

int charactersWidth(const QWidget* control, int characters) {
    return characters * control->fontMetrics().averageCharWidth();
}

void showStartOfText(QLineEdit* line) {
    // A new text leaves the cursor at its end, which scrolls a long message to its end.
    QObject::connect(line, &QLineEdit::textChanged, line, [line] { line->setCursorPosition(0); });
    line->setCursorPosition(0);
}

} // namespace krv
