#include "desktop.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTextEdit>
#include <qdrawutil.h>

namespace win {

namespace {

// A narrow face of the desktop's kind: at 7.5 points its captions are as wide as the layouts'
// 8-point face's, and fit their rooms.
constexpr char kModuleFace[] = "DejaVu Sans Condensed";
// The face the layouts name for their bold titles.
constexpr char kLayoutsFace[] = "MS Sans Serif";

constexpr char kShowsBeginning[] = "vazariShowsBeginning";

constexpr int kCaptionIndent = 6;  // pixels from the frame's left edge to its caption

// Frames as the desktop draws them: an etched line whose top runs through the middle of the
// caption, the caption over it; the inside starts below the caption.
class DesktopStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox))
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = box->rect;
        const int caption = box->fontMetrics.height();
        switch (part) {
        case SC_GroupBoxFrame: return r.adjusted(0, caption / 2, 0, 0);
        case SC_GroupBoxContents: return r.adjusted(2, box->text.isEmpty() ? caption / 2 + 2 : caption, -2, -2);
        case SC_GroupBoxLabel: {
            if (box->text.isEmpty())
                return {};
            const int width = box->fontMetrics.horizontalAdvance(box->text) + 4;
            return QRect(r.left() + kCaptionIndent, r.top(), std::min(width, r.width() - 2 * kCaptionIndent), caption);
        }
        default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (box->subControls & SC_GroupBoxFrame) {
            const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
            painter->save();
            QRegion around(box->rect);
            if (!label.isEmpty())
                around -= label;
            painter->setClipRegion(around);
            qDrawShadeRect(painter, frame.adjusted(0, 0, -1, -1), box->palette, true, 1, 0);
            painter->restore();
        }
        if ((box->subControls & SC_GroupBoxLabel) && !label.isEmpty()) {
            const QColor colour = box->textColor.isValid() ? box->textColor : box->palette.color(QPalette::WindowText);
            painter->save();
            painter->setPen(colour);
            painter->drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              box->text);
            painter->restore();
        }
    }
};

// The desktop's keys, for every widget of the application.
class DesktopKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            showBeginning(watched);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return tabInTextBox(watched, key);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return enterOnButton(watched, key);
        return false;
    }

private:
    // A text the program puts into a box shows from its first character, as a stored text longer
    // than its box does on the desktop (a line edit would show its end). What the user types is
    // the box's modified text, and stays where it is typed.
    static void showBeginning(QObject* watched)
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || edit->property(kShowsBeginning).toBool())
            return;
        edit->setProperty(kShowsBeginning, true);
        const auto toBeginning = [edit] {
            if (!edit->isModified())
                edit->setCursorPosition(0);
        };
        toBeginning();
        QObject::connect(edit, &QLineEdit::textChanged, edit, toBeginning);
    }

    // A multi-line box passes Tab on as focus to the next input; with Ctrl held it does the
    // same instead of typing a tab.
    static bool tabInTextBox(QObject* watched, QKeyEvent* key)
    {
        auto* plain = qobject_cast<QPlainTextEdit*>(watched);
        auto* rich = qobject_cast<QTextEdit*>(watched);
        if (!plain && !rich)
            return false;
        if (plain)
            plain->setTabChangesFocus(true);
        else
            rich->setTabChangesFocus(true);
        if (!(key->modifiers() & Qt::ControlModifier))
            return false;
        QKeyEvent plainTab(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier, key->text(),
                           key->isAutoRepeat(), ushort(key->count()));
        QCoreApplication::sendEvent(watched, &plainTab);
        return true;
    }

    static bool enterOnButton(QObject* watched, QKeyEvent* key)
    {
        auto* button = qobject_cast<QPushButton*>(watched);
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (!button || held != Qt::NoModifier || !button->isEnabled() || !button->isVisible())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

}  // namespace

QFont moduleFont()
{
    QFont font(QString::fromLatin1(kModuleFace));
    font.setPointSizeF(kModulePointSize);
    return font;
}

void useDesktop()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app->property("vazariDesktop").toBool())
        return;
    app->setProperty("vazariDesktop", true);
    QFont::insertSubstitution(QString::fromLatin1(kLayoutsFace), QString::fromLatin1(kModuleFace));
    QApplication::setFont(moduleFont());
    QApplication::setStyle(new DesktopStyle(QApplication::style()->name()));
    app->installEventFilter(new DesktopKeys(app));
}

}  // namespace win
