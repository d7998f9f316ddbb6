// The palette symbols of the two mark diagrams, pictures of 16 x 16 pixels in the module's
// resources: the internal examination's 25 (":/pictures/interna/<i>.png") and the breast
// examination's 3 (":/pictures/mamas/<i>.png").
#pragma once

#include <QPixmap>

namespace symbols {

enum class Palette { Interna, Mamas };

inline constexpr int kInterna = 25;
inline constexpr int kMamas = 3;

// The symbol's picture; a transparent 16 x 16 picture for an index of no symbol.
QPixmap picture(Palette palette, int index);

}  // namespace symbols
