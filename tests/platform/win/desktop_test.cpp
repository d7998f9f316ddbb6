// The desktop's rules on a small form, with keys as the window system delivers them: Tab leaves
// every text box without typing, Enter presses the focused button, a text put in by the program
// shows its beginning, and a frame's inside lies below its caption.
#include "win/desktop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <tuple>

namespace {

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        win::useDesktop();
        first = new QLineEdit(&form);
        notes = new QPlainTextEdit(&form);
        notes->setPlainText(QStringLiteral("Citologia normal"));
        last = new QLineEdit(&form);
        button = new QPushButton(QStringLiteral("Guardar"), &form);
        first->setGeometry(10, 10, 100, 20);
        notes->setGeometry(10, 40, 200, 80);
        last->setGeometry(10, 130, 100, 20);
        button->setGeometry(10, 160, 100, 24);
        form.resize(300, 200);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(form.windowHandle(), key, modifiers);
    }

    QWidget form;
    QLineEdit* first = nullptr;
    QPlainTextEdit* notes = nullptr;
    QLineEdit* last = nullptr;
    QPushButton* button = nullptr;
};

// Tab, Shift+Tab and the same with Ctrl held move on from a multi-line box; none types a tab.
TEST_F(Desktop, TabLeavesAMultiLineBoxAndTypesNothing)
{
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, const char*> keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "last"},
        {Qt::Key_Tab, Qt::ControlModifier, "last"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "first"},
        {Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier, "first"},
    };
    first->setObjectName(QStringLiteral("first"));
    last->setObjectName(QStringLiteral("last"));
    for (const auto& [key, modifiers, next] : keys) {
        SCOPED_TRACE(next);
        notes->setFocus();
        ASSERT_TRUE(notes->hasFocus());
        press(key, modifiers);
        EXPECT_EQ(notes->toPlainText(), QStringLiteral("Citologia normal"));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }
}

TEST_F(Desktop, EnterAndReturnPressTheFocusedButton)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    button->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    // Enter elsewhere presses no button.
    first->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    button->setEnabled(false);
    press(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
}

// A stored text longer than its box shows from its first character, set before or after the box
// is shown; what the user types stays where it is typed.
TEST_F(Desktop, AProgramsTextShowsItsBeginning)
{
    const QString longText = QStringLiteral("Control de anticonceptivos orales cada seis meses");
    QLineEdit unshown;
    unshown.setText(longText);
    unshown.resize(60, 20);
    unshown.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(unshown.cursorPosition(), 0);

    last->setText(longText);
    EXPECT_EQ(last->cursorPosition(), 0);

    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("abc"));
    EXPECT_EQ(first->cursorPosition(), 3);
}

// A frame's inside starts below its caption and within its line; a frame without a caption keeps
// the same line.
TEST_F(Desktop, AFramesInsideLiesBelowItsCaption)
{
    QGroupBox captioned(QStringLiteral("Biometría"), &form);
    QGroupBox bare(&form);
    for (QGroupBox* frame : {&captioned, &bare}) {
        frame->setGeometry(0, 0, 180, 120);
        const QRect inside = frame->contentsRect();
        EXPECT_TRUE(frame->rect().contains(inside));
        EXPECT_GE(inside.top(), frame->fontMetrics().height() / 2);
    }
    EXPECT_GE(captioned.contentsRect().top(), captioned.fontMetrics().height());
    // The layouts' controls 240 twips down lie inside.
    EXPECT_LE(captioned.contentsRect().top(), 16);
}

}  // namespace
