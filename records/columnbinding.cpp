#include "columnbinding.h"

#include "records/textbinding.h"
#include "win/controls.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Dates carry no time zone in the database: compare and store them as plain local clock values.
QDateTime clockValue(const QDate& date, const QTime& time)
{
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

ColumnBinding make(QWidget* control, const QString& column, std::function<void(const QVariant&)> show,
                   std::function<std::optional<QVariant>()> value)
{
    ColumnBinding b;
    b.control = control;
    b.column = column;
    b.show = std::move(show);
    b.value = std::move(value);
    return b;
}

}  // namespace

namespace bind {

ColumnBinding text(const QString& column, QLineEdit* box)
{
    return make(
        box, column, [box](const QVariant& v) { textbinding::show(box, v.toString()); },
        [box]() -> std::optional<QVariant> { return textbinding::value(box); });
}

ColumnBinding text(const QString& column, QPlainTextEdit* box)
{
    return make(
        box, column, [box](const QVariant& v) { textbinding::show(box, v.toString()); },
        [box]() -> std::optional<QVariant> { return textbinding::value(box); });
}

ColumnBinding comboText(const QString& column, win::ComboBox* combo)
{
    return make(
        combo, column, [combo](const QVariant& v) { textbinding::show(combo, v.toString()); },
        [combo]() -> std::optional<QVariant> { return textbinding::value(combo); });
}

ColumnBinding date(const QString& column, QDateEdit* picker)
{
    return make(
        picker, column,
        [picker](const QVariant& v) {
            const QDateTime stored = v.toDateTime();
            if (stored.isValid())
                picker->setDateTime(clockValue(stored.date(), stored.time()));
        },
        [picker]() -> std::optional<QVariant> { return clockValue(picker->date(), picker->time()); });
}

ColumnBinding options(const QString& column, std::vector<Option> group, win::OptionButton* otherwise,
                      std::optional<int> whenNone)
{
    return make(
        group.empty() ? nullptr : group.front().button, column,
        [group, otherwise](const QVariant& v) {
            bool isNumber = false;
            const int stored = v.toInt(&isNumber);
            for (const Option& option : group) {
                if (isNumber && option.value == stored) {
                    option.button->setValue(true);
                    return;
                }
            }
            if (otherwise)
                otherwise->setValue(true);
            else
                for (const Option& option : group)
                    option.button->setValue(false);
        },
        [group, whenNone]() -> std::optional<QVariant> {
            for (const Option& option : group) {
                if (option.button->value())
                    return option.value;
            }
            if (whenNone)
                return *whenNone;
            return std::nullopt;
        });
}

ColumnBinding checkBox(const QString& column, win::CheckBox* box, bool asBoolean)
{
    return make(
        box, column, [box](const QVariant& v) { box->setValue(v.toBool() ? 1 : 0); },
        [box, asBoolean]() -> std::optional<QVariant> {
            if (asBoolean)
                return box->value() != 0;
            return box->value();
        });
}

ColumnBinding value(const QString& column, std::function<void(const QVariant&)> show,
                    std::function<std::optional<QVariant>()> value)
{
    return make(nullptr, column, std::move(show), std::move(value));
}

}  // namespace bind
