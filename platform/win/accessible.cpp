#include "accessible.h"

#include "controls.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <mutex>
#include <vector>

namespace win {

QString spokenCaption(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                spoken += caption.at(++i);  // "&&" shows one '&'
            continue;
        }
        spoken += caption.at(i);
    }
    return spoken.simplified();
}

bool isNamedInput(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (qobject_cast<const QLineEdit*>(control))
        return !qobject_cast<const QComboBox*>(parent) && !qobject_cast<const QAbstractSpinBox*>(parent);
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control)
        || qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

namespace {

// A text that names the control beside it: a label's, or a check box's caption.
QString captionOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return spokenCaption(label->text());
    if (auto* box = qobject_cast<const QCheckBox*>(w))
        return spokenCaption(box->text());
    return {};
}

bool hasLabel(const QWidget* input)
{
    if (!input->accessibleName().isEmpty())
        return true;
    for (const QLabel* label : input->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == input)
            return true;
    return false;
}

// On one row: the two spans of height overlap by half the lower of them.
bool sameRow(const QRect& a, const QRect& b)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 >= std::min(a.height(), b.height());
}

bool sameColumn(const QRect& a, const QRect& b)
{
    return std::min(a.right(), b.right()) >= std::max(a.left(), b.left());
}

constexpr int kTolerance = 2;  // pixels a control may reach into its neighbour's room

// The labels and inputs of one container, and which label stands beside which input.
class Container {
public:
    Container(QWidget* parent, const std::vector<QWidget*>& inputs) : m_inputs(inputs)
    {
        for (QObject* child : parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && !w->isWindow() && !captionOf(w).isEmpty())
                (qobject_cast<QLabel*>(w) ? m_labels : m_boxes).push_back(w);
        }
        for (QWidget* input : m_inputs) {
            m_left[input] = leftLabel(input);
            m_above[input] = aboveLabel(input);
            ++m_rowUses[m_left[input]];
            ++m_columnUses[m_above[input]];
        }
    }

    void name() const
    {
        for (QWidget* input : m_inputs)
            if (!hasLabel(input))
                name(input);
    }

private:
    void name(QWidget* input) const
    {
        QWidget* row = m_left.value(input);
        QWidget* column = m_above.value(input);
        const bool rowShared = row && m_rowUses.value(row) > 1;
        const bool columnShared = column && m_columnUses.value(column) > 1;
        const bool rowOwn = row && !inputBetween(row, input) && !(rowShared && columnShared);
        const bool columnOwn = column && !inputBetween(column, input) && !columnShared && !row && near(column, input);
        if (rowOwn)
            own(row, input);
        else if (row && column)
            input->setAccessibleName(captionOf(firstOfRow(input)) + QStringLiteral(" – ") + captionOf(column));
        else if (columnOwn)
            own(column, input);
        else if (column && (columnShared || near(column, input)))
            input->setAccessibleName(captionOf(column));
        else if (rowShared)
            input->setAccessibleName(captionOf(firstOfRow(input)));
        else if (auto* frame = qobject_cast<QGroupBox*>(input->parentWidget()); frame && m_inputs.size() == 1)
            input->setAccessibleName(spokenCaption(frame->title()));  // a frame around it alone
    }

    // The label becomes the input's buddy; its caption, cleaned, is the name where the label's
    // text would carry more (a check box cannot be a buddy: its caption is the name).
    static void own(QWidget* label, QWidget* input)
    {
        auto* text = qobject_cast<QLabel*>(label);
        if (text && !text->buddy()) {
            text->setBuddy(input);
            // A combo box would be named by its text before its buddy.
            QString shown = text->text();
            if (shown.remove(u'&') == captionOf(text) && !qobject_cast<QComboBox*>(input))
                return;
        }
        input->setAccessibleName(captionOf(label));
    }

    // The nearest label on the input's row to its left: a label, or a check box right beside it.
    QWidget* leftLabel(const QWidget* input) const
    {
        const QRect r = input->geometry();
        QWidget* best = rowLabel(input, [](const QRect& l, const QRect& b) { return l.right() > b.right(); });
        for (QWidget* box : m_boxes) {
            const QRect b = box->geometry();
            if (sameRow(b, r) && b.right() <= r.left() + kTolerance && (!best || b.right() > best->geometry().right())
                && !inputBetween(box, input))
                best = box;
        }
        return best;
    }

    // The first label of the input's row: in a table, the row's own.
    QWidget* firstOfRow(const QWidget* input) const
    {
        QWidget* first = rowLabel(input, [](const QRect& l, const QRect& f) { return l.left() < f.left(); });
        return first ? first : m_left.value(input);
    }

    // Of the labels on the input's row to its left, the one `before` puts first.
    template <typename Before> QWidget* rowLabel(const QWidget* input, Before before) const
    {
        const QRect r = input->geometry();
        QWidget* chosen = nullptr;
        for (QWidget* label : m_labels) {
            const QRect l = label->geometry();
            if (sameRow(l, r) && l.right() <= r.left() + kTolerance && (!chosen || before(l, chosen->geometry())))
                chosen = label;
        }
        return chosen;
    }

    // The nearest label above the input that shares some of its width; of two on one line, the
    // one that shares more.
    QWidget* aboveLabel(const QWidget* input) const
    {
        const QRect r = input->geometry();
        const auto shared = [&r](const QRect& l) {
            return std::min(l.right(), r.right()) - std::max(l.left(), r.left());
        };
        QWidget* best = nullptr;
        for (QWidget* label : m_labels) {
            const QRect l = label->geometry();
            if (!sameColumn(l, r) || sameRow(l, r) || l.bottom() > r.top() + kTolerance)
                continue;
            const QRect b = best ? best->geometry() : QRect();
            if (!best || l.bottom() > b.bottom() + kTolerance
                || (l.bottom() >= b.bottom() - kTolerance && shared(l) > shared(b)))
                best = label;
        }
        return best;
    }

    // A label just above is near: no farther than twice the input's height (or two lines).
    static bool near(const QWidget* label, const QWidget* input)
    {
        const int gap = input->geometry().top() - label->geometry().bottom();
        return gap <= std::max(2 * std::min(input->height(), 60), 2 * label->height());
    }

    // Whether another input stands between a label and the input it might name.
    bool inputBetween(const QWidget* label, const QWidget* input) const
    {
        const QRect l = label->geometry();
        const QRect r = input->geometry();
        const bool left = sameRow(l, r) && l.right() <= r.left() + kTolerance;
        for (const QWidget* other : m_inputs) {
            if (other == input)
                continue;
            const QRect o = other->geometry();
            if (left ? sameRow(o, r) && o.left() >= l.right() - kTolerance && o.right() <= r.left() + kTolerance
                     : sameColumn(o, r) && o.top() >= l.bottom() - kTolerance && o.bottom() <= r.top() + kTolerance)
                return true;
        }
        return false;
    }

    std::vector<QWidget*> m_inputs;
    std::vector<QWidget*> m_labels;
    std::vector<QWidget*> m_boxes;
    QHash<const QWidget*, QWidget*> m_left;
    QHash<const QWidget*, QWidget*> m_above;
    QHash<const QWidget*, int> m_rowUses;
    QHash<const QWidget*, int> m_columnUses;
};

bool insideItemView(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

}  // namespace

void nameInputs(QWidget* root)
{
    for (QGroupBox* frame : root->findChildren<QGroupBox*>())
        if (frame->accessibleName().isEmpty() && !spokenCaption(frame->title()).isEmpty())
            frame->setAccessibleName(spokenCaption(frame->title()));
    std::vector<QWidget*> parents;
    QHash<QWidget*, std::vector<QWidget*>> inputs;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !isNamedInput(w) || insideItemView(w, root))
            continue;
        QWidget* parent = w->parentWidget();
        if (!inputs.contains(parent))
            parents.push_back(parent);
        inputs[parent].push_back(w);
    }
    for (QWidget* parent : parents)
        Container(parent, inputs.value(parent)).name();
}

void keepDataOnly(QWidget* control)
{
    control->hide();
    control->setWindowFlag(Qt::Window);
}

namespace {

// An OptionButton keeps its own exclusivity (its group may hold no choice), which the toolkit
// would report as a check box; it is announced as the option button it is.
class AccessibleOption : public QAccessibleWidget {
public:
    explicit AccessibleOption(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton)
    {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? spokenCaption(button()->text()) : name;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == toggleAction() || action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* controlsFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(OptionButton::staticMetaObject.className()))
        if (auto* button = qobject_cast<OptionButton*>(object))
            return new AccessibleOption(button);
    return nullptr;
}

}  // namespace

void installAccessibleControls()
{
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(controlsFactory); });
}

}  // namespace win
