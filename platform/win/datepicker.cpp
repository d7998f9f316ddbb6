/*
 * Implements DatePicker's own digit entry on top of QDateEdit. While the user types, a Typing
 * record holds the three field values apart from the edit's value. startTyping builds the record
 * from the display format, typeDigit and moveTo change it, and showTyping writes it into the line
 * edit with the edit's signals blocked; meanwhile validate and fixup stand aside so the base does
 * not rework that text. finishTyping turns the record into a date and sets it. Focus leaving, a
 * mouse press, the wheel, hiding, disabling and most other keys call it before the base handles
 * the event, and a value set from code drops the record.
 */
#include "datepicker.h"

#include "dates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace win {

namespace {

// The largest value a section can hold, used to tell when no further digit can fit; digitsOf gives
// the digits a section takes before it is full.
int maxOf(QChar kind)
{
    return kind == u'd' ? 31 : kind == u'M' ? 12 : 9999;
}

int digitsOf(QChar kind)
{
    return kind == u'y' ? 4 : 2;
}

// Two-digit years as the platform reads them: 30 to 99 in the 1900s, 00 to 29 in the 2000s.
int fullYear(int twoDigits)
{
    // Example: 29 becomes 2029 and 30 becomes 1930.
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(shortDateFormat());
    setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    // today() follows a clock installed with setClock.
    setDate(today());
    // A value set from code ends a typing in progress.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // m_committing is true only during finishTyping's own setDateTime, so this handler drops
        // the record only for changes made from elsewhere.
        if (!m_committing)
            m_typing.reset();
    });
}

bool DatePicker::startTyping()
{
    // Once a typing has begun, it keeps the fields parsed when it began.
    if (m_typing)
        return true;
    // The fields of the display format and the separators between them.
    std::vector<Field> fields;
    std::vector<QString> separators;
    QString pending;
    for (const QChar c : displayFormat()) {
        if (c == u'd' || c == u'M' || c == u'y') {
            // A repeat of the same letter with nothing in between widens the field, so "dd" is one
            // field of width 2.
            if (!fields.empty() && fields.back().kind == c && pending.isEmpty()) {
                ++fields.back().width;
                continue;
            }
            // Each field after the first records the text before it as its separator, which may be
            // empty.
            if (!fields.empty())
                separators.push_back(pending);
            else if (!pending.isEmpty())
                return false;  // text before the first field: not a form this picker types into
            pending.clear();
            fields.push_back({c, 1});
        } else {
            pending += c;
        }
    }
    // Example: "dd/MM/yyyy" gives fields d 2, M 2 and y 4 with separators "/" and "/". A format
    // ending in text, or with other than three fields, is refused.
    if (fields.size() != 3 || !pending.isEmpty())
        return false;
    for (Field& f : fields) {
        // The year is shown with four digits, whatever the format's letters.
        if (f.kind == u'y')
            f.width = 4;
    }
    m_fields = std::move(fields);
    // Only the first separator is kept, and it is shown between every pair of fields.
    m_separator = separators.front();

    // Values start from the date currently shown, so sections the user does not type keep their
    // part of it.
    Typing t;
    t.before = dateTime();
    const QDate d = t.before.date();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QChar k = m_fields[i].kind;
        t.values[i] = k == u'd' ? d.day() : k == u'M' ? d.month() : d.year();
    }
    m_typing = t;
    showTyping();  // the same text, with the spans known
    QLineEdit* edit = lineEdit();
    m_typing->section = sectionAt(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    showTyping();
    return true;
}

int DatePicker::sectionAt(int position) const
{
    // For "05/11/2024" the spans are (0,2), (3,2) and (6,4): positions 0 to 2 give section 0, 3 to
    // 5 give section 1, and anything later gives the last. A position on a separator belongs to
    // the section before it.
    for (size_t i = 0; i + 1 < m_spans.size(); ++i) {
        if (position <= m_spans[i].first + m_spans[i].second)
            return int(i);
    }
    return int(m_spans.size()) - 1;
}

void DatePicker::showTyping()
{
    Typing& t = *m_typing;
    QString text;
    m_spans.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        // Only the section being typed shows its partial digits, and the others show their values;
        // all are padded with zeros to the field width, so "3" typed into the day reads "03".
        const bool typed = int(i) == t.section && !t.digits.isEmpty();
        const QString part = (typed ? t.digits : QString::number(t.values[i])).rightJustified(f.width, u'0');
        m_spans.emplace_back(int(text.size()), int(part.size()));
        text += part;
        if (i + 1 < m_fields.size())
            text += m_separator;
    }
    QLineEdit* edit = lineEdit();
    // Blocking the edit's signals keeps the base from treating this text as a user edit.
    const QSignalBlocker block(edit);
    if (edit->text() != text)
        edit->setText(text);
    // Selecting the whole section shows where the next digit goes; the selection is also recorded
    // so that typeDigit can tell when a click has moved it.
    const auto [start, length] = m_spans[size_t(t.section)];
    edit->setSelection(start, length);
    t.selStart = start;
    t.selLength = length;
}

std::optional<QDate> DatePicker::composed() const
{
    const Typing& t = *m_typing;
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QChar k = m_fields[i].kind;
        (k == u'd' ? day : k == u'M' ? month : year) = t.values[i];
    }
    // Example: day 31 with month 2 is no date. Such a day is kept while typing and is judged only
    // here.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    const QDate date(year, month, day);
    // Dates outside the picker's range are refused too, such as year 202 from three typed digits.
    if (date < minimumDate() || date > maximumDate())
        return std::nullopt;
    return date;
}

// The section's digits are final: a year of one or two digits is read as the platform reads it.
void DatePicker::leaveSection()
{
    Typing& t = *m_typing;
    // One or two year digits become a full year (7 becomes 2007, 45 becomes 1945); three or four
    // digits are taken as they are.
    if (m_fields[size_t(t.section)].kind == u'y' && !t.digits.isEmpty() && t.digits.size() <= 2)
        t.values[t.section] = fullYear(t.digits.toInt());
    t.digits.clear();
}

void DatePicker::moveTo(int section)
{
    leaveSection();
    // A move by arrow or separator cancels any pending automatic advance, so a separator typed
    // next moves on again.
    m_typing->advanced = false;
    m_typing->section = std::clamp(section, 0, int(m_fields.size()) - 1);
    showTyping();
}

void DatePicker::typeDigit(int digit)
{
    Typing& t = *m_typing;
    QLineEdit* edit = lineEdit();
    // A click or a double click put the user into another section since the last digit.
    if (edit->selectionStart() != t.selStart || edit->selectedText().size() != t.selLength) {
        const int position = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        moveTo(sectionAt(position));
    }
    const Field& f = m_fields[size_t(t.section)];
    const int max = maxOf(f.kind);
    const int width = digitsOf(f.kind);
    const QString one(QChar(u'0' + digit));
    QString digits = t.digits + one;
    // Example: day "3" then "5" gives 35 > 31, so the day starts over as 5; "0" then "0" is no
    // day, so it starts over as 0. The year accepts any digits.
    if (f.kind != u'y' && (digits.toInt() > max || (digits.size() == width && digits.toInt() == 0)))
        digits = one;  // no such value: the digit begins the section anew
    t.digits = digits;
    t.values[t.section] = digits.toInt();
    // A section is full at its width, or when one more digit would pass its maximum. A day of 4
    // (40 > 31) or a month of 2 moves on at once, while a day of 0 to 3 or a month of 0 or 1 waits
    // for a second digit.
    const bool full = digits.size() >= width || (f.kind != u'y' && digits.toInt() * 10 > max);
    t.advanced = full && t.section + 1 < int(m_fields.size());
    if (full) {
        t.digits.clear();
        // A full last section stays selected with its digits cleared, so a further digit starts
        // the year anew.
        t.section = std::min(t.section + 1, int(m_fields.size()) - 1);
    }
    showTyping();
}

void DatePicker::finishTyping()
{
    if (!m_typing)
        return;
    leaveSection();
    const std::optional<QDate> date = composed();
    const Typing t = *m_typing;
    // The record is dropped before setDateTime, so validate and fixup act as usual on the
    // committed value.
    m_typing.reset();
    // An impossible or out-of-range date beeps and restores the value from before the typing.
    if (!date)
        QApplication::beep();
    m_committing = true;
    // Only the date comes from the typing; the time of day is kept.
    setDateTime(date ? QDateTime(*date, dateTime().time()) : t.before);
    m_committing = false;
    {
        const QSignalBlocker block(lineEdit());
        // The text is rewritten from the value so that it shows the value even when setDateTime
        // had nothing to change.
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    // The base's current section follows the one last typed in.
    if (hasFocus())
        setCurrentSectionIndex(t.section);
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Shift and keypad modifiers are ignored, so keypad digits and shifted separators type like
    // plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool plain = modifiers == Qt::NoModifier;
    if (plain && text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        // The digit is accepted even when no typing starts (read-only, or a format startTyping
        // refuses), so the base never receives digit keys.
        if (!isReadOnly() && startTyping())
            typeDigit(text[0].unicode() - u'0');
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // With no typing in progress, or with Ctrl or Alt held, the base handles these keys.
        if (m_typing && plain) {
            const int last = int(m_fields.size()) - 1;
            const int s = m_typing->section;
            const int key = event->key();
            moveTo(key == Qt::Key_Left ? s - 1 : key == Qt::Key_Right ? s + 1 : key == Qt::Key_Home ? 0 : last);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        event->accept();  // a section is never left empty
        return;
    case Qt::Key_Escape:
        if (m_typing) {
            const QDateTime before = m_typing->before;
            // Escape restores the value from before the typing, rewrites the text, and still
            // passes to the base.
            m_typing.reset();
            setDateTime(before);
            const QSignalBlocker block(lineEdit());
            lineEdit()->setText(textFromDateTime(dateTime()));
        }
        break;
    default:
        if (plain && text.size() == 1 && (text[0].isPrint() || text[0] == u' ')) {
            // A separator moves to the next section; any other character is no part of a date.
            // A separator typed right after a full section moved on by itself is that move.
            if (!text[0].isLetterOrNumber() && !isReadOnly() && startTyping()) {
                // Example: in "dd/MM/yyyy", typing 5 fills the day and moves to the month; a "/"
                // typed next is taken as that move and does not jump on to the year.
                if (m_typing->advanced)
                    m_typing->advanced = false;
                else
                    moveTo(m_typing->section + 1);
            }
            event->accept();
            return;
        }
        // These would change the text behind the typing's back, so they are refused.
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
            || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            event->accept();
            return;
        }
        // Any other key ends the typing first, so keys such as Up or Enter act on the typed date.
        finishTyping();  // a step, Enter, the calendar: from the date typed
        break;
    }
    QDateEdit::keyPressEvent(event);
}

QValidator::State DatePicker::validate(QString& input, int& pos) const
{
    // Intermediate keeps the base from accepting or correcting the text while the record is in
    // use.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab leaves the picker, as it leaves any other input.
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    // This and the handlers below commit the typing before the base handles the event, so the base
    // works from the committed value.
    finishTyping();
    QDateEdit::focusOutEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    finishTyping();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    finishTyping();
    QDateEdit::wheelEvent(event);
}

void DatePicker::hideEvent(QHideEvent* event)
{
    finishTyping();
    QDateEdit::hideEvent(event);
}

void DatePicker::changeEvent(QEvent* event)
{
    // Only becoming disabled ends a typing; being enabled does not.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        finishTyping();
    QDateEdit::changeEvent(event);
}

}  // namespace win
