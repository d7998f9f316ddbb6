// The fixture of the tests that drive the module's windows: a demo host installation, the main
// window started for a patient with the module's tree, the scripted message boxes, the database, and the user's moves
// (open a window by its tree node, click a control by name, pick a grid row). Controls are found
// by their objectName, the name the window gives them.
#pragma once

#include "jet/jet.h"
#include "shell/childwindow.h"
#include "shell/context.h"
#include "shell/frmmenu.h"
#include "shell/frmmenuopt.h"
#include "shell/windows.h"
#include "win/msgbox.h"

#include "demo_host.h"
#include "fixedclock.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace support {

// Column names, without regard to case, as the database takes them.
struct ColumnOrder {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
// Column values of one row, by column name.
using Values = std::map<QString, QVariant, ColumnOrder>;

// What the fixture holds and does, apart from GoogleTest's base class.
class WindowHarness {
public:
    virtual ~WindowHarness() = default;

protected:
    // Makes the main window for `patient`, lets beforeStart() configure it, starts it and opens
    // the database. Fails the test (fatally) when the main window does not start.
    void startUp(int patient = 1);
    // Unloads the open windows, the newest first, and deletes what they left for deletion.
    void tearDown();
    // Runs between making the main window and starting it (the context's runners, for one).
    virtual void beforeStart() { }

    // The database of the demo host, opened afresh.
    std::shared_ptr<jet::Database> openDatabase() const;
    // Adds a row to `table` with the given column values. Returns the value of `counter` (an
    // auto number, read before the row is stored), or 0 when none is named.
    int addRow(const QString& table, const Values& values, const QString& counter = {});
    // The rows a query returns, each by column name.
    std::vector<Values> rows(const QString& sql);
    // The rows a query returns go.
    void deleteRows(const QString& sql);

    // A tree node's click. Returns the window of class W then open, and expects one.
    template <typename W> W* open(const QString& node)
    {
        openNode(node);
        W* w = window<W>();
        EXPECT_NE(w, nullptr) << node.toStdString();
        return w;
    }
    void openNode(const QString& node);
    // The open window of class W, or nullptr.
    template <typename W> W* window() const { return menu->context().windows().find<W>(); }
    // The newest open window, the one controls are looked for by default.
    ChildWindow* newestWindow() const;

    // The control of that name in `in` (by default the newest window); when there is none the
    // test ends there, failed.
    template <typename T> static T* control(QWidget* in, const QString& name)
    {
        T* found = in ? in->findChild<T*>(name) : nullptr;
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }
    template <typename T> T* control(const QString& name) const { return control<T>(newestWindow(), name); }
    // A click on the button of that name, which must be visible and enabled.
    static void click(QWidget* in, const QString& name);
    void click(const QString& name) { click(newestWindow(), name); }
    // A click on a cell of a grid; row and column of its model.
    static void pickRow(QAbstractItemView* view, int row, int column = 0);

    FixedClock clock;  // the windows see testNow()
    DemoHost host;
    win::ScriptedMessageBoxes boxes;
    std::unique_ptr<FrmMenu> menu;
    std::shared_ptr<jet::Database> db;
};

template <typename Base> class BasicWindowTest : public Base, public WindowHarness {
protected:
    void SetUp() override { startUp(); }
    void TearDown() override { tearDown(); }
};

}  // namespace support

using WindowTest = support::BasicWindowTest<::testing::Test>;
template <typename T> using WindowTestWithParam = support::BasicWindowTest<::testing::TestWithParam<T>>;
