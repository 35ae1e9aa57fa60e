#include "textwidth.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <functional>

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

// Fits its control again whenever the control's font or style changes: the width it needs follows
// the desktop's font and the style's margins.
class Refitter : public QObject {
public:
    Refitter(QWidget* control, std::function<void()> fit)
        : QObject(control), control_(control), fit_(std::move(fit)) {
        control->installEventFilter(this);
        fit_();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
             event->type() == QEvent::Polish))
            fit_();
        return false;
    }

private:
    QWidget* control_;
    std::function<void()> fit_;
};

// Keeps the control fitted by `fit`; a control fitted again takes its new fit in place of the old.
void keepFitted(QWidget* control, std::function<void()> fit) {
    const QObjectList children = control->children();
    for (QObject* child : children) {
        if (dynamic_cast<Refitter*>(child))
            delete child;
    }
    new Refitter(control, std::move(fit));
}

} // namespace

void fitToText(QLineEdit* box, const QString& longest, TextFit fit) {
    keepFitted(box, [box, longest, fit] {
        const int width = lineBoxWidth(box, longest);
        if (fit == TextFit::Exactly) {
            box->setFixedWidth(width);
        } else {
            box->setMinimumWidth(width);
            box->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    });
}

int buttonWidth(const QPushButton* button, const QString& caption) {
    QString shown = caption;
    shown.remove(u'&');
    const QStyle* style = button->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    return button->fontMetrics().horizontalAdvance(shown) + margins;
}

void fitButtonToText(QPushButton* button, const QString& longest) {
    keepFitted(button, [button, longest] {
        button->setMaximumWidth(buttonWidth(button, longest.isEmpty() ? button->text() : longest));
    });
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
