#include "records/columnbinding.h"
#include "win/controls.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The factories name the column and the control, and convert both ways.
TEST(ColumnBinding, FactoriesBindAColumnToItsControl)
{
    QWidget root;
    auto* line = new QLineEdit(&root);
    auto* box = new win::CheckBox("Marca", &root);
    win::OptionGroup group(&root);
    auto* a = group.add(new win::OptionButton("A", &root));
    auto* b = group.add(new win::OptionButton("B", &root));

    ColumnBinding text = bind::text("Texto", line);
    EXPECT_EQ(text.control, line);
    EXPECT_EQ(text.column, "Texto");
    EXPECT_TRUE(text.writes());
    text.show(QVariant("guardado"));
    EXPECT_EQ(line->text(), "guardado");
    EXPECT_EQ(text.value(), QVariant("guardado"));

    ColumnBinding check = bind::checkBox("Marca", box, true).readingNullAs(false);
    EXPECT_EQ(check.nullValue, QVariant(false));
    check.show(QVariant(-1));
    EXPECT_EQ(check.value(), QVariant(true));

    ColumnBinding choice = bind::options("Opcion", {{a, 3}, {b, 2}});
    EXPECT_EQ(choice.control, a);
    EXPECT_EQ(choice.value(), std::nullopt);  // none chosen: the column is left as it is
    choice.show(QVariant(2));
    EXPECT_TRUE(b->value());
    EXPECT_EQ(choice.value(), QVariant(2));
    choice.show(QVariant(9));  // no option of that number
    EXPECT_EQ(group.chosen(), nullptr);

    ColumnBinding computed = bind::value("Fecha", {}, [] { return std::optional<QVariant>("01,02,2024"); });
    EXPECT_EQ(computed.control, nullptr);
    EXPECT_EQ(computed.value(), QVariant("01,02,2024"));
}

// What the list/detail form's inputs hold fits too: a control shown but never stored, a column
// left empty, the texts of the cleared and blank states.
TEST(ColumnBinding, HoldsTheListDetailFormsInputs)
{
    QPlainTextEdit area;
    ColumnBinding copy;
    copy.control = &area;
    copy.column = "BPD";
    copy.stored = false;
    copy.value = [] { return QVariant(1); };  // a conversion that returns the value itself
    EXPECT_FALSE(copy.writes());
    EXPECT_EQ(copy.blankText, " ");
    EXPECT_EQ(copy.clearedText, "");
    ColumnBinding unbound;
    unbound.control = &area;
    EXPECT_FALSE(unbound.writes());
}

}  // namespace
