// The date picker of the forms: the system's short date with a four-digit year, a calendar pop-up,
// and typing that ends as the date typed. Digits go into the section they are typed in and move
// on when it is full; a day beyond the shown month's length is kept until the month and year are
// typed. The value changes when the typing ends (focus leaves, Enter, a step, the calendar): to
// the date typed, or, when that date does not exist, back to the date shown before the typing
// began, so the user sees the refusal.
#pragma once

#include <QDateEdit>

#include <optional>
#include <vector>

namespace win {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Ends a typing in progress as the user leaving the picker would.
    void finishTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // While a typing is in progress its text is as typed: the base's check would make a day
    // beyond the month's length the month's last day.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One field of the display format: its letter (d, M or y) and the width it is padded to.
    struct Field {
        QChar kind;
        int width = 0;
    };
    struct Typing {
        QDateTime before;           // the value when the typing began
        int values[3] = {0, 0, 0};  // the fields' values, in the format's order
        int section = 0;            // the field typed into
        QString digits;             // what was typed into it so far
        bool advanced = false;      // the last digit filled its section and moved on
        int selStart = 0, selLength = 0;
    };

    bool startTyping();
    int sectionAt(int position) const;
    void typeDigit(int digit);
    void moveTo(int section);
    void leaveSection();
    std::optional<QDate> composed() const;
    void showTyping();

    std::vector<Field> m_fields;
    QString m_separator;
    std::vector<std::pair<int, int>> m_spans;  // each field's start and length in the text shown
    std::optional<Typing> m_typing;
    bool m_committing = false;
};

}  // namespace win
