#include "matrixtastaturpage.h"

#include "link/portcalls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {
int twips(int value, qreal dpi) { return int(std::lround(value * dpi / 1440.0)); }
} // namespace

MatrixTastaturPage::MatrixTastaturPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("MatrixTastaturPage");
    SSFrame13 = new QGroupBox(QStringLiteral("Matrix-Tastatur"), this);
    SSFrame13->setObjectName("SSFrame13");
    SSFrame17 = new QGroupBox(QStringLiteral("Umkodiertabelle"), this);
    SSFrame17->setObjectName("SSFrame17");

    // The designed field 0; the others are placed relative to it.
    auto* field = new QLineEdit(SSFrame13);
    field->setObjectName("txtTastMatrix(0)");
    field->setAlignment(Qt::AlignCenter);
    field->setGeometry(twips(600, logicalDpiX()), twips(480, logicalDpiY()), twips(540, logicalDpiX()),
                       twips(315, logicalDpiY()));
    m_fields[0] = field;
    SSFrame13->setMinimumSize(twips(600 + 8 * kColumnStepTwips + 300, logicalDpiX()),
                              twips(480 + 8 * kRowStepTwips + 300, logicalDpiY()));

    auto* tables = new QHBoxLayout(SSFrame17);
    tables->addWidget(new QLabel(QStringLiteral("Tastatur-Tabelle :"), SSFrame17));
    cboTastTabBez = new QComboBox(SSFrame17);
    cboTastTabBez->setObjectName("cboTastTabBez");
    cboTastTabBez->setMinimumWidth(160);
    tables->addWidget(cboTastTabBez, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(SSFrame13);
    layout->addWidget(SSFrame17, 0, Qt::AlignTop);
    layout->addStretch();
}

void MatrixTastaturPage::generateKeyFields()
{
    const QLineEdit* first = m_fields[0];
    for (int k = 1; k < kFields; ++k) {
        QLineEdit*& field = m_fields[k];
        if (!field)
            field = new QLineEdit(first->parentWidget());
        field->setObjectName(QStringLiteral("txtTastMatrix(%1)").arg(k));
        field->setAlignment(first->alignment());
        field->setGeometry(first->geometry().translated(twips((k / 8) * kColumnStepTwips, logicalDpiX()),
                                                        twips((k % 8) * kRowStepTwips, logicalDpiY())));
        field->setVisible(true);
    }
}

// The tick of tmrTimeout removes the key highlight while this page shows.
void MatrixTastaturPage::pageShown() { Main::StartTimeoutCountdown(); }
