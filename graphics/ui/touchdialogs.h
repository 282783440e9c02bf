#pragma once
// The touch key dialogs of one editor window: created on first use as its children, so they go
// with it; the shut-down may unload them earlier by name.
#include <QObject>
#include <QPointer>

class QWidget;

namespace graphics {

class Drawing;
class frmTouchbutton;
class frmTouchEigenschaften;

class TouchDialogs : public QObject {
    Q_OBJECT
public:
    TouchDialogs(Drawing& drawing, QWidget* editorWindow);

    [[nodiscard]] frmTouchbutton* touchbutton();               // created when missing
    [[nodiscard]] frmTouchEigenschaften* touchEigenschaften(); // created when missing
    void unloadTouchbutton();
    void unloadTouchEigenschaften();

public Q_SLOTS:
    // The editor's double click on a touch key: its dialog, modally, on the current object.
    void editTouchKey(const QString& tag);
    // The settings dialog, modally, loaded afresh so it follows the firmware read meanwhile.
    void showTouchEigenschaften();

private:
    Drawing& m_drawing;
    QWidget* m_window;
    QPointer<frmTouchbutton> m_touchbutton;
    QPointer<frmTouchEigenschaften> m_touchEigenschaften;
};

} // namespace graphics
