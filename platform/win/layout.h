// Controls made from the twips of a layout, and the font rule of the layouts, a last resort: every
// caption fits its room at the module's one face (desktop.h), and a text that did not would get a
// smaller face, half a point at a time, down to 6.5 points.
#pragma once

#include "twips.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace win {

inline constexpr double kSmallestPointSize = 6.5;

// The font rule: `font` made smaller until `fits` accepts it or the smallest face is reached.
QFont fittingFont(QFont font, const std::function<bool(const QFont&)>& fits);

// A label sized to its text, at left and top in twips; a text wider than the room up to the next
// control (roomTw from the label's left) gets a smaller face instead of running under it.
void placeLabel(QLabel* label, double leftTw, double topTw, double roomTw);

// A check box or option button whose caption is wider than the button widens it up to the next
// control (roomTw from its left), and beyond that gets a smaller face instead of being cut.
void fitCaption(QAbstractButton* button, double roomTw);

// A push button whose caption is wider than the room its margins leave gets a smaller face
// instead of being cut at both ends.
void fitButtonCaption(QPushButton* button);

// A label at its place whose text is wider than the label gets a smaller face.
void fitFixedLabel(QLabel* label);

// A frame whose caption alone is bold: the controls made inside it keep the regular weight.
void boldCaptionOnly(QGroupBox* frame);
void setBold(QWidget* control);

// The text a control shows as its caption: a button's or label's text, a frame's title, an edit
// box's text.
void setCaption(QWidget* control, const QString& caption);

// The objectName, the caption and the weight rule of boldCaptionOnly; what make() does besides
// constructing and placing.
void prepare(QWidget* control, const QString& name, const QString& caption);

// A control of type T on `parent`, named, captioned and placed in twips. Arguments that T's
// constructor takes before the parent follow the place (a combo box's `editable`).
template <typename T, typename... Args>
T* make(QWidget* parent, const QString& name, const QString& caption, const twips::Rect& rect, Args&&... args)
{
    T* control = nullptr;
    if constexpr (sizeof...(Args) > 0 || std::is_constructible_v<T, QWidget*>)
        control = new T(std::forward<Args>(args)..., parent);
    else
        control = new T(QString(), parent);  // the controls that take their caption first
    prepare(control, name, caption);
    twips::setGeometry(control, rect);
    return control;
}

// The texts of a table's items, written in UTF-8.
QStringList texts(std::initializer_list<const char*> utf8);

// The tab order of the controls, first to last.
void setTabOrder(std::initializer_list<QWidget*> controls);

// The Tab order of every control under root as the layout stands: row by row from the top, left
// to right within a row (a row: the controls that start no lower than the middle of its first),
// a frame or panel taking its place in its row as one control, its own controls in their order.
// Returns the controls in that order.
QList<QWidget*> orderTabsByLayout(QWidget* root);

// One control of a layout table: its kind (the class made and how it is placed), its name and
// caption, and its place in twips within its container.
struct ControlDef {
    enum class Kind {
        Label,         // QLabel sized to its text at left and top; width: the room to the next control
        FixedLabel,    // QLabel at its place
        BoldLabel,     // QLabel at its place, in bold
        TextBox,       // QLineEdit; length: the most the user may type (0: no limit)
        TextArea,      // win::TextArea with a vertical scroll bar, Tab leaving it; length as TextBox
        CheckBox,      // win::CheckBox; room: how far its caption may widen it (0: not at all)
        Option,        // win::OptionButton; room as CheckBox
        Combo,         // editable win::ComboBox
        ListCombo,     // list-only win::ComboBox
        DatePicker,    // datePicker()
        Button,        // QPushButton
        Frame,         // QGroupBox with its caption
        CaptionFrame,  // QGroupBox whose caption alone is bold (boldCaptionOnly)
        Panel,         // QWidget without a border
        PlainFrame,    // QFrame without a border
        Line,          // win::Line; the place gives the two points: left, top to width, height
        HLine,         // a plain horizontal QFrame line
    };
    Kind kind;
    const char* name;          // objectName, in UTF-8
    const char* caption = "";  // in UTF-8
    twips::Rect rect{};
    const char* parent = nullptr;  // a container made before it in the same table; none: the root
    double room = 0;
    int length = 0;
};

// The controls of a layout table, made on `root` in the table's order; found again by name.
class Layout {
public:
    Layout() = default;
    template <std::size_t N> Layout(QWidget* root, const ControlDef (&defs)[N]) : Layout(root, defs, N) { }
    Layout(QWidget* root, const ControlDef* defs, std::size_t count);

    // Makes one more control, as a table entry would.
    QWidget* add(const ControlDef& def);

    // The control of that name; throws std::out_of_range when the table has none.
    QWidget* operator[](const QString& name) const;
    template <typename T> T* get(const QString& name) const
    {
        T* control = qobject_cast<T*>((*this)[name]);
        if (!control)
            throw std::out_of_range("layout control of another class: " + name.toStdString());
        return control;
    }

private:
    QWidget* m_root = nullptr;
    QHash<QString, QWidget*> m_controls;
};

}  // namespace win
