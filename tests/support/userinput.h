// Input as the window system delivers it: mouse and keys go to the top-level window's
// window-system window, so Qt hit-tests the point, sends enter and leave, runs the application's
// event filters and finds the focus widget, as it does for a person. A click is a motion onto the
// point followed at once by press and release, with no event-loop turn between them (a quick
// user); `pauseMs` waits between the motion and the press.
#pragma once

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace userinput {

inline QWindow* windowOf(const QWidget* w)
{
    return w->window()->windowHandle();
}

inline QPoint inWindow(const QWidget* w, QPoint local)
{
    return w->mapTo(w->window(), local);
}

inline void click(const QWidget* w, QPoint local, int pauseMs = 0, Qt::MouseButton button = Qt::LeftButton)
{
    QWindow* window = windowOf(w);
    const QPoint at = inWindow(w, local);
    QTest::mouseMove(window, at);
    if (pauseMs > 0)
        QTest::qWait(pauseMs);
    QTest::mousePress(window, button, {}, at);
    QTest::mouseRelease(window, button, {}, at);
}

inline void click(const QWidget* w, int pauseMs = 0)
{
    click(w, w->rect().center(), pauseMs);
}

inline void doubleClick(const QWidget* w, QPoint local)
{
    QWindow* window = windowOf(w);
    const QPoint at = inWindow(w, local);
    QTest::mouseMove(window, at);
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
}

// Characters typed one key at a time into whatever has the focus of w's window.
inline void type(const QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(windowOf(w), c.toLatin1());
}

inline void key(const QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(windowOf(w), key, modifiers);
}

// A point of a line edit's text in front of character `index`, found as a click would find it.
inline QPoint textPoint(QLineEdit* edit, int index)
{
    for (int x = 0; x < edit->width(); ++x) {
        const QPoint p(x, edit->height() / 2);
        if (edit->cursorPositionAt(p) > index)
            return p;
    }
    return edit->rect().center();
}

}  // namespace userinput
