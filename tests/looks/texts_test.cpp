// A stored text longer than its box is shown from its first character, in every window the tree
// opens: its stored row as it opens, and a list/detail window's first entry after a pick.
#include "module/registry.h"
#include "records/listdetailform.h"
#include "shell/frmmenuopt.h"

#include "windowtest.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// The shown text boxes (and combo texts) without the focus whose first character is not at
// their left edge.
QStringList shownFromTheMiddle(const ChildWindow* window)
{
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

class StoredTexts : public WindowTest {
protected:
    void SetUp() override
    {
        registerModuleWindows();
        WindowTest::SetUp();
    }
};

TEST_F(StoredTexts, AreShownFromTheirFirstCharacter)
{
    QStringList faults;
    for (const Frmmenuopt::NodeWindow& entry : Frmmenuopt::nodeWindows()) {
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
