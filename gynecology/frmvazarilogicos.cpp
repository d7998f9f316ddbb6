#include "frmvazarilogicos.h"

#include "jet/jet.h"
#include "win/controls.h"
#include "win/twips.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QValidator>

#include <algorithm>
#include <cmath>

std::int16_t FrmVazarilogicos::opcaut = 0;

namespace {

const SingleRecordForm::Params kParams{
    QStringLiteral("SELECT * from Pacientes where ID="),
    SingleRecordForm::RowTest::None,
    SingleRecordForm::AddRule::EditOnly,
    SingleRecordForm::ShownRow::First,
};

constexpr double kTextHeight = 285;
constexpr double kOptionHeight = 255;
constexpr int kCountLength = 3;
constexpr int kLongTextLength = 50;

// Element i of a control array.
QString element(const char* array, int i)
{
    return win::arrayName(QString::fromLatin1(array), i);
}

// A straight line between two points of its container, in twips; it takes no clicks.
class Line : public QWidget {
public:
    Line(QWidget* parent, const QString& name, double x1, double y1, double x2, double y2)
        : QWidget(parent)
    {
        setObjectName(name);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const double left = std::min(x1, x2);
        const double top = std::min(y1, y2);
        twips::setGeometry(this, left, top, std::abs(x2 - x1) + twips::kPerPixel,
                           std::abs(y2 - y1) + twips::kPerPixel);
        m_from = QPoint(twips::toPixels(x1 - left), twips::toPixels(y1 - top));
        m_to = QPoint(twips::toPixels(x2 - left), twips::toPixels(y2 - top));
        setProperty("X1", x1);
        setProperty("Y1", y1);
        setProperty("X2", x2);
        setProperty("Y2", y2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(m_from, m_to);
    }

private:
    QPoint m_from;
    QPoint m_to;
};

// The user cannot type past the limit, but a longer text put in by the program stays whole (the
// box would otherwise cut a stored value and the next save would store the cut text).
class MaxLength : public QValidator {
public:
    MaxLength(int length, QObject* parent) : QValidator(parent), m_length(length) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= m_length ? Acceptable : Invalid;
    }

private:
    int m_length;
};

void limitLength(QLineEdit* box, int length)
{
    box->setValidator(new MaxLength(length, box));
}

// A multi-line box with the same limit on what the user types or pastes.
class LimitedTextEdit : public QPlainTextEdit {
public:
    LimitedTextEdit(int length, QWidget* parent) : QPlainTextEdit(parent), m_length(length) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\r');
        if (inserts && room() < typed.size()) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source->hasText())
            insertPlainText(source->text().left(std::max<qsizetype>(0, room())));
    }

private:
    qsizetype room() const
    {
        return m_length - (toPlainText().size() - textCursor().selectedText().size());
    }

    int m_length;
};

// The room a caption needs: the indicator, the spacing and the text.
int captionWidth(const QAbstractButton* button)
{
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QStyle* style = button->style();
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    return indicator + spacing + button->fontMetrics().horizontalAdvance(button->text()) + 2;
}

// A caption wider than its button widens it up to the next control (roomTw from its left), and
// beyond that gets a smaller font instead of being cut.
void fitCaption(QAbstractButton* button, double roomTw)
{
    const int room = twips::toPixels(roomTw);
    if (captionWidth(button) > button->width())
        button->resize(std::max(button->width(), std::min(captionWidth(button), room)),
                       button->height());
    QFont font = button->font();
    while (captionWidth(button) > button->width() && font.pointSizeF() > 6.5) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        button->setFont(font);
    }
}

// Options placed near the top of a captioned frame stay below its border, which this style draws
// lower than the caption's middle.
void keepBelowBorder(QGroupBox* frame, const std::vector<QAbstractButton*>& options)
{
    frame->ensurePolished();
    const int border = frame->contentsRect().top();
    for (QAbstractButton* option : options)
        if (option->y() < border)
            option->move(option->x(), border);
}

void setShown(const std::vector<QWidget*>& controls, bool shown)
{
    for (QWidget* control : controls)
        control->setVisible(shown);
}

}  // namespace

FrmVazarilogicos::FrmVazarilogicos()
    : SingleRecordForm(QStringLiteral("FrmVazarilogicos"), QStringLiteral("Antecedentes Vazarilógicos"),
                       9855, 7560, kParams),
      CmdAG0(new QGroupBox(QStringLiteral("Antecedentes Vazarilógicos"), client()))
{
    CmdAG0->setObjectName(element("CmdAG", 0));
    QFont bold = CmdAG0->font();
    bold.setBold(true);
    CmdAG0->setFont(bold);
    twips::setGeometry(CmdAG0, 120, 360, 9615, 7095);

    // Only the frame's caption is bold.
    QFont regular;
    regular.setBold(false);
    auto named = [&](QWidget* control, const QString& name) {
        control->setObjectName(name);
        control->setFont(regular);
    };
    auto label = [&](QWidget* parent, const QString& name, const QString& caption, double left,
                     double top, double room) {
        auto* l = new QLabel(caption, parent);
        named(l, name);
        placeLabel(l, left, top, room - 45);
        return l;
    };
    auto textBox = [&](QWidget* parent, const QString& name, double left, double top, double width,
                       int length = 0) {
        auto* box = new QLineEdit(parent);
        named(box, name);
        if (length > 0)
            limitLength(box, length);
        twips::setGeometry(box, left, top, width, kTextHeight);
        return box;
    };
    auto option = [&](QWidget* parent, const QString& name, const QString& caption, double left,
                      double top, double width, double room) {
        auto* button = new win::OptionButton(caption, parent);
        named(button, name);
        twips::setGeometry(button, left, top, width, kOptionHeight);
        fitCaption(button, room);
        return button;
    };
    auto frame = [&](const QString& name, const QString& caption, double left, double top,
                     double width, double height) {
        auto* box = new QGroupBox(caption, CmdAG0);
        named(box, name);
        twips::setGeometry(box, left, top, width, height);
        return box;
    };

    // Menarche and cycle.
    label(CmdAG0, QStringLiteral("Label1"), QStringLiteral("Menarquia"), 360, 480, 1320 - 360);
    TxtMen = textBox(CmdAG0, QStringLiteral("TxtMen"), 1320, 480, 1455);
    LblAG[0] = label(CmdAG0, element("LblAG", 0), QStringLiteral("Ciclo menstrual"),
                     3120, 480, 4440 - 3120);
    TxtAG[0] = textBox(CmdAG0, element("TxtAG", 0), 4440, 480, 615);
    label(CmdAG0, QStringLiteral("Label2"), QStringLiteral("días"), 5160, 480, 900);

    // Flow: the hidden OptVacio holds the choice while none of the three is chosen.
    QGroupBox* Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Flujo"), 480, 960, 3735, 1575);
    OptVacio = option(Frame5, QStringLiteral("OptVacio"), QString(), 240, 360, 495, 495);
    OptVacio->hide();
    // The last argument is the room up to the next control, which a wide caption may take.
    OptA = option(Frame5, QStringLiteral("OptA"), QStringLiteral("Abundante"), 240, 720, 1215, 1290);
    OptR = option(Frame5, QStringLiteral("OptR"), QStringLiteral("Regular"), 1560, 720, 1000, 1050);
    OptE = option(Frame5, QStringLiteral("OptE"), QStringLiteral("Escaso"), 2640, 600, 975, 1035);
    auto* flujo = new win::OptionGroup(Frame5);
    for (win::OptionButton* button : {OptVacio, OptA, OptR, OptE})
        flujo->add(button);
    OptVacio->setValue(true);

    // Sexual activity.
    QGroupBox* Frame4 =
        frame(QStringLiteral("Frame4"), QStringLiteral("Sexualmente activa"), 5040, 960, 3495, 1575);
    OptNo = option(Frame4, QStringLiteral("OptNo"), QStringLiteral("No"), 480, 240, 1095, 1410);
    OptSi = option(Frame4, QStringLiteral("OptSi"), QStringLiteral("Si"), 1920, 240, 1095, 1515);
    auto* sexAct = new win::OptionGroup(Frame4);
    sexAct->add(OptNo);
    sexAct->add(OptSi);
    keepBelowBorder(Frame4, {OptNo, OptSi});
    OptNo->setValue(true);
    LblAG[1] = label(Frame4, element("LblAG", 1),
                     QStringLiteral("Primera relación sexual"), 240, 600, 2160 - 240);
    TxtAG[1] = textBox(Frame4, element("TxtAG", 1), 2160, 550, 1095);
    LblAG[3] = label(Frame4, element("LblAG", 3),
                     QStringLiteral("No. de compañeros sexuales"), 120, 1080, 2280 - 120);
    TxtAG[2] = textBox(Frame4, element("TxtAG", 2), 2280, 1080, 975);

    buildPregnancies(CmdAG0);

    // Cauterizations, in a frame without border.
    auto* Frame1 = new QWidget(CmdAG0);
    named(Frame1, QStringLiteral("Frame1"));
    twips::setGeometry(Frame1, 360, 5760, 3615, 255);
    LblAG[11] = label(Frame1, element("LblAG", 11), QStringLiteral("Cauterizaciones"),
                      240, 0, 2160 - 240);
    Optcau[1] = option(Frame1, element("Optcau", 1), QStringLiteral("Si"), 2160, 0, 735, 810);
    Optcau[0] = option(Frame1, element("Optcau", 0), QStringLiteral("No"), 3000, 0, 615, 615);
    auto* cauterizations = new win::OptionGroup(Frame1);
    cauterizations->add(Optcau[1]);
    cauterizations->add(Optcau[0]);
    Optcau[0]->setValue(true);
    for (std::int16_t i = 0; i < 2; ++i)
        connect(Optcau[i], &win::OptionButton::Click, this, [i] { opcaut = i; });

    // Menopause.
    ChkM = new win::CheckBox(QStringLiteral("Menopausia"), CmdAG0);
    named(ChkM, QStringLiteral("ChkM"));
    twips::setGeometry(ChkM, 360, 6480, 1500, kTextHeight);
    fitCaption(ChkM, 1920 - 360 - 30);
    TxtAG[3] = textBox(CmdAG0, element("TxtAG", 3), 1920, 6480, 2295, kLongTextLength);

    // The buttons lie on the window, over the frame's lower part.
    CmdGen0 = new QPushButton(QStringLiteral("Guardar"), client());
    named(CmdGen0, element("CmdGen", 0));
    twips::setGeometry(CmdGen0, 4800, 6720, 1575, 375);
    connect(CmdGen0, &QPushButton::clicked, this, &SingleRecordForm::guardar);
    Command1 = new QPushButton(QStringLiteral("Salir"), client());
    named(Command1, QStringLiteral("Command1"));
    twips::setGeometry(Command1, 6480, 6720, 1575, 375);
    connect(Command1, &QPushButton::clicked, this, &ChildWindow::salir);

    // The order "Guardar" writes them; Flujo only when one of its options is chosen.
    Binding caut = bind::options(QStringLiteral("Caut"), {{Optcau[1], 1}}, Optcau[0]).readingNullAs(0);
    caut.write = [] { return std::optional<QVariant>(static_cast<int>(opcaut)); };
    setBindings(
        {
            bind::text(QStringLiteral("menarquia"), TxtMen),
            bind::text(QStringLiteral("duracion"), TxtAG[0]),
            bind::text(QStringLiteral("Fecha1Rel"), TxtAG[1]),
            bind::options(QStringLiteral("Flujo"), {{OptA, 3}, {OptR, 2}, {OptE, 1}}, OptVacio)
                .readingNullAs(0),
            bind::checkBox(QStringLiteral("Gestas"), ChkG).readingNullAs(false),
            bind::checkBox(QStringLiteral("Partos"), ChkP).readingNullAs(false),
            bind::checkBox(QStringLiteral("Abortos"), ChkA).readingNullAs(false),
            bind::checkBox(QStringLiteral("Menop"), ChkM, true).readingNullAs(false),
            bind::text(QStringLiteral("Nogestas"), TxtNoG),
            bind::date(QStringLiteral("FechaPartoI"), DTPickAG[0]),
            bind::date(QStringLiteral("FechaPartoU"), DTPickAG[1]),
            bind::options(QStringLiteral("SexAct"), {{OptSi, 1}}, OptNo, 0).readingNullAs(0),
            bind::text(QStringLiteral("NoAbortos"), TxtNoA),
            bind::text(QStringLiteral("NoPartos"), TxtNoP),
            bind::text(QStringLiteral("NoComp"), TxtAG[2]),
            bind::text(QStringLiteral("MenopData"), TxtAG[3]),
            bind::text(QStringLiteral("NoDis"), TxtNoD),
            bind::text(QStringLiteral("NoEu"), TxtNoE),
            bind::text(QStringLiteral("No1tri"), txt1trim),
            bind::text(QStringLiteral("No2tri"), txt2trim),
            bind::text(QStringLiteral("Noprem"), txtPrem),
            bind::text(QStringLiteral("Posterm"), txtPos),
            bind::text(QStringLiteral("NoAbdom"), txtDA),
            bind::text(QStringLiteral("Novag"), txtDV),
            bind::text(QStringLiteral("Compli"), Txtcom),
            std::move(caut),
        },
        // The load: texts, flow, dates, sexual activity, counts, cauterizations, then the boxes.
        QStringList{"menarquia", "duracion", "Fecha1Rel", "Flujo", "Nogestas", "FechaPartoI",
                    "FechaPartoU", "SexAct", "NoAbortos", "NoPartos", "NoComp", "MenopData", "NoDis",
                    "NoEu", "No1tri", "No2tri", "Noprem", "Posterm", "NoAbdom", "Novag", "Compli",
                    "Caut", "Gestas", "Partos", "Abortos", "Menop"});
}

// The pregnancy block: the count, the two dates, and the abortion and birth blocks it leads to.
void FrmVazarilogicos::buildPregnancies(QWidget* frame)
{
    QFont regular;
    regular.setBold(false);
    auto named = [&](QWidget* control, const QString& name) {
        control->setObjectName(name);
        control->setFont(regular);
        return control;
    };
    auto box = [&](const QString& name, const QString& caption, double left, double top) {
        auto* b = new win::CheckBox(caption, frame);
        named(b, name);
        twips::setGeometry(b, left, top, 915, kTextHeight);
        fitCaption(b, 960 - 30);
        return b;
    };
    auto count = [&](const QString& name, double left, double top, double width) {
        auto* b = new QLineEdit(frame);
        named(b, name);
        limitLength(b, kCountLength);
        twips::setGeometry(b, left, top, width, kTextHeight);
        return b;
    };
    auto label = [&](const QString& name, const QString& caption, double left, double top, double room) {
        auto* l = new QLabel(caption, frame);
        named(l, name);
        placeLabel(l, left, top, room - 45);
        return l;
    };
    auto line = [&](const char* name, double x1, double y1, double x2, double y2) {
        return new Line(frame, QString::fromLatin1(name), x1, y1, x2, y2);
    };

    ChkG = box(QStringLiteral("ChkG"), QStringLiteral("Gestas"), 240, 3480);
    TxtNoG = count(QStringLiteral("TxtNoG"), 1200, 3480, 495);
    LblAG[9] = label(element("LblAG", 9), QStringLiteral("Primer embarazo"), 240, 3960, 1500);
    DTPickAG[0] = datePicker(frame, element("DTPickAG", 0));
    DTPickAG[0]->setFont(regular);
    twips::setGeometry(DTPickAG[0], 240, 4200, 1455, 330);
    LblAG[10] = label(element("LblAG", 10), QStringLiteral("Último embarazo"), 240, 4680, 1500);
    DTPickAG[1] = datePicker(frame, element("DTPickAG", 1));
    DTPickAG[1]->setFont(regular);
    twips::setGeometry(DTPickAG[1], 240, 4920, 1455, 330);
    QWidget* Line1 = line("Line1", 1800, 3600, 2160, 3240);
    QWidget* Line2 = line("Line2", 1800, 3720, 2160, 4080);

    ChkA = box(QStringLiteral("ChkA"), QStringLiteral("Abortos"), 2280, 3120);
    TxtNoA = count(QStringLiteral("TxtNoA"), 3240, 3120, 495);
    QWidget* Line5 = line("Line5", 4080, 3000, 3840, 3240);
    QWidget* Line6 = line("Line6", 4080, 3480, 3840, 3240);
    QLabel* Label5 = label(QStringLiteral("Label5"), QStringLiteral("1er. Trimestre"), 4200, 2880, 1080);
    txt1trim = count(QStringLiteral("txt1trim"), 5280, 2880, 615);
    QLabel* Label6 = label(QStringLiteral("Label6"), QStringLiteral("2do. Trimestre"), 4200, 3360, 1080);
    txt2trim = count(QStringLiteral("txt2trim"), 5280, 3360, 615);

    ChkP = box(QStringLiteral("ChkP"), QStringLiteral("Partos"), 2280, 3960);
    TxtNoP = count(QStringLiteral("TxtNoP"), 3240, 3960, 495);
    QWidget* Line3 = line("Line3", 4080, 3960, 3840, 4200);
    QWidget* Line4 = line("Line4", 4080, 4440, 3840, 4200);
    QLabel* Label3 = label(QStringLiteral("Label3"), QStringLiteral("Eutócicos"), 4200, 3840, 1080);
    TxtNoE = count(QStringLiteral("TxtNoE"), 5280, 3800, 615);
    QLabel* Label4 = label(QStringLiteral("Label4"), QStringLiteral("Distócicos"), 4200, 4320, 1080);
    TxtNoD = count(QStringLiteral("TxtNoD"), 5280, 4320, 615);
    QWidget* Line7 = line("Line7", 6240, 4200, 6000, 4440);
    QWidget* Line8 = line("Line8", 6240, 4680, 6000, 4440);
    QLabel* Label7 = label(QStringLiteral("Label7"), QStringLiteral("Vaginales"), 6360, 4080, 1080);
    txtDV = count(QStringLiteral("txtDV"), 7440, 4000, 615);
    QLabel* Label8 = label(QStringLiteral("Label8"), QStringLiteral("Adbominales"), 6360, 4560, 1080);
    txtDA = count(QStringLiteral("txtDA"), 7440, 4500, 615);
    QLabel* Label9 = label(QStringLiteral("Label9"), QStringLiteral("Prematuros"), 2280, 4440, 960);
    txtPrem = count(QStringLiteral("txtPrem"), 3240, 4440, 495);
    QLabel* Label10 = label(QStringLiteral("Label10"), QStringLiteral("Postérmino"), 2280, 4800, 960);
    txtPos = count(QStringLiteral("txtPos"), 3240, 4800, 495);
    LblAG[5] = label(element("LblAG", 5), QStringLiteral("Complicaciones"), 6360, 4920, 2655);
    Txtcom = new LimitedTextEdit(kLongTextLength, frame);
    named(Txtcom, QStringLiteral("Txtcom"));
    Txtcom->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Txtcom->setTabChangesFocus(true);
    twips::setGeometry(Txtcom, 6360, 5160, 2655, 885);

    m_gestas = {TxtNoG, LblAG[9], LblAG[10], DTPickAG[0], DTPickAG[1], Line1, Line2, ChkP, ChkA};
    m_abortos = {TxtNoA, Line5, Line6, Label5, Label6, txt1trim, txt2trim};
    m_partos = {Label9, Label10, TxtNoP, txtPrem, txtPos, Line3, Line4, Label3, Label4, TxtNoE,
                TxtNoD, Line7, Line8, Label7, Label8, txtDV, txtDA, LblAG[5], Txtcom};

    connect(ChkG, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkG_Click);
    connect(ChkA, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkA_Click);
    connect(ChkP, &win::CheckBox::Click, this, &FrmVazarilogicos::ChkP_Click);
}

QString FrmVazarilogicos::saveCheck()
{
    if (recordset() && recordset()->recordCount() < 1)
        return QStringLiteral("¡No se pudo guardar el registro!\n"
                              "La paciente no tiene registro en la tabla Pacientes.");
    return {};
}

// After the reads: opcaut is the option shown, whatever an earlier opening left in it, and the
// boxes' final state settles what the cascades showed while they were set.
void FrmVazarilogicos::ownLoadSteps()
{
    opcaut = Optcau[1]->value() ? 1 : 0;
    ChkG_Click();
}

void FrmVazarilogicos::ChkG_Click()
{
    if (ChkG->value() == 1) {
        setShown(m_gestas, true);
        ChkA_Click();
        ChkP_Click();
    } else {
        setShown(m_gestas, false);
        setShown(m_abortos, false);
        setShown(m_partos, false);
    }
}

void FrmVazarilogicos::ChkA_Click()
{
    setShown(m_abortos, ChkA->value() == 1);
}

void FrmVazarilogicos::ChkP_Click()
{
    setShown(m_partos, ChkP->value() == 1);
}
