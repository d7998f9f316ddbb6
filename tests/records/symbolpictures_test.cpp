#include "records/symbolpictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

QImage imageOf(symbols::Palette palette, int index)
{
    return symbols::picture(palette, index).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(SymbolPictures, EveryPaletteSymbolIsItsOwnPicture)
{
    for (const auto& [palette, count] : {std::pair{symbols::Palette::Interna, symbols::kInterna},
                                         std::pair{symbols::Palette::Mamas, symbols::kMamas}}) {
        std::vector<QImage> seen;
        for (int i = 0; i < count; ++i) {
            const QImage image = imageOf(palette, i);
            EXPECT_EQ(image.size(), QSize(16, 16)) << i;
            EXPECT_NE(image, imageOf(palette, -1)) << i;  // something is drawn
            for (size_t j = 0; j < seen.size(); ++j)
                EXPECT_NE(image, seen[j]) << i << " and " << j;
            seen.push_back(image);
        }
        // An index of no symbol: an empty picture of the same size.
        for (int none : {-1, count}) {
            const QImage image = imageOf(palette, none);
            EXPECT_EQ(image.size(), QSize(16, 16));
            EXPECT_EQ(image.pixelColor(8, 8).alpha(), 0);
        }
    }
}

}  // namespace
