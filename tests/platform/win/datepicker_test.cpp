#include "win/controls.h"
#include "win/datepicker.h"

#include "fixedclock.h"
#include "printers.h"
#include "userinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with a picker (the system's short date is dd/MM/yyyy in the tests' locale) and a box
// that Tab moves to.
class DatePickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        picker = win::datePicker(window.get(), "DTPicker1");
        after = new QLineEdit(window.get());
        layout->addWidget(picker);
        layout->addWidget(after);
        window->resize(300, 120);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QLineEdit* edit() const { return picker->findChild<QLineEdit*>(); }
    // A double click on the day, as the user chooses the section to type into.
    void chooseDay()
    {
        picker->setFocus();
        userinput::doubleClick(edit(), userinput::textPoint(edit(), 0));
    }
    QString shown() const { return edit()->text(); }

    std::unique_ptr<QWidget> window;
    QDateEdit* picker = nullptr;
    QLineEdit* after = nullptr;
};

// A new picker shows today, as the clock tells it.
TEST(DatePicker, ANewPickerShowsTheClocksDay)
{
    support::FixedClock clock;
    QWidget window;
    QDateEdit* picker = win::datePicker(&window, "DTPicker1");
    EXPECT_EQ(picker->date(), support::testToday());
    EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), "18/03/2026");
}

// A whole date typed over the one shown, section by section, then Tab: the date typed, or, when it
// does not exist, the date shown before.
TEST_F(DatePickerTest, ADateTypedOverAnotherEndsAsTheDateTyped)
{
    struct Case {
        QDate shown;
        const char* typed;
        QDate expected;
    };
    const Case cases[] = {
        // a day beyond the shown month's length
        {{2024, 2, 15}, "31012025", {2025, 1, 31}},
        {{2024, 4, 15}, "31052024", {2024, 5, 31}},
        {{2024, 2, 15}, "30042024", {2024, 4, 30}},
        // leap days
        {{2023, 2, 15}, "29022024", {2024, 2, 29}},
        {{2024, 1, 31}, "29022024", {2024, 2, 29}},
        {{2024, 2, 29}, "28022023", {2023, 2, 28}},
        // year ends
        {{2024, 6, 15}, "31122024", {2024, 12, 31}},
        {{2024, 12, 31}, "01012025", {2025, 1, 1}},
        // one digit that fills its section, then the others
        {{2024, 3, 10}, "7032024", {2024, 3, 7}},
        {{2024, 3, 10}, "0552024", {2024, 5, 5}},
        // dates that do not exist: refused, the date shown before comes back
        {{2024, 2, 15}, "31022024", {2024, 2, 15}},
        {{2023, 2, 15}, "29022023", {2023, 2, 15}},
        {{2024, 4, 15}, "31042024", {2024, 4, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        picker->setDate(c.shown);
        chooseDay();
        userinput::type(picker, QString::fromLatin1(c.typed));
        userinput::key(picker, Qt::Key_Tab);
        EXPECT_EQ(picker->date(), c.expected);
        EXPECT_EQ(shown(), c.expected.toString("dd/MM/yyyy"));
        EXPECT_TRUE(after->hasFocus());
    }
}

// The day typed alone, the month typed alone: the other sections stay as shown; a month after a
// day beyond it is kept until the typing ends.
TEST_F(DatePickerTest, OneSectionTypedKeepsTheOthers)
{
    picker->setDate({2024, 2, 15});
    chooseDay();
    userinput::type(picker, "31");
    // Shown as typed; the value changes when the typing ends.
    EXPECT_EQ(shown(), "31/02/2024");
    EXPECT_EQ(picker->date(), QDate(2024, 2, 15));
    userinput::type(picker, "03");
    EXPECT_EQ(shown(), "31/03/2024");
    EXPECT_EQ(picker->date(), QDate(2024, 2, 15));
    userinput::key(picker, Qt::Key_Tab);
    EXPECT_EQ(picker->date(), QDate(2024, 3, 31));

    // A two-digit year, then Enter.
    picker->setDate({2024, 2, 15});
    chooseDay();
    userinput::type(picker, "1011");
    userinput::type(picker, "25");
    userinput::key(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2025, 11, 10));
    EXPECT_EQ(shown(), "10/11/2025");
}

// Keys that are no part of a date change nothing; a separator moves to the next section.
TEST_F(DatePickerTest, SeparatorsMoveOnAndOtherKeysChangeNothing)
{
    picker->setDate({2024, 2, 15});
    chooseDay();
    userinput::type(picker, "5/6/2024");
    userinput::key(picker, Qt::Key_Backspace);
    userinput::type(picker, "x");
    userinput::key(picker, Qt::Key_Tab);
    EXPECT_EQ(picker->date(), QDate(2024, 6, 5));
}

// Leaving by a click elsewhere ends the typing as Tab does: a date that does not exist is refused.
TEST_F(DatePickerTest, AClickElsewhereEndsTheTyping)
{
    picker->setDate({2024, 4, 15});
    chooseDay();
    userinput::type(picker, "31");
    userinput::click(after);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(picker->date(), QDate(2024, 4, 15));
    EXPECT_EQ(shown(), "15/04/2024");
}

}  // namespace
