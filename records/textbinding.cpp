#include "textbinding.h"

#include "win/controls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace textbinding {

namespace {

// The column's text as read, and the control's text right after it was shown.
constexpr char kStored[] = "vazariStoredText";
constexpr char kShown[] = "vazariShownText";

bool isMultiLine(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

bool put(QWidget* control, const QString& text)
{
    if (auto* combo = qobject_cast<win::ComboBox*>(control))
        combo->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else
        return false;
    return true;
}

}  // namespace

bool isText(const QWidget* control)
{
    return qobject_cast<const win::ComboBox*>(control) || qobject_cast<const QLineEdit*>(control)
        || isMultiLine(control);
}

QString shownText(const QWidget* control)
{
    if (auto* combo = qobject_cast<const win::ComboBox*>(control))
        return combo->text();
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    return {};
}

bool show(QWidget* control, const QString& stored)
{
    QString text = stored;
    if (isMultiLine(control))
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!put(control, text))
        return false;
    control->setProperty(kStored, stored);
    control->setProperty(kShown, shownText(control));
    return true;
}

bool setText(QWidget* control, const QString& text)
{
    if (!put(control, text))
        return false;
    control->setProperty(kStored, QVariant());
    control->setProperty(kShown, QVariant());
    return true;
}

QString value(const QWidget* control)
{
    const QString text = shownText(control);
    const QVariant shown = control->property(kShown);
    if (shown.isValid() && shown.toString() == text)
        return control->property(kStored).toString();
    if (!isMultiLine(control))
        return text;
    QString stored = text;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(u'\n', QStringLiteral("\r\n"));
    return stored;
}

}  // namespace textbinding
