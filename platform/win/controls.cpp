#include "controls.h"

#include <QLineEdit>

namespace win {

QString arrayName(const QString& array, int index)
{
    return array + u'_' + QString::number(index);
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // Exclusivity is kept by the group's code, so that a group can hold no chosen option.
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            // Un-choose the siblings of the same group (same parent and same objectName prefix).
            const QString prefix = objectName().section(u'_', 0, 0);
            if (parentWidget()) {
                for (auto* other : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly)) {
                    if (other != this && other->objectName().section(u'_', 0, 0) == prefix)
                        other->setChecked(false);
                }
            }
            emit Click();
        }
    });
    // A click on a chosen option keeps it chosen, as option buttons do.
    connect(this, &QRadioButton::clicked, this, [this](bool on) {
        if (!on)
            setChecked(true);
    });
}

void OptionButton::setValue(bool value)
{
    setChecked(value);
}

ComboBox::ComboBox(bool editable, QWidget* parent) : QComboBox(parent)
{
    setEditable(editable);
    if (editable) {
        setInsertPolicy(QComboBox::NoInsert);
        // The text stays as typed: no completion to a list item, and leaving the box does not
        // choose the item whose text matches (which would raise Click and change the case).
        setCompleter(nullptr);
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    }
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
}

QString ComboBox::text() const
{
    return isEditable() ? lineEdit()->text() : currentText();
}

void ComboBox::setList(const QStringList& items)
{
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    if (isEditable())
        lineEdit()->clear();
}

void ComboBox::setText(const QString& text)
{
    if (isEditable()) {
        const QSignalBlocker block(this);
        lineEdit()->setText(text);
        return;
    }
    const int index = findText(text, Qt::MatchExactly);
    setCurrentIndex(index);
    if (index >= 0)
        emit Click();
}

}  // namespace win
