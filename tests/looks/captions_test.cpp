#include "windows_walk.h"

#include "win/controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The text a caption shows, without the marks of its access key.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The width the style gives a button's caption: a push button's contents, or what a check box's
// or option button's indicator and spacing leave.
int captionRoom(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<QPushButton*>(button); push && (push->autoDefault() || push->isDefault()))
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button->style()->subElementRect(element, &option, button).width();
}

// Every caption shown on one line fits its control at the font the control has: none is cut at
// its ends or wrapped onto a second line. Labels and check boxes laid out two lines high may wrap.
TEST(WindowCaptions, EveryOneLineCaptionFitsItsControl)
{
    looks::walkWindows([](ChildWindow* window, const QString& state) {
        looks::forEachShownControl(window->client(), [&](QWidget* control) {
            QString text;
            int room = 0;
            if (auto* label = qobject_cast<QLabel*>(control)) {
                const bool severalLines = label->wordWrap() && label->height() >= 2 * label->fontMetrics().height();
                if (label->text().isEmpty() || label->textFormat() == Qt::RichText || severalLines)
                    return;
                text = label->text();
                room = label->contentsRect().width();
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                const bool severalLines = qobject_cast<win::WrappedCheckBox*>(button)
                    && button->height() >= 2 * button->fontMetrics().height();
                if (button->text().isEmpty() || severalLines)
                    return;
                text = shownText(button->text());
                room = captionRoom(button);
            } else {
                return;
            }
            const int width = control->fontMetrics().horizontalAdvance(text);
            EXPECT_FALSE(text.contains(u'\n'));
            EXPECT_LE(width, room) << window->objectName().toStdString() << ", " << state.toStdString() << ": "
                                   << control->objectName().toStdString() << " \"" << text.toStdString() << "\" at "
                                   << control->font().pointSizeF() << " pt";
        });
    });
}

}  // namespace
