// A sub-window's title bar as the user meets it: where the style puts its close button and its
// caption, and mouse input sent through the main window's window-system window, so that it reaches
// whatever widget lies under the point.
#pragma once

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

namespace titlebar {

// The title bar as the style lays it out; `flags` stands for the window's own.
inline QStyleOptionTitleBar option(const QMdiSubWindow* w, Qt::WindowFlags flags)
{
    QStyleOptionTitleBar o;
    o.initFrom(w);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = flags;
    o.titleBarState = w->windowState();
    o.text = w->windowTitle();
    const int border = w->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, w) ? 0 : 4;
    o.rect = QRect(border, border, w->width() - 2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, w));
    return o;
}

inline QRect closeButton(const QMdiSubWindow* w, Qt::WindowFlags flags)
{
    const QStyleOptionTitleBar o = option(w, flags);
    return w->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, w);
}

inline QRect closeButton(const QMdiSubWindow* w)
{
    return closeButton(w, w->windowFlags());
}

// A point of the caption, away from every button.
inline QPoint onCaption(const QMdiSubWindow* w)
{
    const QStyleOptionTitleBar o = option(w, w->windowFlags());
    return w->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, w).center();
}

inline QPoint inWindow(const QWidget* w, QPoint p)
{
    return w->mapTo(w->window(), p);
}

inline void clickAt(QWidget* w, QPoint p)
{
    QWindow* window = w->window()->windowHandle();
    const QPoint at = inWindow(w, p);
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

inline void dragFrom(QWidget* w, QPoint p, QPoint by)
{
    QWindow* window = w->window()->windowHandle();
    const QPoint at = inWindow(w, p);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, at + by * step / 4);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at + by);
}

// A click on the window's close box.
inline void clickCloseBox(QMdiSubWindow* w)
{
    clickAt(w, closeButton(w).center());
}

}  // namespace titlebar
