// What assistive technology hears of the controls: the inputs named by the labels a user reads
// beside them, and the option buttons reported as option buttons.
#pragma once

#include <QString>

class QWidget;

namespace win {

// A caption as a name: without its '&' marks, its blanks around it and its runs of blanks.
QString spokenCaption(const QString& caption);

// Whether a screen reader takes the control as an input to name: a text box, a combo box, a spin
// box or date field, a multi-line text box (the parts of a combo or spin box are not).
bool isNamedInput(const QWidget* control);

// Names every input inside root that has no name yet, from the labels of its own container:
// - the label just left of it on its row, or else just above it, is its own: it becomes the
//   label's buddy (a check box's caption right before it is its name);
// - a cell of a table, with a row label to its left and a column label above, both serving
//   several inputs, is named "row – column", the row by the first label of its row;
// - a column label or row label alone, serving several inputs, names each of them;
// - an input with no label in a frame that holds it alone is named by the frame's caption.
// Other inputs keep no name; their window names them. Names are spoken captions
// (spokenCaption). A frame with a caption is named by it (not by the frame around it), so the
// option buttons and inputs it holds are heard as its group. May run again: the inputs and frames
// named already are left as they are.
void nameInputs(QWidget* root);

// A control that only carries data and is never shown (a hidden number, the choice that stands
// for none) is kept out of what assistive technology walks: it becomes a window of its own that
// is never shown, still owned by its container and found under it by name.
void keepDataOnly(QWidget* control);

// The accessible interfaces of the platform's controls (an OptionButton is an option button
// whether or not its group holds a choice); installed once, by the first control that needs it.
void installAccessibleControls();

}  // namespace win
