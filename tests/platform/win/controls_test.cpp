#include "win/controls.h"

#include "printers.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

TEST(Controls, ArrayElementsAreNamedByIndex)
{
    EXPECT_EQ(win::arrayName("ChkDiag", 3), "ChkDiag_3");
}

TEST(CheckBox, CodeRaisesClickOnlyWhenTheValueChanges)
{
    win::CheckBox box;
    QSignalSpy clicks(&box, &win::CheckBox::Click);
    box.setValue(0);
    EXPECT_EQ(clicks.count(), 0);
    box.setValue(1);
    EXPECT_EQ(clicks.count(), 1);
    box.setValue(1);
    EXPECT_EQ(clicks.count(), 1);
    box.click();  // as the user's click
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(OptionButton, GroupMayHoldNoChoiceAndClickFollowsChoosing)
{
    QWidget parent;
    win::OptionGroup group(&parent);
    auto* a = group.add(new win::OptionButton("a", &parent));
    auto* b = group.add(new win::OptionButton("b", &parent));
    QSignalSpy aClicks(a, &win::OptionButton::Click);
    QSignalSpy bClicks(b, &win::OptionButton::Click);
    EXPECT_FALSE(a->value());
    EXPECT_FALSE(b->value());
    a->setValue(true);
    EXPECT_EQ(aClicks.count(), 1);
    b->setValue(true);
    EXPECT_FALSE(a->value());
    EXPECT_EQ(bClicks.count(), 1);
    EXPECT_EQ(aClicks.count(), 1);  // un-choosing raises nothing
    b->setValue(true);
    EXPECT_EQ(bClicks.count(), 1);
    b->setValue(false);
    EXPECT_FALSE(a->value());
    EXPECT_FALSE(b->value());
}

// The group is what its buttons are added to, not their frame or names: buttons of one frame in
// two groups do not exclude each other, buttons of two frames in one group do.
TEST(OptionGroup, ExcludesItsOwnButtonsOnly)
{
    QWidget window;
    auto* frame1 = new QWidget(&window);
    auto* frame2 = new QWidget(&window);
    win::OptionGroup flow(&window);
    win::OptionGroup other(&window);
    auto* a = flow.add(new win::OptionButton("a", frame1));
    auto* b = flow.add(new win::OptionButton("b", frame2));
    auto* c = other.add(new win::OptionButton("c", frame1));
    a->setObjectName("Opt_0");
    c->setObjectName("Opt_1");
    window.show();
    EXPECT_EQ(flow.chosen(), nullptr);
    EXPECT_EQ(flow.chosenIndex(), -1);

    QTest::mouseClick(a, Qt::LeftButton);  // as the user's click
    c->setValue(true);
    EXPECT_TRUE(a->value());
    EXPECT_TRUE(c->value());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->value());
    EXPECT_EQ(flow.chosen(), b);
    EXPECT_EQ(flow.chosenIndex(), 1);
    QTest::mouseClick(b, Qt::LeftButton);  // a click on the chosen option keeps it chosen
    EXPECT_TRUE(b->value());

    QSignalSpy clicks(a, &win::OptionButton::Click);
    flow.choose(0);
    EXPECT_EQ(flow.chosen(), a);
    EXPECT_EQ(clicks.count(), 1);
    flow.choose(0);
    EXPECT_EQ(clicks.count(), 1);
    flow.clear();
    EXPECT_EQ(flow.chosen(), nullptr);
    EXPECT_EQ(clicks.count(), 1);
    flow.choose(5);  // no such button: none chosen
    EXPECT_EQ(flow.chosen(), nullptr);
    EXPECT_TRUE(c->value());
}

TEST(OptionGroup, ButtonsLeaveTheirOldGroupAndGoneButtonsTheGroup)
{
    QWidget parent;
    win::OptionGroup first(&parent);
    win::OptionGroup second(&parent);
    auto* a = first.add(new win::OptionButton("a", &parent));
    auto* b = first.add(new win::OptionButton("b", &parent));
    second.add(b);
    EXPECT_EQ(b->group(), &second);
    EXPECT_EQ(first.count(), 1);
    a->setValue(true);
    b->setValue(true);
    EXPECT_TRUE(a->value());
    delete b;
    EXPECT_EQ(second.count(), 0);
    EXPECT_EQ(second.chosen(), nullptr);
}

TEST(ComboBox, EditableTextFromCodeRaisesNothing)
{
    win::ComboBox combo(true);
    combo.setList({"Píldora", "Diafragma"});
    QSignalSpy clicks(&combo, &win::ComboBox::Click);
    EXPECT_EQ(combo.text(), "");
    combo.setText("Diafragma");
    EXPECT_EQ(combo.text(), "Diafragma");
    combo.setText("algo escrito");
    EXPECT_EQ(combo.text(), "algo escrito");
    EXPECT_EQ(clicks.count(), 0);
}

TEST(ComboBox, ListOnlySelectionFromCodeRaisesClick)
{
    win::ComboBox combo(false);
    combo.setList({"Altura uterina", "DBP"});
    QSignalSpy clicks(&combo, &win::ComboBox::Click);
    combo.setText("DBP");
    EXPECT_EQ(combo.text(), "DBP");
    EXPECT_EQ(clicks.count(), 1);
    combo.setText("no existe");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ComboBox, UserPickRaisesClick)
{
    win::ComboBox combo(true);
    combo.setList({"1", "2"});
    QSignalSpy clicks(&combo, &win::ComboBox::Click);
    emit combo.activated(1);  // what a pick from the drop-down list delivers
    EXPECT_EQ(clicks.count(), 1);
}

// Typing into an editable combo, with real key events, then Enter and leaving the box: the text
// stays exactly as typed, with or without a matching item, and typing never raises Click.
TEST(ComboBox, TypedTextStaysAsTypedAndRaisesNothing)
{
    QWidget window;
    auto* combo = new win::ComboBox(true, &window);
    combo->setList({"Primaria", "Secundaria", "Normoestrogénica"});
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicks(combo, &win::ComboBox::Click);

    const char* typed[] = {"Se", "Secundaria", "secundaria", "Prim", "Otra amenorrea", "n"};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QString::fromUtf8(text));
        EXPECT_EQ(combo->text(), QString::fromUtf8(text));  // no completion while typing
        QTest::keyClick(combo, Qt::Key_Return);
        other->setFocus();  // leaving the box
        QCoreApplication::processEvents();
        EXPECT_EQ(combo->text(), QString::fromUtf8(text));
        EXPECT_EQ(clicks.count(), 0);
    }
    EXPECT_EQ(combo->completer(), nullptr);

    // A pick from the list still raises Click and shows the item.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex row = combo->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    EXPECT_EQ(combo->text(), "Secundaria");
    EXPECT_EQ(clicks.count(), 1);
}
