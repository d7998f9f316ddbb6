// Geometry written in twips (1/1440 inch), converted to pixels in this one place: 15 twips per
// pixel, as on a 96 dpi screen.
#pragma once

class QWidget;

namespace twips {

inline constexpr int kPerPixel = 15;

// A control's place within its container.
struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
};

int toPixels(double twips);
int fromPixels(int pixels);

void setGeometry(QWidget* widget, double left, double top, double width, double height);
void setGeometry(QWidget* widget, const Rect& rect);
void move(QWidget* widget, double left, double top);
void resize(QWidget* widget, double width, double height);
void setLeft(QWidget* widget, double left);
void setTop(QWidget* widget, double top);
int left(const QWidget* widget);
int top(const QWidget* widget);
int width(const QWidget* widget);
int height(const QWidget* widget);

// The centring rule: left = main width / 2 - own width / 2, computed in single precision.
float centredLeft(float mainWidth, float ownWidth);

// Width of the primary screen in twips.
int screenWidth();

}  // namespace twips
