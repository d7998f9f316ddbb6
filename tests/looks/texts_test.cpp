// A stored text longer than its box is shown from its first character, in every window the tree
// opens: its stored row as it opens, and a list/detail window's first entry after a pick (long
// findings stored for three of them).
#include "module/nodes.h"
#include "records/listdetailform.h"
#include "shell/frmmenuopt.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The shown text boxes (and combo texts) without the focus whose first character is not at
// their left edge.
QStringList shownFromTheMiddle(ChildWindow* window)
{
    window->grab();  // a box scrolls its text to the cursor when it is drawn
    QStringList faults;
    for (QLineEdit* edit : window->client()->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window) || edit->hasFocus() || edit->text().isEmpty())
            continue;
        const QPoint leftEdge(edit->contentsRect().left() + 4, edit->height() / 2);
        if (edit->cursorPositionAt(leftEdge) != 0)
            faults << QStringLiteral("%1 shows \"%2\" from character %3")
                          .arg(edit->objectName(), edit->text())
                          .arg(edit->cursorPositionAt(leftEdge));
    }
    return faults;
}

// A finding longer than its box, stored in one column of each kind of window.
struct LongFinding {
    const char* node;
    const char* table;
    const char* column;
    const char* counter;  // the examination's auto number, where the table has one
};

const LongFinding kFindings[] = {
    {"Examen", "ExaMamas", "Palpado", "NumExa"},
    {"Interna", "AscultaIn", "Vagina", "NumAscult"},
    {"Externa", "AscultaEx", "Labios", nullptr},
};

const QString kLongText = QStringLiteral("Nódulo en cuadrante superior externo, blando, depresible, sin dolor");

class StoredTexts : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const LongFinding& f : kFindings)
            addRow(QString::fromUtf8(f.table),
                   {{QStringLiteral("ID"), 1},
                    {QStringLiteral("Fecha"), QDateTime(QDate(2024, 2, 8), QTime(0, 0))},
                    {QString::fromUtf8(f.column), kLongText}},
                   f.counter ? QString::fromUtf8(f.counter) : QString());
    }
};

TEST_F(StoredTexts, AreShownFromTheirFirstCharacter)
{
    QStringList faults;
    for (const Frmmenuopt::NodeWindow& entry : moduleNodes()) {
        const QString name = QString::fromUtf8(entry.window);
        SCOPED_TRACE(name.toStdString());
        menu->tree()->setEnabled(true);
        menu->tree()->nodeClick(QString::fromUtf8(entry.key));
        ChildWindow* window = menu->context().windows().find(name);
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        for (const QString& fault : shownFromTheMiddle(window))
            faults << name + QStringLiteral(", as opened: ") + fault;
        if (auto* form = qobject_cast<ListDetailForm*>(window)) {
            QTableView* rows = form->grid()->view();
            if (QTest::qWaitFor([&] { return rows->isEnabled() && rows->model()->rowCount() > 0; }, 1000)) {
                pickRow(rows, 0);
                if (QTest::qWaitFor([&] { return form->detailFrame()->isVisible(); }, 2000))
                    for (const QString& fault : shownFromTheMiddle(window))
                        faults << name + QStringLiteral(", first entry: ") + fault;
            }
        }
        boxes.clear();
        window->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
