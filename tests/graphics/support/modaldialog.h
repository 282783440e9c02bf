#pragma once
// Drives a modal dialog that a call is about to exec: when the window of that name is shown,
// the action runs inside its modal loop (queued, so the loop is running).
//   ModalDialog touch("frmTouchbutton", [](QWidget* w) { ...; click(w, "cmdOK"); });
//   QTest::mouseDClick(...);   // returns once the action has closed the dialog
//   QVERIFY(touch.ran());
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class ModalDialog : public QObject {
public:
    ModalDialog(const QString& name, std::function<void(QWidget*)> action) : m_name(name), m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~ModalDialog() override { qApp->removeEventFilter(this); }

    [[nodiscard]] bool ran() const { return m_ran; }
    // Whether the dialog was the active modal window when the action began.
    [[nodiscard]] bool wasModal() const { return m_modal; }

    static void click(QWidget* dialog, const char* name)
    {
        if (auto* b = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)))
            b->click();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !m_seen && o->isWidgetType() && o->objectName() == m_name) {
            m_seen = true;
            QPointer<QWidget> w(static_cast<QWidget*>(o));
            QTimer::singleShot(0, this, [this, w] {
                if (!w)
                    return;
                m_modal = QApplication::activeModalWidget() == w;
                m_ran = true;
                m_action(w);
                // An action that forgot to close the dialog must not hang the test.
                if (w && w->isVisible())
                    w->close();
            });
        }
        return false;
    }

private:
    QString m_name;
    std::function<void(QWidget*)> m_action;
    bool m_seen = false;
    bool m_ran = false;
    bool m_modal = false;
};
