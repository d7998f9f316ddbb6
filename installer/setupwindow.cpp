#include "setupwindow.h"

#include "win/twips.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kImageWidth = 6960;
constexpr int kImageHeight = 6420;

// The background: the module's emblem, kept in proportion, on its own pale ground.
QPixmap backgroundPicture()
{
    const QSize size(twips::toPixels(kImageWidth), twips::toPixels(kImageHeight));
    QPixmap picture(size);
    const QImage emblem(QStringLiteral(":/pictures/fondo.png"));
    picture.fill(emblem.isNull() ? QColor(252, 236, 242) : emblem.pixelColor(0, 0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!emblem.isNull()) {
        QLinearGradient ground(0, 0, 0, size.height());
        ground.setColorAt(0, emblem.pixelColor(0, 0));
        ground.setColorAt(1, emblem.pixelColor(0, emblem.height() - 1));
        painter.fillRect(picture.rect(), ground);
        const QSize scaled = emblem.size().scaled(size, Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((size.width() - scaled.width()) / 2, 0), scaled), emblem);
    }
    return picture;
}

// The button's small picture: an arrow into a tray, on a transparent ground.
QPixmap buttonPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(36, 156, 215);
    painter.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygon({QPoint(5, 19), QPoint(5, 27), QPoint(27, 27), QPoint(27, 19)}));
    painter.drawLine(16, 4, 16, 20);
    QPainterPath head;
    head.moveTo(9, 14);
    head.lineTo(16, 21);
    head.lineTo(23, 14);
    painter.drawPath(head);
    return picture;
}

// A graphical button: its picture above its caption, which wraps onto as many lines as it needs.
class GraphicButton : public QToolButton {
public:
    explicit GraphicButton(QWidget* parent) : QToolButton(parent)
    {
        // The caption was laid out for an 8 point font.
        QFont small = font();
        if (small.pointSizeF() > 8)
            small.setPointSizeF(8);
        setFont(small);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        const int margin = 4;
        const QFontMetrics metrics(font());
        const QRect textBox = metrics.boundingRect(rect().adjusted(margin, 0, -margin, 0), Qt::TextWordWrap, text());
        // The picture gives way to the caption when both do not fit.
        const int side = std::clamp(height() - 2 * margin - textBox.height(), 0, iconSize().height());
        const QPixmap picture = icon().pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        int top = (height() - side - margin - textBox.height()) / 2;
        if (side > 0)
            painter.drawPixmap((width() - side) / 2, top, side, side, picture);
        top += side + margin;
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRect(margin, top, width() - 2 * margin, textBox.height()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
    }
};

// Line1: a short decorative line from (2160, 2280) to (2280, 2400).
class Line : public QWidget {
public:
    explicit Line(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        twips::setGeometry(this, 2160 - 30, 2280 - 30, 120 + 60, 120 + 60);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 192, 192), 2));
        const int inset = twips::toPixels(30);
        painter.drawLine(inset, inset, inset + twips::toPixels(120), inset + twips::toPixels(120));
    }
};

}  // namespace

SetupWindow::SetupWindow(int pauseMs, setup::FileSystemFactory fileSystem)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_timer2(pauseMs, this), m_browser([](QWidget* parent) {
          return QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir"), QString(),
                                              QStringLiteral("velmora.exe (velmora.exe)"));
      }),
      m_installation(*this, std::move(fileSystem))
{
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(setup::text::kWindowCaption);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/setup.png")));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(36, 156, 215));
    setPalette(colours);
    setAutoFillBackground(true);
    twips::resize(this, 7005, 6375);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(true);
    m_image->setPixmap(backgroundPicture());
    twips::setGeometry(m_image, 0, 0, kImageWidth, kImageHeight);
    twips::setLeft(m_image, twips::width(this) / 2.0 - kImageWidth / 2.0);

    new Line(this);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setAutoFillBackground(true);
    QPalette white = m_frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    m_frame->setPalette(white);
    twips::setGeometry(m_frame, 5160, 5040, 1575, 1215);

    m_command2 = new GraphicButton(m_frame);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setIcon(QIcon(buttonPicture()));
    m_command2->setIconSize(QSize(28, 28));
    m_command2->setAutoFillBackground(true);
    m_command2->setText(setup::text::kStart);
    twips::setGeometry(m_command2, 0, 0, 1575, 1215);
    connect(m_command2, &QToolButton::clicked, this, &SetupWindow::Command2Click);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    twips::setGeometry(m_progress, 360, 5880, 4335, 375);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void SetupWindow::Command2Click()
{
    if (m_installation.click() == setup::Outcome::End)
        emit programEnded();
}

void SetupWindow::closeEvent(QCloseEvent* event)
{
    m_closed = true;
    m_timer2.switchOff();
    event->accept();
    emit programEnded();
}

void SetupWindow::setProgress(int value)
{
    m_progress->setValue(value);
}

void SetupWindow::setProgressVisible(bool visible)
{
    m_progress->setVisible(visible);
}

void SetupWindow::setCaption(const QString& caption)
{
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_command2->setText(shown);
}

void SetupWindow::setWaitCursor(bool wait)
{
    if (wait)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void SetupWindow::setButtonEnabled(bool enabled)
{
    m_frame->setEnabled(enabled);
}

bool SetupWindow::pause()
{
    if (m_closed)
        return false;
    win::pause(m_timer2);
    return !m_closed;
}

QString SetupWindow::browse()
{
    return m_browser ? m_browser(this) : QString();
}
