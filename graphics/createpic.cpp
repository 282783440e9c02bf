/*
 * Walks the objects of a drawing in order and writes the terminal commands that redraw them.
 * CreateMakrosequenz is the entry: it resets the touch key counter, lets CreatePic convert the
 * objects and appends the touch settings if keys were written. CreatePic calls itself for groups
 * and moves the drawing's own cursor, so opening and closing a group must stay paired. Vertical
 * positions are turned over as h minus y, and a VarnuError during conversion yields a message and
 * an empty result for that level.
 */
#include "createpic.h"

#include "bitmapconversion.h"
#include "drawing.h"
#include "link/variablen.h"
#include "platform/ansi.h"
#include "platform/varnuerror.h"

namespace graphics {

namespace {
constexpr int OverflowNumber = 6;
constexpr int BadArgumentNumber = 5;

// 16-bit arithmetic: a result outside the range fails the conversion.
int i16(long long v)
{
    // Callers compute in long long and pass the result here, so the range is tested on the true
    // value: 32767 + 1 arrives as 32768 and throws instead of wrapping.
    if (v < -32768 || v > 32767)
        throw VarnuError(OverflowNumber, QStringLiteral("Überlauf"));
    return int(v);
}

QByteArray esc(const char* mnemonic) { return Variablen::sESC + mnemonic; }

QByteArray point(const char* mnemonic, int x, int y)
{
    // point("GP", 10, 20) gives ESC followed by "GP 10, 20;", the spaces coming from FormatS.
    return esc(mnemonic) + FormatS(i16(x)) + "," + FormatS(i16(y)) + ";";
}

[[noreturn]] void throwBadArgument()
{
    throw VarnuError(BadArgumentNumber, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
}

QByteArray touchKey(const Drawing& d, int h)
{
    const std::optional<TouchKeyTag> tag = TouchKeyTag::parse(d.ObjTag());
    if (!tag)
        throwBadArgument();
    const std::optional<int> code = tag->keyCode();
    if (!code)
        throwBadArgument();
    // Turning y over swaps the edges, so Y2 is written before Y1 to keep the smaller value first:
    // with h = 63, Y1 = 10 and Y2 = 20 the command gets 43 and 53.
    QByteArray out = esc("PK") + FormatD(i16(Variablen::iTouchTastenNr)) + "," + FormatD(i16(d.X1())) + ","
        + FormatD(i16(h - (long long)d.Y2())) + "," + FormatD(i16(d.X2())) + "," + FormatD(i16(h - (long long)d.Y1()))
        + "," + FormatX(*code) + "," + FormatD(tag->frame + 1) + ";";
    // Raised after use, so keys are numbered from 0 and the counter ends as the number of keys,
    // across groups too.
    Variablen::iTouchTastenNr = i16(Variablen::iTouchTastenNr + 1LL);
    return out;
}

QByteArray terminalText(const Drawing& d, int h)
{
    const std::optional<TerminalTextTag> tag = TerminalTextTag::parse(d.ObjTag());
    if (!tag)
        throwBadArgument();
    // The position is the lower left corner. Font, zoom and attributes are set before the text
    // they apply to, and the text is closed by character 4.
    return esc("GP") + FormatD(i16(d.X1())) + "," + FormatD(i16(h - (long long)d.Y2())) + ";" + esc("GF")
        + FormatD(tag->font) + ";" + esc("GZ") + FormatD(tag->zoomX) + "," + FormatD(tag->zoomY) + ";" + esc("GA")
        + FormatD(tag->attributes()) + ";" + esc("GT") + toAnsi(tag->content) + char(4);
}

QByteArray bitmapObject(Drawing& d, int h, QStringList& messages)
{
    // Both corners belong to the object, hence the + 1: X1 = 10 and X2 = 17 make 8 pixels.
    const int w = i16(d.X2() - (long long)d.X1() + 1);
    const int ht = i16(d.Y2() - (long long)d.Y1() + 1);
    QByteArray out = esc("GB") + FormatD(i16(d.X1())) + "," + FormatD(i16(h - (long long)d.Y2())) + ",";
    const BitmapResult bmp = CreateBitmap(d, w, ht, 1);
    if (!bmp.failure.isEmpty())
        messages.append(bmp.failure);
    return out + bmp.text;
}

void report(const VarnuError& e, QStringList& messages)
{
    // An error about an invalid object handle is left out of the messages; the caller's handling
    // of the failure is the same either way.
    if (!e.description.contains(QLatin1String("Invalid object handle")))
        messages.append(e.description + QStringLiteral(" / CreatePic"));
}
} // namespace

// A non-negative number gets a leading space where a negative one has its sign: 5 becomes " 5", -5
// stays "-5".
QByteArray FormatS(int v) { return v >= 0 ? " " + QByteArray::number(v) : QByteArray::number(v); }

QByteArray FormatD(int v) { return QByteArray::number(v); }

QByteArray FormatX(int code) { return QByteArray::number(code, 16).toUpper(); }

QByteArray CreatePic(Drawing& d, QStringList& messages)
{
    QByteArray result;
    QList<bool> saved;
    try {
        const int n = d.ObjCount(1);
        d.MoveFirst();
        for (int i = 0; i < n; ++i) {
            // Selection states are stored by position, so restoring them relies on the number and
            // order of objects staying unchanged.
            saved.append(d.Selected());
            d.MoveNext();
        }
        const int h = d.MaxY();
        DrawModeCode mode = DrawModeCode::Normal;
        d.MoveFirst();
        for (int i = 0; i < n; ++i) {
            const ObjKindCode kind = d.ObjKind();
            // A mode command is written only when the mode differs from that of the previous
            // non-group object at this level, starting from Normal. Groups are skipped here
            // because their members are examined in the nested call.
            if (kind != ObjKindCode::Group && d.DrawMode() != mode) {
                mode = d.DrawMode();
                if (mode == DrawModeCode::Normal)
                    result += esc("GM0;");
                else if (mode == DrawModeCode::Alternate)
                    result += esc("GM1;");
            }
            switch (kind) {
            case ObjKindCode::Line:
                result += point("GP", d.Point(0).x(), i16(h - (long long)d.Point(0).y()));
                result += point("GL", d.Point(1).x(), i16(h - (long long)d.Point(1).y()));
                break;
            case ObjKindCode::Rectangle: {
                const QString tag = d.ObjTag();
                // An empty tag means a plain rectangle, drawn between opposite corners. One with a
                // tag that does not mark a touch key writes nothing.
                if (tag.isEmpty()) {
                    result += point("GP", d.X2(), i16(h - (long long)d.Y2()));
                    result += point(d.FillStyle() == FillSolid ? "GfR" : "GR", d.X1(), i16(h - (long long)d.Y1()));
                } else if (TouchKeyTag::marks(tag)) {
                    result += touchKey(d, h);
                }
                break;
            }
            case ObjKindCode::Ellipse: {
                // Radii are halved as integers: X1 = 10 and X2 = 21 give rx = 5 and a centre at
                // 15.
                const int rx = i16((d.X2() - (long long)d.X1()) / 2);
                const int ry = i16((d.Y2() - (long long)d.Y1()) / 2);
                result += point("GP", i16(d.X1() + (long long)rx), i16(h - (long long)d.Y2() + ry));
                result += esc(d.FillStyle() == FillSolid ? "GfE" : "GE") + FormatS(rx) + "," + FormatS(ry) + ";";
                break;
            }
            case ObjKindCode::Polyline: {
                const int count = d.PointCount();
                result += point("GP", d.Point(0).x(), i16(h - (long long)d.Point(0).y()));
                for (int p = 1; p < count; ++p)
                    result += point("GL", d.Point(p).x(), i16(h - (long long)d.Point(p).y()));
                break;
            }
            case ObjKindCode::Text: result += bitmapObject(d, h, messages); break;
            case ObjKindCode::Picture:
                // The tag decides: a picture without one is sent as pixels, one with a tag as text
                // the terminal draws itself.
                if (d.ObjTag().isEmpty())
                    result += bitmapObject(d, h, messages);
                else
                    result += terminalText(d, h);
                break;
            case ObjKindCode::Group:
                // The nested call works on the opened group's members; the moves afterwards bring
                // the cursor back to the group so that MoveNext continues behind it. The nested
                // call catches its own conversion errors, so a failing group loses only its own
                // text.
                d.OpenObject();
                result += CreatePic(d, messages);
                d.MoveFirst();
                d.MoveToParent();
                d.CloseObject();
                break;
            default: break;
            }
            d.MoveNext();
        }
    } catch (const VarnuError& e) {
        report(e, messages);
        return {};
    }
    // A separate block, so that trouble while restoring the selection adds a message but keeps the
    // finished text.
    try {
        d.MoveFirst();
        for (bool s : std::as_const(saved)) {
            d.setSelected(s);
            d.MoveNext();
        }
        d.MoveToSelected();
    } catch (const VarnuError& e) {
        report(e, messages);
    }
    return result;
}

QByteArray CreateMakrosequenz(Drawing& d, QStringList& messages)
{
    // The counter is global and must start at 0 for each sequence, or key numbers would continue
    // from the last conversion.
    Variablen::iTouchTastenNr = 0;
    QByteArray text = CreatePic(d, messages);
    if (Variablen::iTouchTastenNr > 0) {
        text += Variablen::sESC + "PE" + QByteArray::number(Variablen::iTouchMode) + ";";
        if (Variablen::bTouchHupe)
            text += Variablen::sESC + "PH1;";
    }
    return text;
}

} // namespace graphics
