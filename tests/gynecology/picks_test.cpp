// A row pick that waits for its timer, followed by the user's next click as the window system
// delivers it (a motion onto the control, then press and release at once or a little later, or
// after the pick's interval): the click acts as the user meant it, the last pick wins, and what
// the detail view shows is what a save writes.
#include "gynecology/frmausexterna.h"
#include "gynecology/frmausinterna.h"
#include "gynecology/frmpapani.h"
#include "records/listdetailform.h"
#include "shell/windows.h"
#include "win/msgbox.h"
#include "win/timers.h"

#include "printers.h"
#include "userinput.h"
#include "wait.h"
#include "windowtest.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace {

struct Member {
    const char* window;
    const char* node;
    const char* table;
    const char* question;
};
const Member kExterna{"FrmAusExterna", "Externa", "AscultaEx", "¿Realmente desea eliminar esta auscultación?"};
const Member kPapani{"frmpapani", "Papani", "Papani", "¿Realmente desea eliminar este registro?"};
const Member kInterna{"FrmAusInterna", "Interna", "AscultaIn", "¿Realmente desea eliminar esta auscultación?"};

enum class Then { Agregar, Eliminar, SecondPick };
enum class When { AtOnce, TenMsLater, AfterTheInterval };
constexpr int kLaterMs = 10;  // TenMsLater: the press that long after the motion

struct Case {
    const Member* member;
    Then then;
    When when;
};

std::string name(const Case& c)
{
    const char* then[] = {"Agregar", "Eliminar", "SecondPick"};
    const char* when[] = {"AtOnce", "TenMsLater", "AfterTheInterval"};
    return std::string(c.member->window) + "_" + then[int(c.then)] + "_" + when[int(c.when)];
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << name(c);
}

QString textOf(QWidget* input)
{
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        return box->toPlainText();
    return {};
}

class Picks : public WindowTestWithParam<Case> {
protected:
    const Member& member() const { return *GetParam().member; }
    ListDetailForm* window() const
    {
        return dynamic_cast<ListDetailForm*>(menu->context().windows().find(member().window));
    }
    QWidget* input() const { return window()->inputs().front().control; }
    QString column() const { return window()->inputs().front().column; }

    // Three entries of patient 1 on three days, "a", "b" and "c" in the first input's column.
    void seed(const QString& column)
    {
        for (int i = 0; i < 3; ++i) {
            addRow(member().table,
                   {{"ID", 1}, {"Fecha", QString("0%1,02,2024").arg(i + 1)}, {column, QString(QChar('a' + i))}});
        }
    }
    QStringList stored()
    {
        QStringList texts;
        for (const support::Values& row :
             rows(QString("SELECT * FROM %1 WHERE ID = 1 ORDER BY Fecha").arg(member().table)))
            texts << row.at(column()).toString();
        return texts;
    }
    QPoint rowPoint(int row) const
    {
        QTableView* view = window()->grid()->view();
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    bool detailShown() const { return window()->detailFrame()->isVisible() && !window()->listFrame()->isVisible(); }
};

TEST_P(Picks, TheClickAfterAPickActsAsMeant)
{
    // Open once to learn the column, then seed and open again.
    openNode(member().node);
    ASSERT_NE(window(), nullptr);
    const QString col = column();
    window()->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    seed(col);
    openNode(member().node);
    ListDetailForm* w = window();
    ASSERT_NE(w, nullptr);
    QTableView* view = w->grid()->view();

    QWidget* target = GetParam().then == Then::Agregar ? static_cast<QWidget*>(w->addButton())
        : GetParam().then == Then::Eliminar            ? static_cast<QWidget*>(w->deleteButton())
                                                       : view->viewport();
    const QPoint local = GetParam().then == Then::SecondPick ? rowPoint(2) : target->rect().center();
    const QPoint atWindow = userinput::inWindow(target, local);
    if (GetParam().then == Then::Eliminar)
        boxes.queue(win::vbYes);

    // A slow machine must not let the pick's interval pass before the click that comes "at once":
    // the order of the two is what counts here, not the interval's length.
    w->rowPickTimer()->setInterval(1000);
    userinput::click(view->viewport(), rowPoint(1));
    ASSERT_TRUE(w->pickPending());
    QWindow* handle = userinput::windowOf(w);
    switch (GetParam().when) {
    case When::AtOnce:
    case When::TenMsLater:
        QTest::mouseMove(handle, atWindow);
        if (GetParam().when == When::TenMsLater)
            QTest::qWait(kLaterMs);
        QTest::mousePress(handle, Qt::LeftButton, {}, atWindow);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, atWindow);
        break;
    case When::AfterTheInterval:
        ASSERT_EVENTUALLY(detailShown() && !w->pickPending());
        QTest::mouseMove(handle, atWindow);
        QTest::mousePress(handle, Qt::LeftButton, {}, atWindow);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, atWindow);
        break;
    }
    // Past the pick's interval and any pause of the row display.
    const auto* interna = qobject_cast<FrmAusInterna*>(w);
    waitPastInterval(w->rowPickTimer()->interval() + (interna ? interna->twait()->interval() : 0));

    if (GetParam().when == When::AfterTheInterval) {
        // The picked entry had been shown before the click; the click changes nothing stored.
        EXPECT_TRUE(detailShown());
        EXPECT_TRUE(w->saveShownButton()->isVisible());
        EXPECT_EQ(textOf(input()), "b");
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(stored(), (QStringList{"a", "b", "c"}));
        return;
    }
    switch (GetParam().then) {
    case Then::Agregar:
        EXPECT_TRUE(detailShown());
        EXPECT_TRUE(w->saveNewButton()->isVisible());
        EXPECT_FALSE(w->saveShownButton()->isVisible());
        EXPECT_EQ(textOf(input()), "");
        userinput::click(input());
        userinput::type(input(), "d");
        userinput::click(w->saveNewButton());
        EXPECT_EQ(stored(), (QStringList{"a", "b", "c", "d"}));
        break;
    case Then::Eliminar:
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(member().question)});
        EXPECT_FALSE(detailShown());
        EXPECT_EQ(stored(), (QStringList{"a", "c"}));
        break;
    case Then::SecondPick:
        EXPECT_TRUE(detailShown());
        EXPECT_EQ(textOf(input()), "c");
        // A save writes the entry shown.
        userinput::click(input());
        userinput::type(input(), "2");
        userinput::click(w->saveShownButton());
        EXPECT_EQ(stored(), (QStringList{"a", "b", "c2"}));
        break;
    }
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const Member* m : {&kExterna, &kPapani})
        for (Then then : {Then::Agregar, Then::Eliminar, Then::SecondPick})
            for (When when : {When::AtOnce, When::TenMsLater, When::AfterTheInterval})
                all.push_back({m, then, when});
    // The internal examination pauses while it shows a row: a click then is done after the pause.
    for (Then then : {Then::Agregar, Then::SecondPick})
        all.push_back({&kInterna, then, When::AtOnce});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Members, Picks, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return name(info.param); });

}  // namespace

namespace {

// The internal examination pauses while it shows a row (its marks come after 200 ms). A pick of
// another row or "Agregar" clicked during that pause is done once the row is shown, not lost.
class InternaPause : public WindowTest { };

TEST_F(InternaPause, AClickDuringTheRowDisplayIsDoneAfterIt)
{
    for (const bool agregar : {false, true}) {
        SCOPED_TRACE(agregar ? "Agregar" : "another row");
        deleteRows("SELECT * FROM AscultaIn WHERE ID = 1");
        openNode("Interna");
        auto* w = window<FrmAusInterna>();
        ASSERT_NE(w, nullptr);
        const QString column = w->inputs().front().column;
        w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i)
            addRow("AscultaIn",
                   {{"ID", 1}, {"Fecha", QString("0%1,02,2024").arg(i + 1)}, {column, QString(QChar('a' + i))}});
        openNode("Interna");
        w = window<FrmAusInterna>();
        ASSERT_NE(w, nullptr);
        QTableView* view = w->grid()->view();
        auto* twait = w->findChild<win::OneShotTimer*>("Twait");
        ASSERT_NE(twait, nullptr);
        const auto point = [&](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
        QWidget* target = agregar ? static_cast<QWidget*>(w->addButton()) : view->viewport();
        const QPoint at = userinput::inWindow(target, agregar ? target->rect().center() : point(2));

        // The click comes while the picked row's display pauses.
        bool duringThePause = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, w, [&] {
            if (!twait->isActive())
                return;
            watch.stop();
            duringThePause = true;
            QWindow* handle = userinput::windowOf(w);
            QTest::mouseMove(handle, at);
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        });
        watch.start();
        userinput::click(view->viewport(), point(1));
        ASSERT_EVENTUALLY(duringThePause);

        QWidget* input = w->inputs().front().control;
        if (agregar) {
            EXPECT_EVENTUALLY(w->saveNewButton()->isVisible());
            EXPECT_EQ(qobject_cast<QLineEdit*>(input)->text(), "");
        } else {
            EXPECT_EVENTUALLY(qobject_cast<QLineEdit*>(input)->text() == "c" && !twait->isActive());
        }
        w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
