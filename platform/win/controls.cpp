/*
 * Implements the controls declared in controls.h on top of the Qt widgets, mostly by turning Qt
 * signals into each control's Click. CheckBox and OptionButton raise Click from toggled, so a
 * change made by code raises it just as a click does. Option exclusivity does not come from Qt's
 * auto-exclusivity but from OptionGroup, which keeps a plain list of its buttons while each button
 * keeps a pointer back to its group; each side drops its pointer when the other is destroyed.
 * ComboBox raises Click from activated and from setText, TextArea and setMaxLength cap what the
 * user enters, and Line draws a segment placed in twips.
 */
#include "controls.h"

#include "accessible.h"
#include "datepicker.h"
#include "dates.h"
#include "twips.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace win {

QString arrayName(const QString& array, int index)
{
    return array + u'_' + QString::number(index);
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // toggled fires only on a real change, so setValue with the value already held raises no
    // Click.
    connect(this, &QCheckBox::toggled, this, [this] { emit Click(); });
}

void WrappedCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The indicator is drawn alone, where the style puts it; the caption is drawn separately below
    // so that it can word-wrap in the space to the right of the indicator.
    QStyleOptionButton indicator = option;
    indicator.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    // With no offset set, the gap is the style's label spacing plus one pixel; the caption's
    // rectangle starts that far past the indicator's right edge and spans the full height, centred
    // vertically.
    const int offset =
        m_offset >= 0 ? m_offset : 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textRect = option.rect.adjusted(indicator.rect.right() + offset, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    painter.drawItemText(textRect, flags, option.palette, isEnabled(), text(), QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, one pixel wider on each side, rather than the
        // whole control.
        focus.rect = painter.boundingRect(textRect, flags, text()).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappedCheckBox::hitButton(const QPoint& pos) const
{
    // Any point inside the widget counts as a hit, so a click on any line of the wrapped caption
    // toggles the box.
    return rect().contains(pos);
}

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    installAccessibleControls();
    // Exclusivity is kept by the group, so that a group can hold no chosen option.
    setAutoExclusive(false);
    // When chosen, the button first clears the rest of its group and only then raises Click, so a
    // Click handler already sees this as the group's single choice; being un-chosen raises
    // nothing.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            unchooseOthers();
            emit Click();
        }
    });
    // A click on a chosen option keeps it chosen, as option buttons do.
    connect(this, &QRadioButton::clicked, this, [this](bool on) {
        // With auto-exclusivity off, a click toggles a chosen button off as a check box would; on
        // is then false, and setting it back restores the choice.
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
    if (!m_group)
        return;
    // Each setChecked(false) makes the other button emit toggled(false), for which it raises no
    // Click.
    for (OptionButton* other : m_group->buttons())
        if (other != this)
            other->setChecked(false);
}

OptionGroup::OptionGroup(QObject* parent) : QObject(parent)
{
}

OptionGroup::~OptionGroup()
{
    // Buttons may outlive the group; clearing their back pointers makes unchooseOthers find no
    // group and makes add treat them as ungrouped.
    for (OptionButton* button : m_buttons)
        button->m_group = nullptr;
}

OptionButton* OptionGroup::add(OptionButton* button)
{
    // Adding the same button twice changes nothing, so the list never holds a duplicate.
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
        // Cuts every destroyed connection from the button to this group, so destroying the button
        // later no longer edits this list.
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
    // With three buttons, choose(3) or choose(-1) clears them all. choose(1) on a second button
    // that is already chosen emits no toggled, so no Click is raised.
    if (index < 0 || index >= count()) {
        clear();
        return;
    }
    m_buttons[std::size_t(index)]->setValue(true);
}

void OptionGroup::clear()
{
    // setValue(false) emits only toggled(false), for which OptionButton raises nothing.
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
    // Starts with no item selected.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] { emit Click(); });
}

QString ComboBox::text() const
{
    // An editable combo's text is whatever its line edit holds, which may be no item; a list-only
    // combo's text is the selected item's text, empty when none is selected.
    return isEditable() ? lineEdit()->text() : currentText();
}

void ComboBox::setList(const QStringList& items)
{
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    // Adding items to an empty QComboBox makes the first one current; resetting to -1 keeps the
    // list unchosen.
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
    // The match is exact and case-sensitive; when nothing matches, -1 clears the selection.
    const int index = findText(text, Qt::MatchExactly);
    setCurrentIndex(index);
    // Click is raised for every item found, even one that was already selected.
    if (index >= 0)
        emit Click();
}

void ComboBox::showPopup()
{
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, list->sizeHintForIndex(model()->index(i, modelColumn())).width());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    const int frame = 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, list);
    // Example: widest item 180 px, scroll bar 17, frame 1 on each side gives 180 + 17 + 2 + 4 =
    // 203. A 150 px box then drops a 203 px list, while a 250 px box keeps 250.
    list->setMinimumWidth(std::max(width(), widest + scrollBar + frame + 4));
    QComboBox::showPopup();
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new DatePicker(parent);
    picker->setObjectName(name);
    return picker;
}

namespace {

class MaxLength : public QValidator {
public:
    MaxLength(int length, QObject* parent) : QValidator(parent), m_length(length) { }
    // QLineEdit refuses any edit whose result would be Invalid, so typing or pasting past the
    // limit is dropped; size() counts UTF-16 units.
    State validate(QString& input, int&) const override { return input.size() <= m_length ? Acceptable : Invalid; }

private:
    int m_length;
};

}  // namespace

void setMaxLength(QLineEdit* box, int length)
{
    // The validator is parented to the box, so it is deleted with it; any earlier validator is
    // replaced.
    box->setValidator(new MaxLength(length, box));
}

TextArea::TextArea(QWidget* parent, int maxLength) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only keys that insert text are counted, namely printable characters and Enter ('\r');
    // Backspace, Delete and cursor moves pass at any length.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\r');
    // When too little room is left, the key is accepted and dropped, so it reaches neither the
    // base nor a parent.
    if (m_maxLength > 0 && inserts && room() < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (m_maxLength <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // With a limit set, only the plain text of a paste is taken, cut to the room left; when the
    // program has put in a longer text, the room is negative and nothing is inserted.
    if (source->hasText())
        insertPlainText(source->text().left(std::max<qsizetype>(0, room())));
}

qsizetype TextArea::room() const
{
    // Typing replaces the selection, so selected characters count as free: with a limit of 10 and
    // a text of 10 with 3 selected, the room is 3.
    return m_maxLength - (toPlainText().size() - textCursor().selectedText().size());
}

Line::Line(QWidget* parent, const QString& name, double x1, double y1, double x2, double y2) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const double left = std::min(x1, x2);
    const double top = std::min(y1, y2);
    // One pixel is added to the width and height, so a purely horizontal or vertical line still
    // has room to paint in.
    twips::setGeometry(this, left, top, std::abs(x2 - x1) + twips::kPerPixel, std::abs(y2 - y1) + twips::kPerPixel);
    // The end points are kept in pixels relative to the widget's top-left corner, which lies at
    // the smaller of each coordinate. For a line from (1500, 0) to (0, 600) twips, the widget
    // starts at (0, 0) and m_from is (toPixels(1500), 0).
    m_from = QPoint(twips::toPixels(x1 - left), twips::toPixels(y1 - top));
    m_to = QPoint(twips::toPixels(x2 - left), twips::toPixels(y2 - top));
    // The original twips coordinates stay readable as properties.
    setProperty("X1", x1);
    setProperty("Y1", y1);
    setProperty("X2", x2);
    setProperty("Y2", y2);
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The line is drawn in the palette's text colour.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(m_from, m_to);
}

}  // namespace win
