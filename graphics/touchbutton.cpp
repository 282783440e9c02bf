#include "touchbutton.h"

#include "drawing.h"
#include "drawobject.h"
#include "objecttags.h"
#include "link/variablen.h"
#include "platform/numeric.h"

namespace graphics {

namespace {
constexpr double FramedPenWidth = 0.1;
const QString InvalidCodeText = QStringLiteral("ungültiger Zeichencode");
const QString OneCharacterText = QStringLiteral("Es muss genau 1 Zeichen als Tastencode angegeben werden");
} // namespace

TouchKeyCodeCheck checkTouchKeyCode(const QString& text)
{
    using Outcome = TouchKeyCodeCheck::Outcome;
    const TouchKeyCodeCheck invalid{Outcome::InvalidCode, {}, InvalidCodeText, QStringLiteral("?")};
    const bool numbered = text.startsWith(QLatin1Char('#'));
    // A lone "#" would be one character, but the conversion reads the number after "#" and
    // finds none, so the drawing could not be sent: refused here already.
    if (text.size() == 1 && !numbered)
        return {Outcome::Accepted, text, {}, text};
    if (!numbered)
        return {Outcome::NotOneCharacter, {}, OneCharacterText, text};
    if (text.size() == 1)
        return invalid;
    const double n = Val(text.mid(1));
    if (n < 0 || n > 255)
        return invalid;
    // Stored as the conversion reads it: whole number, no leading zeros.
    const QString code = QLatin1Char('#') + QString::number(int(n));
    return {Outcome::Accepted, code, {}, text};
}

void applyTouchKey(Drawing& drawing, bool frame, const QString& code)
{
    {
        const UndoStep step(drawing, QStringLiteral("Touchbutton"));
        if (frame) {
            drawing.setPenWidth(FramedPenWidth);
            drawing.setPenColor(drawing.FillColor());
        } else {
            // Width 0 in the colour of the surface: no outline on the screen.
            drawing.setPenWidth(0);
            drawing.setPenColor(ColourWhite);
        }
        drawing.setObjTag(TouchKeyTag{.frame = frame ? 1 : 0, .key = code}.text());
    }
    Variablen::bZeichnungGeaendert = true;
}

bool touchModeEnabled(int mode, double firmwareVersion)
{
    if (mode == 0 || mode == 1)
        return true;
    if (mode == 2 || mode == 3)
        return firmwareVersion >= 10705 && firmwareVersion <= 90000;
    return false;
}

} // namespace graphics
