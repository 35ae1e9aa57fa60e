#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

class QPaintEvent;
class QResizeEvent;

namespace krv {

// A read-only line that shows messages. A message longer than the line shows its start and an
// ellipsis where it is cut, never a word cut off without a mark; the whole message stays its text
// (what the program and assistive tools read) and, while it is cut, its tip. Given the focus, the
// line shows the whole text from its start, to be selected or scrolled through.
class MessageLine : public QLineEdit {
    Q_OBJECT
public:
    explicit MessageLine(QWidget* parent = nullptr);

    // The message as the line shows it without the focus: whole where it fits, else its start
    // and an ellipsis.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the line draws its text, inside its frame and margins.
    QRect textArea() const;
    void showTipWhenCut();
};

} // namespace krv
