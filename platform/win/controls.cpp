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
    // Exclusivity is kept by the group, so that a group can hold no chosen option.
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            unchooseOthers();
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

void OptionButton::unchooseOthers()
{
    if (m_group) {
        for (OptionButton* other : m_group->buttons())
            if (other != this)
                other->setChecked(false);
        return;
    }
    // Compatibility for windows that have no OptionGroup yet: the siblings of the same parent
    // whose objectName has the same prefix before "_" form the group.
    if (!parentWidget())
        return;
    const QString prefix = objectName().section(u'_', 0, 0);
    for (auto* other : parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && !other->m_group && other->objectName().section(u'_', 0, 0) == prefix)
            other->setChecked(false);
    }
}

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

OptionGroup::~OptionGroup()
{
    for (OptionButton* button : m_buttons)
        button->m_group = nullptr;
}

OptionButton* OptionGroup::add(OptionButton* button)
{
    if (button->m_group == this)
        return button;
    if (button->m_group)
        button->m_group->remove(button);
    button->m_group = this;
    m_buttons.push_back(button);
    // Only the pointer is dropped: the button is no longer an OptionButton when it tells.
    connect(button, &QObject::destroyed, this, [this, button] { std::erase(m_buttons, button); });
    // A group holds one choice at most, whatever its buttons held before.
    if (button->isChecked() && chosen() != button)
        button->setChecked(false);
    return button;
}

void OptionGroup::remove(OptionButton* button)
{
    std::erase(m_buttons, button);
    if (button->m_group == this) {
        button->m_group = nullptr;
        disconnect(button, &QObject::destroyed, this, nullptr);
    }
}

OptionButton* OptionGroup::chosen() const
{
    for (OptionButton* button : m_buttons)
        if (button->isChecked())
            return button;
    return nullptr;
}

int OptionGroup::chosenIndex() const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return int(i);
    return -1;
}

void OptionGroup::choose(int index)
{
    if (index < 0 || index >= count()) {
        clear();
        return;
    }
    m_buttons[std::size_t(index)]->setValue(true);
}

void OptionGroup::clear()
{
    for (OptionButton* button : m_buttons)
        button->setValue(false);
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
