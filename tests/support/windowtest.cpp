#include "windowtest.h"

#include "host/installation.h"
#include "module/nodes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace support {

namespace {

// A button a test pressed and never released stays down for every later mouse event QTest sends
// and for the application; it is let go here, over a window of its own.
void releaseMouseButtons()
{
    const Qt::MouseButtons held = QTestPrivate::qtestMouseButtons | QGuiApplication::mouseButtons();
    if (held == Qt::NoButton)
        return;
    QWindow sink;
    sink.setGeometry(0, 0, 10, 10);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        if (held & b)
            QTest::mouseRelease(&sink, b, {}, QPoint(5, 5));
    }
}

}  // namespace

void WindowHarness::startUp(int patient)
{
    menu = std::make_unique<FrmMenu>(host::commandLineFor(patient), moduleNodes());
    beforeStart();
    ASSERT_TRUE(menu->start());
    db = openDatabase();
}

void WindowHarness::tearDown()
{
    if (menu) {
        QList<QPointer<ChildWindow>> open;
        const QList<QMdiSubWindow*> all = menu->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (auto* w = qobject_cast<ChildWindow*>(*it))
                open.push_back(w);
        }
        for (const QPointer<ChildWindow>& w : open) {
            if (w && !w->isUnloading())
                w->unload();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseMouseButtons();
}

std::shared_ptr<jet::Database> WindowHarness::openDatabase() const
{
    return jet::Database::open(host.layout().database(), DemoHost::password());
}

int WindowHarness::addRow(const QString& table, const Values& values, const QString& counter)
{
    auto rs = db->openRecordset("SELECT * FROM " + table);
    rs->addNew();
    for (const auto& [column, value] : values)
        rs->setValue(column, value);
    const int number = counter.isEmpty() ? 0 : rs->value(counter).toInt();
    rs->update();
    return number;
}

std::vector<Values> WindowHarness::rows(const QString& sql)
{
    std::vector<Values> all;
    auto rs = db->openRecordset(sql);
    for (; !rs->eof(); rs->moveNext()) {
        Values row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row[rs->fieldName(i)] = rs->value(i);
        all.push_back(std::move(row));
    }
    return all;
}

void WindowHarness::deleteRows(const QString& sql)
{
    auto rs = db->openRecordset(sql);
    while (rs->recordCount() > 0) {
        rs->moveFirst();
        rs->deleteCurrent();
    }
}

void WindowHarness::openNode(const QString& node)
{
    menu->tree()->nodeClick(node);
}

ChildWindow* WindowHarness::newestWindow() const
{
    const QList<QMdiSubWindow*> all = menu->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        auto* w = qobject_cast<ChildWindow*>(*it);
        if (w && !w->isUnloading())
            return w;
    }
    return nullptr;
}

void WindowHarness::click(QWidget* in, const QString& name)
{
    auto* b = control<QAbstractButton>(in, name);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

void WindowHarness::pickRow(QAbstractItemView* view, int row, int column)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}

}  // namespace support
