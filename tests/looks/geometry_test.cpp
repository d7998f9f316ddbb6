#include "windows_walk.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QRect>
#include <QWidget>

namespace {

QString describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class WindowGeometry : public looks::WindowWalk { };

// No shown control or frame of a window runs past its container: neither past the window's inside
// nor past the frame it lies in. A frame cut by its window loses its lower edge; a control at the
// edge loses part of itself.
TEST_P(WindowGeometry, EveryShownControlLiesInsideItsContainer)
{
    walk([](ChildWindow* window, const QString& state) {
        looks::forEachShownControl(window->client(), [&](QWidget* control) {
            const QWidget* parent = control->parentWidget();
            EXPECT_TRUE(parent->rect().contains(control->geometry()))
                << window->objectName().toStdString() << ", " << state.toStdString() << ": "
                << control->objectName().toStdString() << " " << describe(control->geometry()).toStdString()
                << " outside " << parent->objectName().toStdString() << " " << describe(parent->rect()).toStdString();
        });
    });
}

// Every shown control in a frame lies wholly in the frame's inside: below its caption and within
// its line, as the layouts place them.
TEST_P(WindowGeometry, EveryControlInAFrameLiesBelowItsCaptionWithinItsLine)
{
    walk([](ChildWindow* window, const QString& state) {
        looks::forEachShownControl(window->client(), [&](QWidget* control) {
            const auto* frame = qobject_cast<const QGroupBox*>(control->parentWidget());
            if (!frame)
                return;
            const QRect inside = frame->contentsRect();
            EXPECT_TRUE(inside.contains(control->geometry()))
                << window->objectName().toStdString() << ", " << state.toStdString() << ": "
                << control->objectName().toStdString() << " " << describe(control->geometry()).toStdString()
                << " outside the inside of " << frame->objectName().toStdString() << " \""
                << frame->title().toStdString() << "\" " << describe(inside).toStdString();
        });
    });
}

INSTANTIATE_TEST_SUITE_P(EveryWindowOfTheTree, WindowGeometry, ::testing::ValuesIn(moduleNodes()), looks::windowName);

}  // namespace
