// The desktop the module's windows were drawn for, as one set of rules for the whole application:
// - one face and size for every text (the module's face also stands in for the face the layouts
//   name for their titles);
// - a frame's line runs through the middle of its caption, so its inside (its contentsRect())
//   starts below the caption, where the layouts place their first controls;
// - the keys: Tab and Shift+Tab (with Ctrl too) leave a text box, a multi-line one included, and
//   never type a tab; Enter on a focused push button presses it;
// - a text the program puts into a text box shows from its first character.
#pragma once

#include <QFont>

namespace win {

inline constexpr double kModulePointSize = 7.5;

// The module's one face, at its size.
QFont moduleFont();

// Makes the application follow the rules above; may run again (it then changes nothing).
void useDesktop();

}  // namespace win
