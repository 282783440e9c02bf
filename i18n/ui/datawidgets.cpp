// The widgets whose texts are data rather than the program's own: what the terminal replied,
// names from the database, entries that are saved or compared by their text. Translating
// them would change what is stored or what the terminal gets.
#include "textslots.h"

#include <QCalendarWidget>
#include <QSet>
#include <QWidget>

namespace i18n {
namespace {

// Their own text shows data.
const QSet<QString>& dataTexts()
{
    static const QSet<QString> names{
        QStringLiteral("lblVersion"), QStringLiteral("lblSysInfo"), // the terminal's own words
    };
    return names;
}

// Their entries are data, or are stored and compared by their text.
const QSet<QString>& dataItems()
{
    static const QSet<QString> names{
        QStringLiteral("cboTastTabBez"), QStringLiteral("cboATTabBez"), // stored table names
        QStringLiteral("cboFontName"),   QStringLiteral("cboFontSize"), // system fonts
        QStringLiteral("ctlMakroliste"), QStringLiteral("ctlZebuListe"), QStringLiteral("ctlZebuAktivliste"),
    };
    return names;
}

} // namespace

bool showsData(const QWidget* widget)
{
    if (dataTexts().contains(widget->objectName()))
        return true;
    // Qt's internal parts carry Qt's own texts.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w != widget && qobject_cast<const QCalendarWidget*>(w))
            return true;
        if (w->inherits("QComboBoxPrivateContainer"))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool translatesItems(const QWidget* widget)
{
    const QString name = widget->objectName();
    // The port boxes of "Schnittstelle" are bound to the profile fields by their text.
    return !dataItems().contains(name) && !name.startsWith(QLatin1String("cboCom("));
}

} // namespace i18n
