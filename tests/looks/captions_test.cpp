#include "windows_walk.h"

#include "win/accessible.h"
#include "win/controls.h"
#include "win/desktop.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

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

class WindowCaptions : public looks::WindowWalk { };

// Every caption shown on one line fits its control at the font the control has: none is cut at
// its ends or wrapped onto a second line. Labels and check boxes laid out two lines high may wrap.
TEST_P(WindowCaptions, EveryOneLineCaptionFitsItsControl)
{
    walk([](ChildWindow* window, const QString& state) {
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

// Every caption of every window has the module's one face and size; only bold texts and the texts
// the layouts give a face of their own (the routine's titles, the risk score) have another.
TEST_P(WindowCaptions, EveryCaptionHasTheModulesOneFace)
{
    const QFont module = win::moduleFont();
    walk([&](ChildWindow* window, const QString& state) {
        // Shown or not: a tab's page or a cascade's rows take their faces when they are made.
        for (QWidget* control : window->client()->findChildren<QWidget*>()) {
            const bool caption = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control);
            if (!caption || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QFont font = control->font();
            if (font.bold() || font.family() != module.family())
                continue;
            EXPECT_EQ(font.pointSizeF(), module.pointSizeF())
                << window->objectName().toStdString() << ", " << state.toStdString() << ": "
                << control->objectName().toStdString() << " \"" << control->property("text").toString().toStdString()
                << "\" has a face of its own";
        }
    });
}

// A combo box shows every item whole in its list, which may be wider than the box; a list-only
// combo also shows each item whole in its box once chosen.
TEST_P(WindowCaptions, EveryComboShowsItsTextAndItsItemsWhole)
{
    walk([](ChildWindow* window, const QString& state) {
        looks::forEachShownControl(window->client(), [&](QWidget* control) {
            auto* combo = qobject_cast<QComboBox*>(control);
            if (!combo)
                return;
            const std::string where = window->objectName().toStdString() + ", " + state.toStdString() + ": "
                + combo->objectName().toStdString();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // A list-only combo shows the item chosen in its box, whichever it is.
            const int shown = field.width() - 2;
            for (int i = 0; i < combo->count() && !combo->isEditable(); ++i)
                EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), shown)
                    << where << " item \"" << combo->itemText(i).toStdString() << "\" cut in its box";
            if (combo->count() == 0)
                return;
            combo->showPopup();
            QAbstractItemView* list = combo->view();
            const int room = list->viewport()->width();
            for (int i = 0; i < combo->count(); ++i) {
                const QModelIndex item = combo->model()->index(i, combo->modelColumn());
                EXPECT_LE(list->sizeHintForIndex(item).width(), room)
                    << where << " item \"" << combo->itemText(i).toStdString() << "\" cut in its list";
            }
            combo->hidePopup();
        });
    });
}

// Where a label's text stands within its parent.
QRect textRect(const QLabel* label)
{
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text()).translated(label->pos());
}

// What a label's text must keep clear of: an input or a button, a line, a ruling one pixel or two
// thick.
bool isObstacle(const QWidget* w)
{
    if (win::isNamedInput(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const win::Line*>(w))
        return true;
    return qobject_cast<const QFrame*>(w) && !qobject_cast<const QLabel*>(w) && std::min(w->width(), w->height()) <= 2;
}

// No label's text runs into a line, or touches an input or a button beside it: a pixel at least
// lies between them.
TEST_P(WindowCaptions, NoLabelRunsIntoALineOrTouchesAnInput)
{
    walk([](ChildWindow* window, const QString& state) {
        looks::forEachShownControl(window->client(), [&](QWidget* control) {
            auto* label = qobject_cast<QLabel*>(control);
            if (!label || label->text().isEmpty() || label->textFormat() == Qt::RichText)
                return;
            const QRect text = textRect(label).adjusted(-1, 0, 1, 0);
            for (QObject* o : label->parentWidget()->children()) {
                auto* other = qobject_cast<QWidget*>(o);
                if (!other || other == label || other->isWindow() || !other->isVisible() || !isObstacle(other))
                    continue;
                EXPECT_FALSE(text.intersects(other->geometry()))
                    << window->objectName().toStdString() << ", " << state.toStdString() << ": \""
                    << label->text().toStdString() << "\" runs into " << other->objectName().toStdString();
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(EveryWindowOfTheTree, WindowCaptions, ::testing::ValuesIn(moduleNodes()), looks::windowName);

}  // namespace
