#include "machine.h"
#include "setupwindow.h"
#include "win/msgbox.h"
#include "win/twips.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class SetupWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.makeSources();
        machine.makeHost();
    }
    Machine machine;
    win::ScriptedMessageBoxes boxes;
};

}  // namespace

TEST_F(SetupWindowTest, StartsReady)
{
    SetupWindow window(1);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Velmora-Vazora-Durivurezo");
    EXPECT_EQ(twips::width(&window), 7005);
    EXPECT_EQ(twips::height(&window), 6375);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(36, 156, 215));
    EXPECT_EQ(window.Command2()->text(), "Comenzar instalación");
    EXPECT_TRUE(window.Frame1()->isEnabled());
    EXPECT_FALSE(window.ProgressBar1()->isVisible());
    const QLabel* image = window.Image1();
    EXPECT_LE(std::abs(2 * image->x() + image->width() - window.width()), 1);  // centred
    EXPECT_EQ(window.Command2()->geometry(), QRect(QPoint(0, 0), window.Frame1()->size()));
    // The installer's own icon, not the toolkit's.
    const QImage icon = QIcon(":/pictures/setup.png").pixmap(32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(), icon);
}

TEST_F(SetupWindowTest, AClickInstallsAndTheNextEndsTheProgram)
{
    SetupWindow window(1);
    window.show();
    QSignalSpy ended(&window, &SetupWindow::programEnded);
    QTest::mouseClick(window.Command2(), Qt::LeftButton);
    EXPECT_EQ(window.Command2()->text(), "Fin de instalación.\nOprima para salir");
    EXPECT_TRUE(window.Frame1()->isEnabled());
    EXPECT_FALSE(window.ProgressBar1()->isVisible());
    EXPECT_EQ(window.ProgressBar1()->value(), 99);
    EXPECT_NE(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(machine.read("pf/Velmora/Complementos/Varoze_Raz/vazari"), "vazari v1");
    EXPECT_EQ(ended.count(), 0);

    QTest::mouseClick(window.Command2(), Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SetupWindowTest, ClosingDuringAPauseEndsTheProgramAtOnce)
{
    SetupWindow window(50);
    window.show();
    QSignalSpy ended(&window, &SetupWindow::programEnded);
    QTimer::singleShot(0, &window, [&] { window.close(); });
    QTest::mouseClick(window.Command2(), Qt::LeftButton);
    EXPECT_GE(ended.count(), 1);
    EXPECT_EQ(window.ProgressBar1()->value(), 5);
    EXPECT_FALSE(machine.exists("pf/Velmora/Complementos"));
}

TEST_F(SetupWindowTest, ACancelledBrowseLeavesTheWindowInstalling)
{
    QFile::remove(machine.path("pf/Velmora/velmora.exe"));
    boxes.queue(win::vbYes);
    SetupWindow window(1);
    int browsed = 0;
    window.setBrowser([&](QWidget* parent) {
        EXPECT_EQ(parent, &window);
        ++browsed;
        return QString();
    });
    window.show();
    QSignalSpy ended(&window, &SetupWindow::programEnded);
    QTest::mouseClick(window.Command2(), Qt::LeftButton);
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(window.Command2()->text(), "Instalando...");
    EXPECT_FALSE(window.Frame1()->isEnabled());
    EXPECT_TRUE(window.ProgressBar1()->isVisible());
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(ended.count(), 0);
    window.close();
    EXPECT_EQ(ended.count(), 1);
}
