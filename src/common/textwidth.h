#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace krv {

// The width a line box needs to show `text` whole in its own font and style: its frame, its
// margins and room for the cursor included.
int lineBoxWidth(const QLineEdit* box, const QString& text);

// How a fitted box holds to its sample's width: exactly, or at least, growing as its row allows.
enum class TextFit { Exactly, AtLeast };

// Holds the box at the width its longest value needs, `longest` being a sample of that value
// ("344.828"), or at no less than that with `TextFit::AtLeast`. The width is worked out again
// whenever the box's font or style changes, so that a larger desktop font widens the box rather
// than cutting its value.
void fitToText(QLineEdit* box, const QString& longest, TextFit fit = TextFit::Exactly);

// The width a push button needs to show `caption` whole in its own font and style: the style's
// button margins and frame on either side of the text, a mnemonic's '&' not counted.
int buttonWidth(const QPushButton* button, const QString& caption);

// Holds the button no wider than its caption needs (or `longest`, the longest caption it takes),
// where the style would give every button a wide minimum. The width is worked out again whenever
// the button's font or style changes.
void fitButtonToText(QPushButton* button, const QString& longest = {});

// The width of `characters` average characters in the control's font: a control that shows no
// text of its own (a scroll bar, a progress bar) as wide as the text it stands beside, so that a
// larger desktop font widens it with its neighbours.
int charactersWidth(const QWidget* control, int characters);

// A read-only line that shows messages: when a message is longer than the line, its start is in
// sight, not its end, as with every text put there later.
void showStartOfText(QLineEdit* line);

} // namespace krv
