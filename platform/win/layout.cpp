/*
 * Builds a window's controls from table entries placed in twips, shrinks captions that overflow
 * their room, and orders Tab stops by position. Layout::add picks a widget class by kind, names,
 * captions and places it through make() or prepare(), then keeps it by name so later entries can
 * name it as their parent. Fitting records each control's starting font in a property, then has
 * fittingFont apply smaller fonts to the control itself until captionFits, which measures each
 * widget kind its own way, accepts one. orderTabsByLayout walks the widget tree, cutting each
 * container's children into rows by their tops and ordering each row left to right.
 */
#include "layout.h"

#include "accessible.h"
#include "controls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

#include <algorithm>

namespace win {

namespace {

// Set on a group box by boldCaptionOnly; prepare() looks for it on every ancestor of a new
// control.
constexpr char kCaptionOnly[] = "vazariBoldCaptionOnly";
// What the fitting rules remember of a caption: the face it was made with and, for a label sized
// to its text, the room it may take (pixels).
constexpr char kLayoutFont[] = "vazariLayoutFont";
// Set only by placeLabel; while present, captionFits resizes the label to its text and compares
// that width with this room instead of with the label's contents.
constexpr char kLabelRoom[] = "vazariLabelRoom";

// Starts at the parent, so the frame keeps its own bold font, and climbs every ancestor, so a
// control inside a panel inside such a frame is also made regular.
bool insideBoldCaptionFrame(const QWidget* control)
{
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (w->property(kCaptionOnly).toBool())
            return true;
    return false;
}

// The room a caption needs: the indicator, the spacing and the text.
int captionWidth(const QAbstractButton* button)
{
    // A radio button takes the exclusive-indicator metrics; any other button takes the check box
    // ones.
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QStyle* style = button->style();
    const int indicator =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                           nullptr, button);
    // Example: an indicator of 13, a spacing of 4 and a text 60 pixels wide need 13 + 4 + 60 + 2 =
    // 79 pixels.
    return indicator + spacing + button->fontMetrics().horizontalAdvance(button->text()) + 2;
}

// Gives the control the font, but only when it is another than the one it has.
void apply(QWidget* control, const QFont& font)
{
    // fitAlone calls this on every step of the shrink loop, so an equal font is not set again.
    if (font != control->font())
        control->setFont(font);
}

// The face a caption was made with, before any fitting made it smaller.
QFont layoutFont(QWidget* control)
{
    // Only the first call records the font, before any shrinking, so fitting again later starts
    // from the full-size face rather than from one already made smaller.
    const QVariant kept = control->property(kLayoutFont);
    if (kept.isValid())
        return kept.value<QFont>();
    control->setProperty(kLayoutFont, control->font());
    return control->font();
}

// The room a push button's caption has: the contents less the button's margins.
int buttonRoom(const QPushButton* button)
{
    // Measured with the same option the style paints from; default and auto-default buttons get
    // that feature so their contents rect matches how they are drawn.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isDefault() || button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QStyle* style = button->style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The margin is taken off both sides of the contents.
    return contents.width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
}

// Whether the control's caption fits its room at the font it has now; a label sized to its text
// is sized again first.
bool captionFits(QWidget* control)
{
    // A label with a recorded room is resized to its text at the font under test, so a smaller
    // font also makes the label narrower.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        const QVariant room = label->property(kLabelRoom);
        if (room.isValid()) {
            label->adjustSize();
            return label->width() <= room.toInt();
        }
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
    }
    // QPushButton is checked before QAbstractButton, since a push button would otherwise be
    // measured with an indicator it does not have.
    if (auto* push = qobject_cast<QPushButton*>(control))
        return push->fontMetrics().horizontalAdvance(push->text()) <= buttonRoom(push);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return captionWidth(button) <= button->width();
    // Any other widget always fits, so it keeps its starting font.
    return true;
}

// The control at the font the rule gives its caption alone.
QFont fitAlone(QWidget* control)
{
    // Each candidate font is applied before it is measured, so when the loop ends the control
    // already holds the font that is returned.
    return fittingFont(layoutFont(control), [control](const QFont& font) {
        apply(control, font);
        return captionFits(control);
    });
}

}  // namespace

QFont fittingFont(QFont font, const std::function<bool(const QFont&)>& fits)
{
    // Example: from 7.5 points the loop tries 7.5, 7.0 and 6.5, and returns 6.5 even if that still
    // does not fit. A font sized in pixels reports a point size of -1, so it is tried once and
    // returned as it is.
    while (!fits(font) && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

void placeLabel(QLabel* label, double leftTw, double topTw, double roomTw)
{
    // The room must be stored before fitting, since captionFits reads it.
    label->setProperty(kLabelRoom, twips::toPixels(roomTw));
    fitAlone(label);
    twips::move(label, leftTw, topTw);
}

void fitCaption(QAbstractButton* button, double roomTw)
{
    const int room = twips::toPixels(roomTw);
    // Widens only when the caption overflows: to the caption's width, at most the room, and never
    // narrower than now. Example: width 80, caption 120, room 100 gives 100; the font is then
    // reduced until the caption fits 100.
    if (captionWidth(button) > button->width())
        button->resize(std::max(button->width(), std::min(captionWidth(button), room)), button->height());
    fitAlone(button);
}

void fitButtonCaption(QPushButton* button)
{
    fitAlone(button);
}

void fitFixedLabel(QLabel* label)
{
    fitAlone(label);
}

void boldCaptionOnly(QGroupBox* frame)
{
    // Only controls made after this call get the regular weight in prepare(); Layout::add makes a
    // frame before the entries that name it as parent.
    setBold(frame);
    frame->setProperty(kCaptionOnly, true);
}

void setBold(QWidget* control)
{
    // A copy of the current font keeps its face and size, changing only the weight.
    QFont bold = control->font();
    bold.setBold(true);
    control->setFont(bold);
}

void setCaption(QWidget* control, const QString& caption)
{
    // The first matching class wins; a widget of none of these classes gets the text as its window
    // title.
    if (auto* combo = qobject_cast<ComboBox*>(control))
        combo->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(caption);
    else if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(caption);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        text->setPlainText(caption);
    else
        control->setWindowTitle(caption);
}

void prepare(QWidget* control, const QString& name, const QString& caption)
{
    control->setObjectName(name);
    if (insideBoldCaptionFrame(control)) {
        // A default QFont is the application's font, so the control loses any face or size it had,
        // not only the bold weight.
        QFont regular;
        regular.setBold(false);
        control->setFont(regular);
    }
    // An empty caption leaves whatever text the control already shows.
    if (!caption.isEmpty())
        setCaption(control, caption);
}

QStringList texts(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* item : utf8)
        list << QString::fromUtf8(item);
    return list;
}

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    // Each control is linked to the one before it; a list of fewer than two changes nothing.
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

namespace {

// A control Tab can reach: one that takes the focus by Tab, or a tab row, which does while it
// holds the chosen tab. The parts of a combo or spin box are the control itself.
bool takesTab(const QWidget* w)
{
    // The line edit inside a combo or spin box is not counted, since Tab reaches it through its
    // owner.
    if (w->isWindow() || qobject_cast<const QComboBox*>(w->parentWidget())
        || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
        return false;
    // A tab bar counts whatever its focus policy.
    return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QTabBar*>(w);
}

bool holdsTabStops(const QWidget* w)
{
    // findChildren searches every depth, so a panel whose only Tab stop is nested several
    // containers down still takes its place in a row.
    const QList<QWidget*> inside = w->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), takesTab);
}

void collectInLayoutOrder(QWidget* container, QList<QWidget*>& order)
{
    QList<QWidget*> children;
    // Only direct children are gathered here; deeper ones are reached when their container is
    // recursed into.
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && (takesTab(w) || holdsTabStops(w)))
            children << w;
    }
    // The stable sort keeps creation order among controls with the same top.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    for (qsizetype first = 0; first < children.size();) {
        const QWidget* head = children[first];
        qsizetype end = first + 1;
        // A row is its first control and every following one whose top is no lower than that
        // control's middle. Example: a head at y 10, 21 high, has its middle at 20, so a control
        // at y 20 joins the row and one at y 21 starts the next.
        while (end < children.size() && children[end]->y() <= head->y() + head->height() / 2)
            ++end;
        std::stable_sort(children.begin() + first, children.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        for (qsizetype i = first; i < end; ++i) {
            // A container that is not itself a stop is expanded in place, so its controls come
            // between the row's neighbours to its left and right.
            if (takesTab(children[i]))
                order << children[i];
            else
                collectInLayoutOrder(children[i], order);
        }
        first = end;
    }
}

}  // namespace

QList<QWidget*> orderTabsByLayout(QWidget* root)
{
    QList<QWidget*> order;
    collectInLayoutOrder(root, order);
    // Consecutive controls are linked pairwise, making the collected order the Tab order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return order;
}

Layout::Layout(QWidget* root, const ControlDef* defs, std::size_t count) : m_root(root)
{
    // Entries are made in table order, so a parent must appear earlier in the table than its
    // children.
    for (std::size_t i = 0; i < count; ++i)
        add(defs[i]);
    nameInputs(root);
}

QWidget* Layout::operator[](const QString& name) const
{
    // add() resolves a parent through this, so an entry naming an unknown parent throws before its
    // control is made.
    const auto it = m_controls.constFind(name);
    if (it == m_controls.constEnd())
        throw std::out_of_range("no layout control " + name.toStdString());
    return *it;
}

QWidget* Layout::add(const ControlDef& def)
{
    using Kind = ControlDef::Kind;
    QWidget* parent = def.parent ? (*this)[QString::fromUtf8(def.parent)] : m_root;
    const QString name = QString::fromUtf8(def.name);
    const QString caption = QString::fromUtf8(def.caption);
    const twips::Rect& r = def.rect;
    QWidget* control = nullptr;
    switch (def.kind) {
    case Kind::Label: {
        auto* label = make<QLabel>(parent, name, caption, {});
        // The label is made with an empty rect because placeLabel sizes it to its text; its room
        // is the table width less 45 twips.
        placeLabel(label, r.left, r.top, r.width - 45);
        control = label;
        break;
    }
    case Kind::FixedLabel:
    case Kind::BoldLabel:
        control = make<QLabel>(parent, name, caption, r);
        // Bold is set before fitting, so the width measured is the bold text's and the bold font
        // is the one recorded as the starting face.
        if (def.kind == Kind::BoldLabel)
            setBold(control);
        fitFixedLabel(static_cast<QLabel*>(control));
        break;
    case Kind::TextBox: {
        auto* box = make<QLineEdit>(parent, name, caption, r);
        if (def.length > 0)
            setMaxLength(box, def.length);
        control = box;
        break;
    }
    case Kind::TextArea: {
        // TextArea takes its length before the parent, so it is built directly and given the
        // naming and placing that make() would do.
        auto* area = new TextArea(parent, def.length);
        prepare(area, name, caption);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setTabChangesFocus(true);
        twips::setGeometry(area, r);
        control = area;
        break;
    }
    case Kind::CheckBox:
    case Kind::Option: {
        QAbstractButton* button = nullptr;
        if (def.kind == Kind::CheckBox)
            button = make<CheckBox>(parent, name, caption, r);
        else
            button = make<OptionButton>(parent, name, caption, r);
        if (def.room > 0)
            fitCaption(button, def.room);
        control = button;
        break;
    }
    case Kind::Combo:
    case Kind::ListCombo: control = make<ComboBox>(parent, name, caption, r, def.kind == Kind::Combo); break;
    case Kind::DatePicker: {
        QDateEdit* picker = datePicker(parent, name);
        // An empty caption leaves the picker without any text set.
        prepare(picker, name, QString());
        twips::setGeometry(picker, r);
        control = picker;
        break;
    }
    case Kind::Button: {
        auto* button = make<QPushButton>(parent, name, caption, r);
        // Fitted after make() has placed the button, since its room comes from its current
        // geometry.
        fitButtonCaption(button);
        control = button;
        break;
    }
    case Kind::Frame:
    case Kind::CaptionFrame: {
        auto* frame = make<QGroupBox>(parent, name, caption, r);
        if (def.kind == Kind::CaptionFrame)
            boldCaptionOnly(frame);
        control = frame;
        break;
    }
    case Kind::Panel: control = make<QWidget>(parent, name, caption, r); break;
    case Kind::PlainFrame: {
        auto* frame = make<QFrame>(parent, name, caption, r);
        frame->setFrameShape(QFrame::NoFrame);
        control = frame;
        break;
    }
    // The rect's four fields are passed as two points rather than as a size.
    case Kind::Line: control = new Line(parent, name, r.left, r.top, r.width, r.height); break;
    case Kind::HLine: {
        auto* line = make<QFrame>(parent, name, caption, r);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        control = line;
        break;
    }
    }
    // A repeated name replaces the earlier entry here; the earlier control stays on its parent.
    m_controls.insert(name, control);
    return control;
}

}  // namespace win
