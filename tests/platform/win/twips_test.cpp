#include "win/twips.h"

#include <gtest/gtest.h>

#include <QWidget>

TEST(Twips, FifteenTwipsToAPixel)
{
    EXPECT_EQ(twips::toPixels(4155), 277);
    EXPECT_EQ(twips::toPixels(15), 1);
    EXPECT_EQ(twips::toPixels(0), 0);
    EXPECT_EQ(twips::fromPixels(277), 4155);
    QWidget w;
    twips::setGeometry(&w, 120, 600, 4155, 8040);
    EXPECT_EQ(twips::left(&w), 120);
    EXPECT_EQ(twips::top(&w), 600);
    EXPECT_EQ(twips::width(&w), 4155);
    EXPECT_EQ(twips::height(&w), 8040);
}

TEST(Twips, CentringRuleInSinglePrecision)
{
    struct Case {
        float main, own, left;
    } cases[] = {
        {12000, 4155, 3922.5f},
        {12000, 12000, 0},
        {12000, 13000, -500},
        {12001, 4156, 3922.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(twips::centredLeft(c.main, c.own), c.left);
}
