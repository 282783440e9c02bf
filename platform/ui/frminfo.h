#pragma once
// The progress window of long operations. Callers set the caption, the text of lblInfo and
// Min/Max/Value of ctlFortschritt, show it while they work and hide it afterwards.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmInfo : public QDialog {
    Q_OBJECT
public:
    static frmInfo& instance();

    void setCaption(const QString& caption);
    void setInfo(const QString& text); // lblInfo
    void setRange(int min, int max);   // ctlFortschritt Min/Max
    void setValue(int value);          // ctlFortschritt Value (clamped to the range)
    int value() const;
    int maximum() const;
    QString info() const;
    void showProgress(); // not modal; the main window stays usable
    void hideProgress();
    static void unload(); // shut-down
    // The button "abbrechen" for an operation that can stop between its steps; shown until
    // hideProgress. Offering it clears an earlier request.
    void offerCancel(bool on);
    bool cancelRequested() const { return m_cancelRequested; }

    QLabel* lblInfo = nullptr;
    QProgressBar* ctlFortschritt = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

private:
    explicit frmInfo(QWidget* parent = nullptr);
    bool m_cancelRequested = false;
};
