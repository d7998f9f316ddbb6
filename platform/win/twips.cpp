#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace twips {

int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kPerPixel));
}

int fromPixels(int pixels)
{
    return pixels * kPerPixel;
}

void setGeometry(QWidget* widget, double left, double top, double width, double height)
{
    move(widget, left, top);
    resize(widget, width, height);
}

void setGeometry(QWidget* widget, const Rect& rect)
{
    setGeometry(widget, rect.left, rect.top, rect.width, rect.height);
}

void move(QWidget* widget, double left, double top)
{
    widget->move(toPixels(left), toPixels(top));
}

void resize(QWidget* widget, double width, double height)
{
    widget->resize(toPixels(width), toPixels(height));
}

void setLeft(QWidget* widget, double left)
{
    widget->move(toPixels(left), widget->pos().y());
}

void setTop(QWidget* widget, double top)
{
    widget->move(widget->pos().x(), toPixels(top));
}

int left(const QWidget* widget)
{
    return fromPixels(widget->pos().x());
}
int top(const QWidget* widget)
{
    return fromPixels(widget->pos().y());
}
int width(const QWidget* widget)
{
    return fromPixels(widget->width());
}
int height(const QWidget* widget)
{
    return fromPixels(widget->height());
}

float centredLeft(float mainWidth, float ownWidth)
{
    return mainWidth / 2.0f - ownWidth / 2.0f;
}

int screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? fromPixels(screen->geometry().width()) : 0;
}

}  // namespace twips
