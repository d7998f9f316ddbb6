// The stored palette pictures are the ones the two diagram windows draw.
#include "gynecology/frmausinterna.h"
#include "gynecology/frmexamam.h"
#include "records/symbolpictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

QImage premultiplied(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(SymbolPictures, TheStoredPicturesAreTheDrawnOnes)
{
    for (int i = 0; i < symbols::kInterna; ++i)
        EXPECT_EQ(premultiplied(symbols::picture(symbols::Palette::Interna, i)),
                  premultiplied(FrmAusInterna::symbolPicture(i)))
            << i;
    for (int i = 0; i < symbols::kMamas; ++i)
        EXPECT_EQ(premultiplied(symbols::picture(symbols::Palette::Mamas, i)), premultiplied(FrmExaMam::symbolPicture(i)))
            << i;
}

}  // namespace
