#pragma once
// The data control of a page: arrows first/previous/next/last around a caption the page sets,
// owning a Recordset over a record source, and widgets bound to fields of its current record.
// Bound widgets show the record after every reposition; when the record is left (a move of the
// control or of its recordset, AddNew, a new source) and a bound widget no longer shows what
// was loaded into it, the widgets are saved into the record first (Edit + Update).
// Supported widgets: QLineEdit, QPlainTextEdit, QTextEdit (text), QComboBox (by text; an entry
// equal to the value, else one equal without trailing blanks, is selected; an editable box gets
// the value as its text), QCheckBox (yes/no) and QLabel (shown only, never saved).
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class Recordset;

class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    // Opens the source on the program's database (table name or fixed SELECT text); saves
    // pending edits of the old record first. Throws VarnuError when the source cannot be opened.
    void setRecordSource(const QString& source);
    QString recordSource() const;
    void refresh();               // reads the source again (after writes through other recordsets), keeps the record
    Recordset* recordset() const; // nullptr until a record source is set

    void setCaption(const QString& caption);
    QString caption() const;

    void bind(QWidget* widget, const QString& field);
    void unbind(QWidget* widget);

    void refreshBound(); // record -> widgets (without a current record the widgets keep their values)
    // widgets -> record (Edit + Update); throws VarnuError (3021 without a current record).
    void saveBound();
    bool isEdited() const; // a bound widget differs from what the record put into it
    // What widget shows now is a display of state, not an edit: moving on does not save it.
    void showWithoutEdit(QWidget* widget, const std::function<void()>& change);

    // The arrows. At the first/last record the arrow stays there, as the classic control did.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();

Q_SIGNALS:
    void Validate(); // the current record is about to be left; handlers may still change widgets
    // Another record is current and the widgets show it. Also emitted when code moved the
    // recordset past its end (no current record): handlers check recordset()->hasCurrent().
    void Reposition();
    // Saving the edited widgets on leaving a record failed; the record keeps its old values.
    void saveFailed(int number, const QString& description);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        QVariant loaded; // what refreshBound put into the widget
    };
    static QVariant widgetValue(const QWidget* w);
    static void setWidgetValue(QWidget* w, const QVariant& v);
    void onAboutToMove();
    void onReposition();
    void guarded(void (DataControl::*step)());

    std::unique_ptr<Recordset> m_rs;
    QVector<Binding> m_bindings;
    QLabel* m_caption = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    bool m_saving = false;
};
