// The texts of the forms' text controls (line edits, multi-line boxes, editable combos), both ways.
// A multi-line box shows CR LF as one line break. A text the user left as it was shown is stored
// back exactly as it was stored; a changed multi-line text is stored with CR LF line breaks, as the
// host writes these columns.
#pragma once

#include <QString>

class QWidget;

namespace textbinding {

// Whether the control holds a text.
bool isText(const QWidget* control);
// A stored column's text into the control; false for a control without a text.
bool show(QWidget* control, const QString& stored);
// A text from the program (an empty or blank input); the stored text is forgotten.
bool setText(QWidget* control, const QString& text);
// What the control's text is as the user sees it.
QString shownText(const QWidget* control);
// The text to store.
QString value(const QWidget* control);

}  // namespace textbinding
