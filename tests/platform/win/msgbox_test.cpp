#include "win/msgbox.h"

#include <gtest/gtest.h>

TEST(ScriptedMessageBoxes, AnswersFromTheQueueAndRecordsEveryBox)
{
    win::ScriptedMessageBoxes boxes;
    boxes.queue(win::vbYes);
    boxes.queue(win::vbNo);
    EXPECT_EQ(win::MsgBox("¿Realmente desea eliminar este registro?", 36), win::vbYes);
    EXPECT_EQ(win::MsgBox("¿Otra vez?", win::vbYesNo + win::vbQuestion), win::vbNo);
    EXPECT_EQ(win::MsgBox("¡ERROR FATAL  DEL SISTEMA!", win::vbCritical, "Velmora-Vuvazu"), win::vbOK);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].style, 36);
    EXPECT_TRUE(boxes.shown()[0].title.isEmpty());
    EXPECT_EQ(boxes.shown()[2].text, "¡ERROR FATAL  DEL SISTEMA!");
    EXPECT_EQ(boxes.shown()[2].style, 16);
    EXPECT_EQ(boxes.shown()[2].title, "Velmora-Vuvazu");
    EXPECT_EQ(boxes.unexpected(), 1);  // the OK box had no scripted answer
}

TEST(ScriptedMessageBoxes, UnscriptedQuestionsAnswerNo)
{
    win::ScriptedMessageBoxes boxes;
    EXPECT_EQ(win::MsgBox("¿Seguro?", 36), win::vbNo);
    EXPECT_EQ(boxes.unexpected(), 1);
}

TEST(ScriptedMessageBoxes, NestedDoublesRestoreTheOuterOne)
{
    win::ScriptedMessageBoxes outer;
    {
        win::ScriptedMessageBoxes inner;
        win::MsgBox("a");
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    win::MsgBox("b");
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].text, "b");
}
