/*
 * Creates the two touch dialogs on demand, keeps them for reuse and links the key dialog's
 * settings button to the settings dialog. The dialogs belong to the editor window; the QPointers
 * turn null when it deletes them, so the getters can test them at any time.
 */
#include "touchdialogs.h"

#include "frmtouchbutton.h"
#include "frmtoucheigenschaften.h"

#include <QWidget>

namespace graphics {

TouchDialogs::TouchDialogs(Drawing& drawing, QWidget* editorWindow)
    : QObject(editorWindow), m_drawing(drawing), m_window(editorWindow)
{
}

frmTouchbutton* TouchDialogs::touchbutton()
{
    if (!m_touchbutton) {
        m_touchbutton = new frmTouchbutton(m_drawing, m_window);
        m_touchbutton->setTouchEigenschaften([this] { showTouchEigenschaften(); });
    }
    return m_touchbutton;
}

frmTouchEigenschaften* TouchDialogs::touchEigenschaften()
{
    if (!m_touchEigenschaften)
        m_touchEigenschaften = new frmTouchEigenschaften(m_window);
    return m_touchEigenschaften;
}

// deleteLater: an unload may come while the dialog's own modal loop still runs.
void TouchDialogs::unloadTouchbutton()
{
    if (m_touchbutton) {
        // Ends a running exec first, so its caller returns; clearing the pointer then makes the
        // next touchbutton() build a new dialog.
        m_touchbutton->reject();
        m_touchbutton->deleteLater();
        m_touchbutton.clear();
    }
}

void TouchDialogs::unloadTouchEigenschaften()
{
    if (m_touchEigenschaften) {
        m_touchEigenschaften->reject();
        m_touchEigenschaften->deleteLater();
        m_touchEigenschaften.clear();
    }
}

void TouchDialogs::editTouchKey(const QString& tag) { touchbutton()->UpdateControls(tag); }

void TouchDialogs::showTouchEigenschaften()
{
    frmTouchEigenschaften* dialog = touchEigenschaften();
    // The constructor loads only once, and this dialog is reused.
    dialog->Form_Load();
    dialog->exec();
}

} // namespace graphics
