#include "win/controls.h"
#include "win/layout.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>
#include <type_traits>

namespace {

QRect twipsOf(const QWidget* w)
{
    return {twips::left(w), twips::top(w), twips::width(w), twips::height(w)};
}

// A combo box must be told whether it is editable: a parent alone does not make one.
static_assert(!std::is_constructible_v<win::ComboBox, QWidget*>);

TEST(Make, NamesCaptionsAndPlacesInTwips)
{
    QWidget root;
    auto* button = win::make<QPushButton>(&root, "Command1", "Salir", {150, 300, 1500, 375});
    auto* frame = win::make<QGroupBox>(&root, "Frame1", "Datos", {0, 0, 3000, 1500});
    auto* box = win::make<win::CheckBox>(frame, "ChkM", "Menopausia", {15, 30, 1500, 285});
    auto* combo = win::make<win::ComboBox>(frame, "Combo1", {}, {15, 600, 1500, 315}, false);
    EXPECT_EQ(button->objectName(), "Command1");
    EXPECT_EQ(button->text(), "Salir");
    EXPECT_EQ(button->parentWidget(), &root);
    EXPECT_EQ(twipsOf(button), QRect(150, 300, 1500, 375));
    EXPECT_EQ(frame->title(), "Datos");
    EXPECT_EQ(box->text(), "Menopausia");
    EXPECT_EQ(box->parentWidget(), frame);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(twipsOf(combo), QRect(15, 600, 1500, 315));
}

TEST(Layout, BuildsATableInOrderAndFindsItsControlsByName)
{
    using K = win::ControlDef::Kind;
    static constexpr win::ControlDef kTable[] = {
        {K::CaptionFrame, "Fra_0", "Generales", {120, 120, 4800, 3000}},
        {K::TextBox, "Txt_0", "", {240, 360, 1200, 285}, "Fra_0", 0, 3},
        {K::DatePicker, "DTPicker1", "", {240, 720, 1455, 330}, "Fra_0"},
        {K::Line, "Line1", "", {1800, 3600, 2160, 3240}, "Fra_0"},
        {K::Button, "Command1", "Salir", {240, 3300, 1500, 375}},
    };
    QWidget root;
    const win::Layout layout(&root, kTable);
    auto* frame = layout.get<QGroupBox>("Fra_0");
    auto* text = layout.get<QLineEdit>("Txt_0");
    EXPECT_EQ(text->parentWidget(), frame);
    EXPECT_EQ(layout["Command1"]->parentWidget(), &root);
    EXPECT_EQ(twipsOf(layout.get<QDateEdit>("DTPicker1")), QRect(240, 720, 1455, 330));
    // A line from its first point to its second, both inside its place.
    EXPECT_EQ(twipsOf(layout["Line1"]), QRect(1800, 3240, 360 + 15, 360 + 15));
    // The caption alone is bold; what lies inside the frame keeps the regular weight.
    EXPECT_TRUE(frame->font().bold());
    EXPECT_FALSE(text->font().bold());
    // The length limits what is typed, not what the program puts in.
    root.show();
    QTest::keyClicks(text, "12345");
    EXPECT_EQ(text->text(), "123");
    text->setText("123456");
    EXPECT_EQ(text->text(), "123456");

    EXPECT_THROW(layout["Nada"], std::out_of_range);
    EXPECT_THROW(layout.get<QLabel>("Txt_0"), std::out_of_range);
}

// The one font rule: smaller by half points until the text fits, never below 6.5 points.
TEST(FontRule, ShrinksByHalfPointsDownToTheSmallestFace)
{
    QFont font;
    font.setPointSizeF(8);
    std::vector<double> tried;
    const QFont fitted = win::fittingFont(font, [&](const QFont& f) {
        tried.push_back(f.pointSizeF());
        return f.pointSizeF() <= 7;
    });
    EXPECT_EQ(fitted.pointSizeF(), 7);
    EXPECT_EQ(tried, (std::vector<double>{8, 7.5, 7}));
    EXPECT_EQ(win::fittingFont(font, [](const QFont&) { return false; }).pointSizeF(), win::kSmallestPointSize);
    EXPECT_EQ(win::fittingFont(font, [](const QFont&) { return true; }).pointSizeF(), 8);

    QWidget root;
    QFont eight = root.font();
    eight.setPointSizeF(8);
    root.setFont(eight);
    auto* fits = new QLabel("Menarquia", &root);
    auto* wide = new QLabel("No. de compañeros sexuales y algo más", &root);
    win::placeLabel(fits, 360, 480, 3000);
    win::placeLabel(wide, 360, 960, 900);
    EXPECT_EQ(fits->font().pointSizeF(), 8);
    EXPECT_LT(wide->font().pointSizeF(), 8);
    EXPECT_GE(wide->font().pointSizeF(), win::kSmallestPointSize);
    EXPECT_EQ(QPoint(twips::left(wide), twips::top(wide)), QPoint(360, 960));
}

TEST(TextArea, TheLimitHoldsForTypingAndPasting)
{
    win::TextArea area(nullptr, 5);
    area.show();
    QTest::keyClicks(&area, "abcdefg");
    EXPECT_EQ(area.toPlainText(), "abcde");
    area.setPlainText("programa largo");
    EXPECT_EQ(area.toPlainText(), "programa largo");
}

}  // namespace
