// The base of every window the module opens inside the main window. A window is handed the
// module's context when it is made (ModuleContext: the shared variables, the main window, the
// open windows) and finds everything it shares through context(). It holds the conventions:
// one instance, a fixed border without close, minimise or maximise box, not movable, the tree
// disabled on load and enabled on every unload, the centring rule, and "Salir" bringing the tree
// forward. A window states its departures through its Style; a window with a close box closes
// from it and from Ctrl+F4, also when it cannot be moved.
#pragma once

#include <QMdiSubWindow>
#include <QSizeF>
#include <QStyle>

#include <exception>
#include <functional>

class FrmMenu;
class ModuleContext;
class QAction;

class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    struct Style {
        bool closeBox = false;       // a close box (and closing it unloads the window)
        bool sizable = false;        // the user may change its size
        bool movable = false;        // the user may move it
        bool captionButtons = true;  // false: no caption buttons at all
        bool disableTreeOnLoad = true;
        bool enableTreeOnUnload = true;
        bool centreOnLoad = true;
    };

    // Made for the module whose context it is handed; opens inside that module's main window.
    ChildWindow(ModuleContext& context, const QString& name, const QString& caption, double widthTw, double heightTw,
                Style style);
    ChildWindow(ModuleContext& context, const QString& name, const QString& caption, double widthTw, double heightTw);
    ~ChildWindow() override;

    // The area the window's controls are placed on, in twips from its top left corner.
    QWidget* client() const { return m_client; }

    // The context of the module that made the window.
    ModuleContext& context() const { return m_context; }

    // The window's load handling; the base disables the tree and centres the window, as its Style
    // says. Runs once, right after construction, when the window is first touched.
    virtual void load();
    // Unloads the window: its unload handling runs, then it closes and is destroyed.
    void unload();
    bool isUnloading() const { return m_unloading; }

    // "Salir": unload, then bring the tree forward.
    void unloadAndShowTree();

    // The outer sizes of the layouts were measured with a caption bar of 375 twips (25 pixels) and
    // a fixed border of 45 twips (3 pixels) on each side; the controls were placed in the inside
    // those leave. This frame's own title bar and border come around that inside.
    static constexpr double kLayoutCaptionTw = 375;
    static constexpr double kLayoutBorderTw = 45;

    // Geometry of the window's outer frame, in twips within the main window's client area.
    void setTopTw(double top);
    void setLeftTw(double left);
    // An outer size as the layouts give it: the inside is that size less the layouts' caption and
    // borders.
    void setSizeTw(double width, double height);
    // The size of the inside itself; this frame and its title bar come on top. When the window
    // loads or shows, the inside grows to hold the controls and frames shown on it.
    void setClientSizeTw(double width, double height);
    int topTw() const;
    int leftTw() const;
    // The outer size as the layouts give it (setSizeTw's terms).
    int widthTw() const;
    int heightTw() const;
    // left = width of the main window / 2 - own width / 2.
    void centre();

    const Style& style() const { return m_style; }

    // Gives a window without a close box one from now on (a way out after a refusal).
    void addCloseBox();

    // Ctrl+F4 in a window with a close box (the item "Cerrar" of its window menu).
    QAction* closeAction() const { return m_closeAction; }

    // The one report of a database operation that failed: "¡<what>!" and the reason, in the
    // system's style, without a title of its own. The reason of a refusal is our sentence for its
    // kind (failureReason); a reason given as text is the window's own and is shown as it is.
    static void reportFailure(const QString& what, const std::exception& error);
    static void reportFailure(const QString& what, const QString& reason);
    // Runs one database action; a failure shows the report under `failure` and gives false, so
    // that the step stops with the view and the inputs as they were. A pending add or edit is
    // the action's own to cancel (jet::PendingEdit), several rows its own to roll back
    // (jet::Transaction).
    static bool tryDatabase(const QString& failure, const std::function<void()>& action);

    // The tree of the main window: disabled, enabled, brought to the front.
    void disableTree() const;
    void enableTree() const;
    void showTree() const;

protected:
    // The window's unload handling; the base enables the tree.
    virtual void onUnload();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyStyle();
    void fitClient();
    // The part of the title bar at a point: a caption button, the caption, or none.
    QStyle::SubControl titleBarControlAt(const QPoint& pos) const;

    ModuleContext& m_context;
    Style m_style;
    QAction* m_closeAction = nullptr;
    QWidget* m_client;
    QSizeF m_clientTw;  // the inside asked for, in twips
    bool m_unloading = false;
    bool m_blockingDrag = false;
};
