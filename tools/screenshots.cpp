// Pictures of every window of the module: lays out a fresh demo host installation, gives demo
// patient 1 the rows of screenshots_demo.json, starts the main window in-process, opens each node
// of the tree, walks the main paths of its window (the second-level windows and the message boxes
// included) and writes a picture of each step with an index page.
//   screenshots PICTURE_FOLDER HOST_FOLDER
// Both folders are made afresh. Run it on a real display (a virtual one will do): the pictures
// are drawn by the platform's own styles and fonts.
#include "gynecology/freetextreport.h"
#include "gynecology/frmexamam.h"
#include "gynecology/frmmamas.h"
#include "host/installation.h"
#include "jet/jet.h"
#include "module/nodes.h"
#include "obstetrics/frmagregmed.h"
#include "obstetrics/frmdatgraf.h"
#include "obstetrics/frmecografia2.h"
#include "obstetrics/frmgraficos.h"
#include "obstetrics/frmresumen.h"
#include "records/listdetailform.h"
#include "shell/childwindow.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/settings.h"
#include "win/system.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// A step that cannot be taken: the window is left and the walk goes on with the next node.
struct Unreachable : std::runtime_error {
    explicit Unreachable(const QString& what) : std::runtime_error(what.toStdString()) { }
};

QString slug(const QString& text)
{
    QString out;
    // NFKD splits an accented letter into its base letter and a combining mark. Only ASCII letters
    // and digits are kept, lowercased. Space, punctuation and symbols become one hyphen, never at
    // the start and never doubled. Combining marks are none of these, so they vanish: "Útero"
    // gives "utero", and "Ver Esquema \"Guardar\"" gives "ver-esquema-guardar".
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(u'-') && (c.isSpace() || c.isPunct() || c.isSymbol()))
            out += u'-';
    }
    // Closing quotes or punctuation leave a hyphen at the end, which is dropped here before the
    // length cap.
    while (out.endsWith(u'-'))
        out.chop(1);
    return out.left(48);
}

// The pictures taken, in order, and what went wrong on the way.
class Album {
public:
    // The folder must already exist, because add() saves straight into it; main() creates it with
    // makeFresh() before any Album is built.
    explicit Album(QString folder) : m_folder(std::move(folder)) { }

    // name: what the file name says of the step (the step itself when empty).
    void add(const QImage& image, const QString& window, const QString& caption, const QString& step,
             const QString& note = {}, const QString& name = {})
    {
        // The number is the shot's position counted from 1 and padded to three digits. The step
        // text, or the given name, is slugged. The third picture of FrmGeneral with step "as
        // opened, the stored history" becomes "003-FrmGeneral-as-opened-the-stored-history.png".
        const QString file = QStringLiteral("%1-%2-%3.png")
                                 .arg(m_shots.size() + 1, 3, 10, QLatin1Char('0'))
                                 .arg(window, slug(name.isEmpty() ? step : name));
        // A null image, such as a failed screen grab, and a failed save are both recorded as
        // problems. The shot is still listed below, so numbering goes on and the index keeps a row
        // for it.
        if (image.isNull() || !image.save(QDir(m_folder).filePath(file)))
            problem(QStringLiteral("%1: could not write %2").arg(window, file));
        m_shots.push_back({file, window, caption, step, note});
        std::printf("  %s\n", qPrintable(file));
    }

    // Problems are kept for the index and also printed at once. main() turns any count above zero
    // into exit status 1.
    void problem(const QString& text)
    {
        m_problems << text;
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(text));
    }
    int problems() const { return int(m_problems.size()); }
    int count() const { return int(m_shots.size()); }

    // The page has three parts: a heading with the picture count, the problem list when there is
    // one, and a table with one linked row per shot. A section per shot follows, with its image.
    // Every text taken from windows or steps is HTML-escaped, because captions and message texts
    // hold quotes and angle brackets.
    void writeIndex() const
    {
        QString html =
            QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<title>Vazari: every window</title>\n</head>\n<body>\n<h1>Vazari: every window</h1>\n"
                           "<p>Demo patient 1 on a fresh demo host installation; %1 pictures.</p>\n")
                .arg(m_shots.size());
        if (!m_problems.isEmpty()) {
            html += QStringLiteral("<h2>Problems met on the way</h2>\n<ul>\n");
            for (const QString& p : m_problems)
                html += QStringLiteral("<li>") + p.toHtmlEscaped() + QStringLiteral("</li>\n");
            html += QStringLiteral("</ul>\n");
        }
        html += QStringLiteral("<table border=\"1\" cellpadding=\"4\">\n"
                               "<tr><th>Picture</th><th>Window</th><th>Caption</th><th>Step</th></tr>\n");
        for (const Shot& s : m_shots) {
            // Only PictureBoxes passes a note ("unexpected"). It is shown in bold after the step,
            // so unexpected boxes stand out in the table.
            html += QStringLiteral("<tr><td><a href=\"%1\">%1</a></td><td>%2</td><td>%3</td><td>%4%5</td></tr>\n")
                        .arg(s.file.toHtmlEscaped(), s.window.toHtmlEscaped(), s.caption.toHtmlEscaped(),
                             s.step.toHtmlEscaped(),
                             s.note.isEmpty() ? QString()
                                              : QStringLiteral(" <strong>(") + s.note.toHtmlEscaped()
                                     + QStringLiteral(")</strong>"));
        }
        html += QStringLiteral("</table>\n");
        for (const Shot& s : m_shots) {
            // Each section's id is the file name, the same text the table links to.
            html += QStringLiteral(
                        "<h3 id=\"%1\">%1</h3>\n<p>%2 &laquo;%3&raquo;: %4</p>\n<p><img src=\"%1\" alt=\"%4\"></p>\n")
                        .arg(s.file.toHtmlEscaped(), s.window.toHtmlEscaped(), s.caption.toHtmlEscaped(),
                             s.step.toHtmlEscaped());
        }
        html += QStringLiteral("</body>\n</html>\n");
        QFile index(QDir(m_folder).filePath(QStringLiteral("index.html")));
        // A failed index write throws rather than adding a problem, because the index is the last
        // output. main() catches the exception and exits with 1.
        if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate) || index.write(html.toUtf8()) < 0)
            throw std::runtime_error("cannot write index.html");
    }

private:
    // file is the name inside the picture folder. window is the object name, with "-MsgBox" added
    // for message boxes. caption is the window title.
    struct Shot {
        QString file, window, caption, step, note;
    };
    QString m_folder;
    std::vector<Shot> m_shots;
    QStringList m_problems;
};

// Every message box as production builds it, shown, pictured and closed, with a scripted answer.
class PictureBoxes : public win::MessageBoxSeam {
public:
    // Installing itself as the seam makes every message box go through show() below. The seam that
    // was there before is kept and put back by the destructor, so the seam is active only while
    // this object lives. Copies are refused because each destructor would restore the seam.
    explicit PictureBoxes(Album& album) : m_album(album), m_previous(win::setMessageBoxSeam(this)) { }
    ~PictureBoxes() override { win::setMessageBoxSeam(m_previous); }
    PictureBoxes(const PictureBoxes&) = delete;
    PictureBoxes& operator=(const PictureBoxes&) = delete;

    // The window the walk is in, for the index and for boxes nobody asked for.
    void setContext(const QString& window) { m_context = window; }
    // The next box belongs to this step and gets this answer.
    void expect(const QString& step, int answer)
    {
        // The expectation is used once: the next show() consumes it and resets m_step.
        m_step = step;
        m_answer = answer;
    }
    // How many boxes were shown since the last call.
    int takeShown() { return std::exchange(m_shown, 0); }

    // Runs in place of a modal box. It builds the same QMessageBox, shows it without a modal loop,
    // and waits 60 ms so it is painted before the grab. It then closes the box and returns the
    // scripted answer without waiting for a user. Without an expectation the answer is No for a
    // Yes/No box and OK otherwise, and a problem is recorded.
    int show(const win::MessageBoxRecord& box) override
    {
        ++m_shown;
        QMessageBox mb;
        win::buildMessageBox(mb, box);
        mb.show();
        QTest::qWait(60);
        const QImage image = mb.grab().toImage();
        mb.close();
        // Only the low three bits of the style are compared with vbYesNo, so icon and
        // default-button bits do not change the default answer.
        const bool yesNo = (box.style & 0x7) == win::vbYesNo;
        QString step;
        QString note;
        int answer = yesNo ? win::vbNo : win::vbOK;
        if (m_step) {
            step = *m_step;
            answer = m_answer;
            m_step.reset();
        } else {
            step = QStringLiteral("unexpected box");
            note = QStringLiteral("unexpected");
            m_album.problem(QStringLiteral("%1: unexpected message box \"%2\"").arg(m_context, box.text));
        }
        // The answer is named as the box's own button would read, for the step text.
        const QString said = answer == win::vbYes ? QStringLiteral("Sí")
            : answer == win::vbNo                 ? QStringLiteral("No")
                                                  : QStringLiteral("Aceptar");
        // The step, when known, is passed as the name, so the file is named after the step. For
        // example, clickForBox with "\"Eliminar\"" gives "...-FrmMamas-MsgBox-eliminar.png". An
        // unexpected box gives "unexpected-box".
        m_album.add(image, m_context + QStringLiteral("-MsgBox"), mb.windowTitle(),
                    QStringLiteral("%1: \"%2\", answered %3").arg(step, box.text.simplified(), said), note, step);
        return answer;
    }

private:
    Album& m_album;
    win::MessageBoxSeam* m_previous;
    QString m_context;
    std::optional<QString> m_step;
    int m_answer = win::vbOK;
    int m_shown = 0;
};

// Rows for demo patient 1, so that the lists have entries, the forms show stored values and the
// charts have points.
class Seeder {
public:
    // The database is opened with the password from settings, the same one main() passes to the
    // installer.
    explicit Seeder(const QString& database) : m_db(jet::Database::open(database, settings::databasePassword())) { }

    using Values = std::vector<std::pair<QString, QVariant>>;

    // Adds a row; returns the value of `read` in it (an auto number), when asked.
    QVariant add(const QString& table, const Values& values, const QString& read = {})
    {
        // The recordset is filtered to patient 1 only so that it opens. addNew() starts a fresh
        // row regardless of the filter, and ID is set to 1 explicitly.
        auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = 1"));
        rs->addNew();
        rs->setValue(QStringLiteral("ID"), 1);
        for (const auto& [column, value] : values)
            rs->setValue(column, value);
        // The requested column is read after addNew() and before update(), while the new row is
        // still the current record.
        const QVariant number = read.isEmpty() ? QVariant() : rs->value(read);
        rs->update();
        return number;
    }

    // Changes an existing row of patient 1 rather than adding one. With no such row it throws,
    // which stops seeding and makes main() exit with 1.
    void edit(const QString& table, const Values& values)
    {
        auto rs = m_db->openRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = 1"));
        // When several rows match, edit() changes the one the recordset is on after opening.
        if (rs->recordCount() < 1)
            throw std::runtime_error("no row to edit in " + table.toStdString());
        rs->edit();
        for (const auto& [column, value] : values)
            rs->setValue(column, value);
        rs->update();
    }

private:
    std::shared_ptr<jet::Database> m_db;
};

// The demo rows, from the data file compiled in (screenshots_demo.json): "rows" lists them in
// order. An entry {"table", "values"} adds a row of patient 1, or with "edit": true changes the
// patient's row of the table; an entry {"table", "columns", "rows"} adds a row for each of its
// rows. A value is a text, a whole number, true or false, {"date": "yyyy-MM-dd"} or {"date":
// "yyyy-MM-ddTHH:mm"}, or {"autoNumberOf": name}: the auto number of the earlier row whose
// "name" is name, read from that row's column "autoNumber".
QJsonArray demoRows()
{
    // The ":/" prefix is a Qt resource path, so the data file is read from the executable and not
    // from disk.
    QFile file(QStringLiteral(":/screenshots_demo.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo data is missing");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // fromJson returns a null document on a parse error, and error then holds the reason.
    if (document.isNull())
        throw std::runtime_error("demo data: " + error.errorString().toStdString());
    // A document without "rows" yields an empty array, and seed() then adds nothing.
    return document.object().value(QStringLiteral("rows")).toArray();
}

// The checks run in order: string, bool, then whole number. JSON numbers arrive as doubles, so 28
// gives int 28. A fraction such as 2.5 is no object either, so it reaches the final throw.
QVariant demoValue(const QJsonValue& value, const std::map<QString, QVariant>& autoNumbers)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool();
    if (value.isDouble() && value.toDouble() == std::floor(value.toDouble()))
        return value.toInt();
    const QJsonObject object = value.toObject();
    if (object.contains(QStringLiteral("date"))) {
        // The text is split at 'T'. One part is a date alone, two parts are a date and a time, and
        // more than two parts are rejected below.
        const QStringList parts = object.value(QStringLiteral("date")).toString().split(u'T');
        const QDate date = QDate::fromString(parts.front(), Qt::ISODate);
        // A date given alone gets midnight as its time.
        const QTime time = parts.size() > 1 ? QTime::fromString(parts.back(), Qt::ISODate) : QTime(0, 0);
        if (parts.size() > 2 || !date.isValid() || !time.isValid())
            throw std::runtime_error("demo data: a date that is none");
        return QDateTime(date, time);
    }
    if (object.contains(QStringLiteral("autoNumberOf"))) {
        // The lookup uses the names stored so far by seed(), in file order. A row can therefore
        // refer only to rows listed before it.
        const auto found = autoNumbers.find(object.value(QStringLiteral("autoNumberOf")).toString());
        if (found == autoNumbers.end())
            throw std::runtime_error("demo data: the auto number of a row not named before");
        return found->second;
    }
    throw std::runtime_error("demo data: a value of no known kind");
}

// The entries are applied in file order on one open database. That order matters for
// "autoNumberOf" and for "edit", which needs its row to exist already.
void seed(const QString& database)
{
    Seeder s(database);
    std::map<QString, QVariant> autoNumbers;  // by the name of their row
    for (const QJsonValue& item : demoRows()) {
        const QJsonObject entry = item.toObject();
        const QString table = entry.value(QStringLiteral("table")).toString();
        // The table form adds one row per inner array. Cells pair with the column names by
        // position, and these rows never record an auto number.
        if (entry.contains(QStringLiteral("columns"))) {
            const QJsonArray columns = entry.value(QStringLiteral("columns")).toArray();
            for (const QJsonValue& row : entry.value(QStringLiteral("rows")).toArray()) {
                const QJsonArray cells = row.toArray();
                // Every inner row must have as many cells as there are columns. Otherwise seeding
                // stops with an error rather than writing a partial row.
                if (cells.size() != columns.size())
                    throw std::runtime_error("demo data: a row of " + table.toStdString() + " that misses cells");
                Seeder::Values values;
                for (qsizetype i = 0; i < cells.size(); ++i)
                    values.emplace_back(columns[i].toString(), demoValue(cells[i], autoNumbers));
                s.add(table, values);
            }
            // Skips the single-row handling, so a table entry may not also carry "values" or
            // "edit".
            continue;
        }
        Seeder::Values values;
        const QJsonObject object = entry.value(QStringLiteral("values")).toObject();
        // QJsonObject walks its keys in sorted order, so columns are set alphabetically, not in
        // the file's order.
        for (auto it = object.begin(); it != object.end(); ++it)
            values.emplace_back(it.key(), demoValue(it.value(), autoNumbers));
        // "edit" takes precedence: an entry with both "edit" and "autoNumber" only edits, and
        // records no number.
        if (entry.value(QStringLiteral("edit")).toBool()) {
            s.edit(table, values);
        } else if (entry.contains(QStringLiteral("autoNumber"))) {
            const QString column = entry.value(QStringLiteral("autoNumber")).toString();
            // The number is stored under the entry's "name", where later "autoNumberOf" values
            // find it.
            autoNumbers[entry.value(QStringLiteral("name")).toString()] = s.add(table, values, column);
        } else {
            s.add(table, values);
        }
    }
}

// The walk through the windows.
class Walk {
public:
    // Holds references only: the main window, the album and the box seam must outlive the walk.
    // main() keeps all three alive until after run().
    Walk(FrmMenu& menu, Album& album, PictureBoxes& boxes) : m_menu(menu), m_album(album), m_boxes(boxes) { }

    // The module's open windows.
    windows::Table& openWindows() { return m_menu.context().windows(); }

    // Takes the start-up pictures, then walks each tree node in the order listed, each key paired
    // with the member that walks its window. A node that fails records a problem, its windows are
    // unloaded, and the walk goes on. One failed window therefore costs only that node's pictures.
    void run()
    {
        start();
        const std::vector<std::pair<const char*, void (Walk::*)()>> nodes = {
            {"Generales", &Walk::generales}, {"Vazari", &Walk::vazarilogicos}, {"Diagnost", &Walk::diagnostico},
            {"Examen", &Walk::mamas},        {"Interna", &Walk::interna},      {"Externa", &Walk::externa},
            {"Ovulacion", &Walk::ovulacion}, {"Papani", &Walk::papani},        {"Ecografia", &Walk::ecosg},
            {"Rutina", &Walk::rutina},       {"Primera", &Walk::ecografia1},   {"Segunda", &Walk::ecografia2},
            {"Tercera", &Walk::ecografia3},  {"RiesgoGest", &Walk::riesgo},    {"Nacimiento", &Walk::nacimiento},
            {"Indice Cef", &Walk::indice},   {"Grafic", &Walk::graficas},      {"Algo", &Walk::algoritmo},
        };
        for (const auto& [key, walk] : nodes) {
            // open() looks up the tree node by m_key, and problem texts name it, so it must be set
            // before the walker runs.
            m_key = QString::fromUtf8(key);
            std::printf("%s\n", key);
            try {
                (this->*walk)();
            } catch (const std::exception& e) {
                // Catches any std::exception, not just Unreachable. A runtime_error from anywhere
                // in a walker is also turned into a problem, and the walk goes on to the next
                // node.
                m_album.problem(QStringLiteral("node \"%1\": %2").arg(m_key, QString::fromUtf8(e.what())));
                recover();
            }
        }
        // Boxes that appear after the walk, for example while main() closes the menu, are labelled
        // as the main window's.
        m_boxes.setContext(QStringLiteral("FrmMenu"));
    }

private:
    // --- Helpers -----------------------------------------------------------------------------

    static void settle(int ms = 80) { QTest::qWait(ms); }

    // qWaitFor processes events while it polls the condition, up to ms (5 s by default). A timeout
    // ends the current node through Unreachable. After success, a short settle lets the window
    // repaint before a picture.
    void waitFor(const std::function<bool()>& condition, const QString& what, int ms = 5000)
    {
        if (!QTest::qWaitFor(condition, ms))
            throw Unreachable(QStringLiteral("timed out waiting for ") + what);
        settle();
    }

    // The whole main window, so that the child is seen in place.
    void shot(const QString& window, const QString& caption, const QString& step)
    {
        // The settle comes first so queued layout and paint events land in the grab. m_menu is
        // grabbed as a whole, so the child is seen inside the main window.
        settle();
        m_album.add(m_menu.grab().toImage(), window, caption, step);
    }
    // The object name becomes the file-name window part and the title becomes the caption. The
    // step text goes to both the file name and the index.
    void shot(const ChildWindow* w, const QString& step) { shot(w->objectName(), w->windowTitle(), step); }

    // What the screen shows over the main window, pop-up lists included.
    void screenShot(const ChildWindow* w, const QString& step)
    {
        // A longer wait lets a drop-down list finish appearing. The list is its own top-level
        // window, so grabbing the widget would miss it; the screen area under the main window's
        // frame is grabbed instead.
        settle(200);
        QScreen* screen = m_menu.screen();
        const QRect frame = m_menu.geometry();
        // Without a screen the pixmap is null, and Album records that as a problem.
        const QPixmap picture =
            screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
        m_album.add(picture.toImage(), w->objectName(), w->windowTitle(), step);
    }

    template <typename T = QWidget> static T* child(const QWidget* w, const QString& name)
    {
        // findChild searches every descendant by object name, so names must be unique within the
        // window. A missing or wrongly typed control ends the node.
        T* found = w->findChild<T*>(name);
        if (!found)
            throw Unreachable(QStringLiteral("%1 has no control %2").arg(w->objectName(), name));
        return found;
    }

    void click(QAbstractButton* button)
    {
        // A simulated click on a hidden or disabled button would do nothing, and the step would
        // pass without effect. The node stops instead, and the message says which case it was.
        if (!button->isVisible() || !button->isEnabled())
            throw Unreachable(QStringLiteral("%1 \"%2\" is not there to click (%3)")
                                  .arg(button->objectName(), button->text(),
                                       button->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden")));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void click(const QWidget* w, const QString& name) { click(child<QAbstractButton>(w, name)); }

    // A click on a check box's square, which must change it.
    void tick(QCheckBox* box)
    {
        if (!box->isVisible() || !box->isEnabled())
            throw Unreachable(QStringLiteral("check box %1 is not there to click").arg(box->objectName()));
        const bool before = box->isChecked();
        // The click lands near the left edge, where the indicator sits in a left-to-right layout.
        // It is at most 8 px in, or half the width for a narrow box: a box 12 px wide is clicked
        // at x 6, mid-height.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(std::min(8, box->width() / 2), box->height() / 2));
        settle();
        // The state is compared with the one before, so a click the box ignored is reported rather
        // than pictured as if it had worked.
        if (box->isChecked() == before)
            throw Unreachable(QStringLiteral("a click on %1 did not change it").arg(box->objectName()));
    }
    void tick(const QWidget* w, const QString& name) { tick(child<QCheckBox>(w, name)); }

    // A click that shows a message box: its picture belongs to this step, it gets this answer.
    void clickForBox(QAbstractButton* button, const QString& step, int answer = win::vbOK)
    {
        // Any count left over from earlier boxes is cleared. The box appears during the click's
        // own handling, so the count read right after the click tells whether this step showed
        // one.
        m_boxes.takeShown();
        m_boxes.expect(step, answer);
        click(button);
        if (m_boxes.takeShown() == 0) {
            m_boxes.expect({}, win::vbOK);
            throw Unreachable(QStringLiteral("no message box at \"%1\"").arg(step));
        }
    }
    void clickForBox(const QWidget* w, const QString& name, const QString& step, int answer = win::vbOK)
    {
        // The box is labelled with the step and gets the answer given here, not the default OK or
        // No.
        clickForBox(child<QAbstractButton>(w, name), step, answer);
    }

    void type(QLineEdit* box, const QString& text)
    {
        // Real key events are sent, not setText, so the control's own key and change handlers run
        // as they would for a user. Selecting all and pressing Delete empties it first, and an
        // empty text leaves it empty.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        settle(30);
    }

    // A user's pick from a combo's list: the item chosen, and the combo's Click.
    void pick(win::ComboBox* combo, const QString& item)
    {
        // Only an exact match is accepted; a missing item ends the node.
        const int index = combo->findText(item, Qt::MatchExactly);
        if (index < 0)
            throw Unreachable(QStringLiteral("%1 has no item \"%2\"").arg(combo->objectName(), item));
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt reserves for user picks. It is emitted
        // here so the handlers bound to a user's choice run.
        emit combo->activated(index);
        settle();
    }

    // A click on the close box of the window's title bar.
    void closeBox(ChildWindow* w)
    {
        // The title-bar option is filled from the child's flags, state and title, as the style
        // would see them when painting. The style can then report where it puts the close button.
        QStyleOptionTitleBar o;
        o.initFrom(w);
        o.subControls = QStyle::SC_All;
        o.titleBarFlags = w->windowFlags();
        o.titleBarState = w->windowState();
        o.text = w->windowTitle();
        const QStyle* look = w->QWidget::style();
        // The title bar's rectangle is inset by a border unless the style's hint says there is
        // none. Its height is the style's title-bar height.
        const int border = look->styleHint(QStyle::SH_TitleBar_NoBorder, &o, w) ? 0 : 4;
        o.rect = QRect(border, border, w->width() - 2 * border, look->pixelMetric(QStyle::PM_TitleBarHeight, &o, w));
        const QRect box = look->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, w);
        // A style or flag set with no close button yields an invalid rectangle, and the node ends.
        if (!box.isValid())
            throw Unreachable(w->objectName() + QStringLiteral(" has no close box"));
        QWindow* window = w->window()->windowHandle();
        // The button's centre is mapped from the child to the top-level window. The move and the
        // click are sent there through the QWindow, as a user's pointer would arrive.
        const QPoint at = w->mapTo(w->window(), box.center());
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        settle();
    }

    // Clicks the tree's node as a user would find it: its group opened, the node marked.
    template <typename T = ChildWindow> T* open(const QString& name)
    {
        // The context is set before the node is clicked, so boxes shown while the window opens
        // carry its name.
        m_boxes.setContext(name);
        // A disabled tree is recorded but does not stop the node, since nodeClick() is called
        // directly below.
        if (!m_menu.tree()->isEnabled())
            m_album.problem(QStringLiteral("node \"%1\": the tree is disabled before it is clicked").arg(m_key));
        QTreeWidgetItem* item = m_menu.tree()->node(m_key);
        if (!item)
            throw Unreachable(QStringLiteral("no node ") + m_key);
        // Every ancestor group is expanded and the node made current, so pictures show the tree as
        // a user would have left it.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        m_menu.tree()->TreeView1()->setCurrentItem(item);
        m_menu.tree()->nodeClick(m_key);
        T* w = nullptr;
        // The node must open a window that is registered in the open-windows table under name, is
        // of type T, and is visible. A window of another type keeps the wait going until it times
        // out.
        waitFor([&] { return (w = dynamic_cast<T*>(openWindows().find(name))) && w->isVisible(); },
                name + QStringLiteral(" to open"));
        return w;
    }

    void waitClosed(const QString& name)
    {
        // Closing must remove the window from the table. The tree is expected to be enabled again
        // at that point, and a tree that stays disabled is recorded.
        waitFor([&] { return openWindows().find(name) == nullptr; }, name + QStringLiteral(" to close"));
        if (!m_menu.tree()->isEnabled())
            m_album.problem(QStringLiteral("%1: the tree stays disabled after it closed").arg(name));
    }

    // After a failed walk: every window the module opened is unloaded, the tree enabled.
    void recover()
    {
        // Every ChildWindow among the MDI sub-windows is unloaded, including second-level windows
        // the failed node left open.
        for (QMdiSubWindow* sub : m_menu.mdiArea()->subWindowList()) {
            if (auto* child = qobject_cast<ChildWindow*>(sub))
                child->unload();
        }
        settle(200);
        // The tree is enabled by force, because the failed window may have left it disabled.
        // Otherwise the next node's click would meet a disabled tree.
        m_menu.tree()->setEnabled(true);
    }

    // --- The start ------------------------------------------------------------------------------

    void start()
    {
        m_boxes.setContext(QStringLiteral("FrmMenu"));
        // The root text starting with "Paciente: " shows that the patient has been loaded. Only
        // then is the first picture taken.
        waitFor([&] { return m_menu.tree()->rootText().startsWith(QStringLiteral("Paciente: ")); },
                QStringLiteral("the patient header"));
        shot(QStringLiteral("FrmMenu"), m_menu.windowTitle(),
             QStringLiteral("start-up, the patient in the tree's root"));
        m_menu.tree()->TreeView1()->expandAll();
        shot(QStringLiteral("FrmMenu"), m_menu.windowTitle(), QStringLiteral("every group of the tree opened"));
    }

    // --- List/detail windows ----------------------------------------------------------------------

    void pickFirstRow(ListDetailForm* w)
    {
        QTableView* view = w->grid()->view();
        // The seeded rows are what make this hold. An empty or disabled grid ends the node.
        if (!w->grid()->isEnabled() || view->model()->rowCount() < 1)
            throw Unreachable(w->objectName() + QStringLiteral(": no row to pick"));
        const QModelIndex first = view->model()->index(0, 0);
        view->scrollTo(first);
        // The click goes to the viewport, which receives a view's mouse events, at the centre of
        // the first cell. The cell was scrolled into view first, so visualRect is on screen.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
        waitFor([w] { return w->detailFrame()->isVisible(); }, w->objectName() + QStringLiteral(" detail view"));
    }

    void backToList(ListDetailForm* w)
    {
        // The button that leaves the detail is taken from the form; its text differs between forms
        // and shows in a later caption.
        click(w->leaveDetailButton());
        waitFor([w] { return w->listFrame()->isVisible(); }, w->objectName() + QStringLiteral(" list view"));
    }

    // The list, a picked row's detail, the detail of "Agregar", the delete question, "Salir".
    void listDetail(const QString& name, const std::function<void(ListDetailForm*)>& afterPick = {},
                    const std::function<void(ListDetailForm*)>& afterAdd = {})
    {
        // Each list/detail node follows the same path. The list is pictured, then the first row's
        // detail (plus afterPick's steps), back to the list, then "Agregar"'s empty detail (plus
        // afterAdd's steps), and back again. The delete question follows, then closing.
        auto* w = open<ListDetailForm>(name);
        // FrmMamas takes input only after its start timer.
        waitFor([&] { return w->addButton()->isEnabled() && !m_menu.tree()->isEnabled(); },
                name + QStringLiteral(" ready"));
        // Input is awaited until "Agregar" is enabled and the tree is disabled, which shows that
        // the form has taken over.
        shot(w, QStringLiteral("list view"));
        pickFirstRow(w);
        shot(w, QStringLiteral("detail view of the first row, after a pick"));
        if (afterPick)
            afterPick(w);
        backToList(w);
        click(w->addButton());
        waitFor([w] { return w->detailFrame()->isVisible(); }, name + QStringLiteral(" detail view"));
        shot(w, QStringLiteral("detail view after \"Agregar\""));
        if (afterAdd)
            afterAdd(w);
        backToList(w);
        shot(w,
             QStringLiteral("list view again, after the detail's \"") + w->leaveDetailButton()->text()
                 + QStringLiteral("\""));
        // Answering No keeps the seeded row, so later runs of the node, and the pictures, still
        // have a row to show.
        clickForBox(w->deleteButton(), QStringLiteral("\"Eliminar\""), win::vbNo);
        click(w->closeButton());
        waitClosed(name);
    }

    // These forms get only the common list/detail path, with no steps of their own.
    void diagnostico() { listDetail(QStringLiteral("FrmDiagnostico")); }
    void externa() { listDetail(QStringLiteral("FrmAusExterna")); }
    void interna() { listDetail(QStringLiteral("FrmAusInterna")); }
    void papani() { listDetail(QStringLiteral("frmpapani")); }
    void ecosg() { listDetail(QStringLiteral("frmecosg")); }
    void ecografia1() { listDetail(QStringLiteral("FrmEcografia1")); }
    void ecografia3() { listDetail(QStringLiteral("FrmEcografia3")); }

    void ecografia2()
    {
        // Each page of the detail's tab control other than the one showing is pictured. The page
        // that was showing is then put back before the walk returns to the list.
        listDetail(QStringLiteral("FrmEcografia2"), [this](ListDetailForm* w) {
            auto* tabs = child<TabControl>(w, QStringLiteral("SSTab1"));
            const int first = tabs->tab();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first)
                    continue;
                tabs->setTab(i);
                shot(w, QStringLiteral("detail view, page \"%1\"").arg(tabs->caption(i)));
            }
            tabs->setTab(first);
        });
    }

    // The diagram window from one of FrmMamas' buttons, pictured, and left by one of its own.
    void diagramFrom(ListDetailForm* mamas, QAbstractButton* button, const QString& step, const QString& leave)
    {
        // The diagram window is found by name in the open-windows table. The walk waits until the
        // diagram is gone and FrmMamas shows again, so the next step acts on FrmMamas.
        const QString diagram = QStringLiteral("FrmExaMam");
        click(button);
        ChildWindow* d = nullptr;
        waitFor([&] { return (d = openWindows().find(diagram)) && d->isVisible(); }, diagram);
        shot(d, step);
        click(d, leave);
        waitFor([&] { return !openWindows().find(diagram) && mamas->isVisible(); }, QStringLiteral("FrmMamas again"));
    }

    void mamas()
    {
        listDetail(
            QStringLiteral("FrmMamas"),
            [&](ListDetailForm* w) {
                // After a pick, the stored examination's diagram is opened and left with
                // "cmdguardar". After "Agregar", an empty diagram is opened and left with
                // "cmdacep". The casts rely on the window named FrmMamas being a FrmMamas.
                diagramFrom(w, static_cast<FrmMamas*>(w)->command5(),
                            QStringLiteral("the stored examination's diagram, from \"Ver Esquema \""),
                            QStringLiteral("cmdguardar"));
                shot(w, QStringLiteral("detail view again, after the diagram's \"Guardar\""));
            },
            [&](ListDetailForm* w) {
                diagramFrom(w, static_cast<FrmMamas*>(w)->command1(),
                            QStringLiteral("an empty diagram for a new examination, from \"Realizar Esquema \""),
                            QStringLiteral("cmdacep"));
            });
    }

    // --- Single-record forms and calculators --------------------------------------------------------

    // The window of the node, pictured as opened, walked by its steps, then closed by its button.
    void walkWindow(const QString& name, const QString& opened, const QString& closeButton,
                    const std::function<void(ChildWindow*)>& steps)
    {
        // The window is opened as a plain ChildWindow, and steps gets it to find controls by name.
        auto* w = open(name);
        // The name is read while the window surely exists, because after the close button the
        // pointer may no longer be usable.
        const QString shown = w->objectName();
        shot(w, opened);
        steps(w);
        click(w, closeButton);
        waitClosed(shown);
    }

    void generales()
    {
        // The contraception method is picked, then the period duration combo's text is emptied.
        // "Guardar" must then refuse with a message box, answered OK.
        walkWindow(QStringLiteral("FrmGeneral"), QStringLiteral("as opened, the stored history"),
                   QStringLiteral("Command1"), [this](ChildWindow* w) {
                       pick(child<win::ComboBox>(w, QStringLiteral("CmbGen_1")), QStringLiteral("Diafragma"));
                       shot(w, QStringLiteral("method \"Diafragma\" picked: the diaphragm row shows"));
                       auto* duracion = child<win::ComboBox>(w, QStringLiteral("CmbGen_0"));
                       type(duracion->lineEdit(), {});
                       clickForBox(w, QStringLiteral("CmdGen_0"),
                                   QStringLiteral("\"Guardar\" with no period duration"));
                   });
    }

    void vazarilogicos()
    {
        // "Gestas" is ticked alone first, then "Abortos" and "Partos", giving one picture per
        // state. Each tick must change its box, or the node ends.
        walkWindow(QStringLiteral("FrmVazarilogicos"), QStringLiteral("as opened, \"Gestas\" unticked"),
                   QStringLiteral("Command1"), [this](ChildWindow* w) {
                       tick(w, QStringLiteral("ChkG"));
                       shot(w, QStringLiteral("\"Gestas\" ticked: the pregnancies show"));
                       tick(w, QStringLiteral("ChkA"));
                       tick(w, QStringLiteral("ChkP"));
                       shot(w, QStringLiteral("\"Abortos\" and \"Partos\" ticked: every row shows"));
                   });
    }

    // A calculator from the last menstruation and the cycle: refused without a cycle, then cycle 28
    // worked out.
    void cycleCalculator(const QString& name, const QString& calcular, const QString& results, const QString& salir)
    {
        // The same path serves both calculators, which differ only in the names of their buttons.
        // "Calcular" is tried first with no cycle picked, which must show a box; then "28" is
        // picked and "Calcular" clicked again.
        walkWindow(name, QStringLiteral("as opened"), salir, [&](ChildWindow* w) {
            clickForBox(w, calcular, QStringLiteral("\"Calcular\" with no cycle"));
            pick(child<win::ComboBox>(w, QStringLiteral("Cmbciclo")), QStringLiteral("28"));
            click(w, calcular);
            shot(w, QStringLiteral("cycle 28 picked, \"Calcular\": ") + results);
        });
    }

    void ovulacion()
    {
        cycleCalculator(QStringLiteral("FrmCalcOvulacion"), QStringLiteral("CmdOvu_0"),
                        QStringLiteral("the five dates"), QStringLiteral("CmdOvu_1"));
    }

    void nacimiento()
    {
        cycleCalculator(QStringLiteral("FrmCalculaNa"), QStringLiteral("CmdCalc"),
                        QStringLiteral("the dates and weeks"), QStringLiteral("Command1"));
    }

    void indice()
    {
        // "Calcular" is tried with both fields empty, which must show a box. It is then run with
        // 85 and 104, then with 140 in the second field. Each result gets a picture.
        walkWindow(QStringLiteral("FrmCalcIndice"), QStringLiteral("as opened"), QStringLiteral("Command2"),
                   [this](ChildWindow* w) {
                       clickForBox(w, QStringLiteral("Command1"), QStringLiteral("\"Calcular\" with no DBP"));
                       type(child<QLineEdit>(w, QStringLiteral("Text1_0")), QStringLiteral("85"));
                       type(child<QLineEdit>(w, QStringLiteral("Text1_1")), QStringLiteral("104"));
                       click(w, QStringLiteral("Command1"));
                       shot(w, QStringLiteral("DBP 85, DFO 104, \"Calcular\": the index and its class"));
                       type(child<QLineEdit>(w, QStringLiteral("Text1_1")), QStringLiteral("140"));
                       click(w, QStringLiteral("Command1"));
                       shot(w, QStringLiteral("DFO 140, \"Calcular\": an abnormal index"));
                   });
    }

    void riesgo()
    {
        walkWindow(QStringLiteral("frmriesgogest"), QStringLiteral("as opened"), QStringLiteral("Command1"),
                   [this](ChildWindow* w) {
                       // Seven of the indexed check boxes are ticked, each found by the name
                       // win::arrayName builds from the base name and the index.
                       for (int i : {0, 7, 15, 23, 31, 44, 58})
                           tick(w, win::arrayName(QStringLiteral("chkriesgest"), i));
                       shot(w, QStringLiteral("seven factors ticked: the score and the slider"));
                   });
    }

    // The module's open window of type T, once it shows.
    template <typename T> T* waitOpened(const QString& what)
    {
        T* w = nullptr;
        // The window is found by type in the open-windows table, not by name, for windows such as
        // FrmResumen that are not opened from the tree.
        waitFor([&] { return (w = openWindows().find<T>()) && w->isVisible(); }, what);
        return w;
    }

    void rutina()
    {
        // The routine's close button is element 0 of its Command1 array.
        walkWindow(QStringLiteral("FrmRutinaEmb"), QStringLiteral("as opened, the stored routine"),
                   win::arrayName(QStringLiteral("Command1"), 0), [this](ChildWindow* w) {
                       auto* cell = child<QPlainTextEdit>(w, win::arrayName(QStringLiteral("txtRes"), 0));
                       // A click in the first result cell's viewport opens the FrmResumen editor.
                       // The editor's Command1 closes it.
                       QTest::mouseClick(cell->viewport(), Qt::LeftButton);
                       ChildWindow* editor = waitOpened<FrmResumen>(QStringLiteral("FrmResumen"));
                       shot(editor, QStringLiteral("the result editor, from the first result cell"));
                       click(editor, QStringLiteral("Command1"));
                       // The wait is for the editor to go and the routine to be enabled again, so
                       // the next click is not refused as disabled.
                       waitFor([&] { return !openWindows().find<FrmResumen>() && w->isEnabled(); },
                               QStringLiteral("FrmRutinaEmb again"));
                       // Element 3 of the Command1 array asks a question about a new pregnancy.
                       // Answering No leaves the stored routine in place for the picture after it.
                       clickForBox(w, win::arrayName(QStringLiteral("Command1"), 3),
                                   QStringLiteral("\"Nuevo Embarazo\""), win::vbNo);
                       shot(w, QStringLiteral("after \"Nuevo Embarazo\" answered No"));
                   });
    }

    // --- The growth charts ------------------------------------------------------------------------

    void graficas()
    {
        // The chart window is walked once per entry of its chart combo. Each pass opens
        // measurement entry and then the chart itself, and each second-level window is closed
        // before the next is opened.
        auto* w = open<FrmDatGraf>(QStringLiteral("frmdatgraf"));
        const QString name = w->objectName();
        shot(w, QStringLiteral("as opened, \"Altura del útero\" chosen"));
        auto* combo = child<win::ComboBox>(w, QStringLiteral("Combo1"));
        // The item texts are copied up front, so the loop's list stays fixed while picks change
        // the combo.
        const QStringList charts = [&] {
            QStringList list;
            for (int i = 0; i < combo->count(); ++i)
                list << combo->itemText(i);
            return list;
        }();
        bool first = true;
        for (const QString& chart : charts) {
            // The chart shown at opening is already pictured, so it is not picked or pictured
            // again.
            if (combo->text() != chart) {
                pick(combo, chart);
                shot(w, QStringLiteral("\"%1\" chosen: its measurements").arg(chart));
            }

            // The context is switched before each second-level window opens, so its boxes are
            // filed under that window. It is set back to the chart window's name at the end of
            // each pass.
            m_boxes.setContext(QStringLiteral("FrmAgregMed"));
            click(w, QStringLiteral("Command1"));
            auto* entry = waitOpened<FrmAgregMed>(QStringLiteral("FrmAgregMed"));
            // Command3 calculates the weeks before the entry window is pictured.
            click(entry, QStringLiteral("Command3"));
            shot(entry, QStringLiteral("measurement entry for \"%1\", weeks calculated").arg(chart));
            // Only the first chart tries "Aceptar" with no value, which must show a box, and then
            // leaves by the title-bar close box. The others leave with Command2.
            if (first) {
                clickForBox(entry, QStringLiteral("Command1"), QStringLiteral("\"Aceptar\" with no value"));
                closeBox(entry);
            } else {
                click(entry, QStringLiteral("Command2"));
            }
            waitFor([&] { return !openWindows().find<FrmAgregMed>(); }, QStringLiteral("FrmAgregMed to close"));

            m_boxes.setContext(QStringLiteral("frmgraficos"));
            click(w, QStringLiteral("Command2"));
            FrmGraficos* graph = nullptr;
            // The chart is pictured only once isBuilt() reports it drawn. Being visible alone is
            // not enough.
            waitFor([&] { return (graph = openWindows().find<FrmGraficos>()) && graph->isBuilt(); },
                    QStringLiteral("the chart of ") + chart);
            shot(graph, QStringLiteral("chart \"%1\"").arg(chart));
            closeBox(graph);
            waitFor([&] { return !openWindows().find<FrmGraficos>(); }, QStringLiteral("frmgraficos to close"));
            m_boxes.setContext(name);
            first = false;
        }
        // The delete question is answered No, so the measurements stay. The window has no close
        // button of its own here, so the title bar's close box is used.
        clickForBox(w, QStringLiteral("Command3"), QStringLiteral("\"Eliminar\""), win::vbNo);
        closeBox(w);
        waitClosed(name);
    }

    void algoritmo()
    {
        auto* w = open(QStringLiteral("frmAlgorit"));
        const QString name = w->objectName();
        shot(w, QStringLiteral("as opened"));
        auto* combo = child<win::ComboBox>(w, QStringLiteral("Combo1"));
        // The list pops up as a separate window, so screenShot is used instead of shot.
        combo->showPopup();
        screenShot(w, QStringLiteral("the list of algorithms dropped down (screen)"));
        // The list is hidden again before the close box is clicked, so the click is not swallowed
        // by the open pop-up.
        combo->hidePopup();
        settle();
        closeBox(w);
        waitClosed(name);
    }

    FrmMenu& m_menu;
    Album& m_album;
    PictureBoxes& m_boxes;
    QString m_key;
};

// Everything already under the folder is deleted, and the folder is then created with any missing
// parents. Either failure throws, which makes main() exit with 1.
void makeFresh(const QString& folder)
{
    QDir dir(folder);
    if (dir.exists() && !dir.removeRecursively())
        throw std::runtime_error("cannot empty " + folder.toStdString());
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vazari"));
    const QStringList args = QApplication::arguments();
    // Exactly two arguments are needed. A wrong count exits with 2, which differs from the 1 given
    // for failures.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: screenshots PICTURE_FOLDER HOST_FOLDER\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    // Both paths are made absolute before use, so the installer, the environment and the album all
    // get full paths.
    const QString pictures = QDir(args[1]).absolutePath();
    const QString hostRoot = QDir(args[2]).absolutePath();
    try {
        makeFresh(pictures);
        makeFresh(hostRoot);
        // The password comes from settings, the same one the Seeder opens the database with. The
        // binary folder is this tool's own folder, and no programs are copied into the
        // installation.
        host::InstallOptions options;
        options.password = settings::databasePassword();
        options.binaryFolder = QCoreApplication::applicationDirPath();
        options.copyPrograms = false;
        const host::Layout layout = host::install(hostRoot, options);
        // Both redirections point the module at the fresh installation. They must be in place
        // before FrmMenu is built and started.
        qputenv(win::kSystemDirEnv, layout.systemFolder().toLocal8Bit());
        win::setModuleFolderOverride(layout.moduleFolder());

        // The album and the box seam are declared before the menu, so they are destroyed after it.
        // Boxes shown while the menu is torn down still find a live seam and album.
        Album album(pictures);
        PictureBoxes boxes(album);
        // The command line is the one the host would use for patient 1, whose rows the seeding
        // below writes.
        FrmMenu menu(host::commandLineFor(1), moduleNodes());
        if (!menu.start())
            throw std::runtime_error("the module did not start");
        // The timer is stopped right after start so no updater runs during the walk.
        menu.TimerPatch().stop();  // no updater runs from here
        // Seeding runs after start, against the database the installer laid out, and before the
        // walk. The lists therefore have rows when they are opened.
        seed(layout.database());
        Walk(menu, album, boxes).run();
        // The menu is closed while the seam is still installed. Any box shown at closing is
        // pictured under the FrmMenu context that run() left set.
        menu.close();
        // The index is written last so that it lists every picture and problem, including any from
        // closing.
        album.writeIndex();
        std::printf("%d pictures, %d problems, %.1f s\n", album.count(), album.problems(), clock.elapsed() / 1000.0);
        // Exit status 0 means no problems were recorded. 1 means problems, or a failure caught
        // below.
        return album.problems() == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screenshots: %s\n", e.what());
        return 1;
    }
}
