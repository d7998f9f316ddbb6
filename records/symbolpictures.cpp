#include "symbolpictures.h"

#include <QString>

namespace symbols {

QPixmap picture(Palette palette, int index)
{
    const bool interna = palette == Palette::Interna;
    if (index >= 0 && index < (interna ? kInterna : kMamas)) {
        const QPixmap stored(QStringLiteral(":/pictures/%1/%2.png").arg(interna ? "interna" : "mamas").arg(index));
        if (!stored.isNull())
            return stored;
    }
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    return none;
}

}  // namespace symbols
