#pragma once
// The text-mode command of the page "Text" (font, attribute, drawing mode, zoom) and the
// rules of its controls. Also what "als Makro speichern" stores while the page shows.
#include <QByteArray>
#include <QString>
#include <optional>

namespace TextSettings {

constexpr int FontCount = 10;     // cboTextStyle(0)
constexpr int AttributeCount = 8; // cboTextStyle(1)
constexpr int DrawModeCount = 4;  // cboTextStyle(2)
constexpr int ZoomXLimit = 4;
constexpr int ZoomYLimit = 8;

struct TextModeValues {
    int font = -1; // list indexes, -1 without a selection
    int attribute = -1;
    int drawMode = -1;
    QString zoomX = QStringLiteral("-"); // captions of lblTextZoom(0), lblTextZoom(1)
    QString zoomY = QStringLiteral("-");
};

// ESC "TF" f ";" ESC "TA" a ";" ESC "TM" d ";" ESC "TZ" zx "," zy ";"
[[nodiscard]] QByteArray CreateTextMode(const TextModeValues& v);

// Fonts 4 "4 x 6 Mini Zahlen" and 9 "16 x 32 Maxi Zahlen" have no zoom.
[[nodiscard]] bool FontHasFixedZoom(int font);

// "T?F", "T?A", "T?M": the value of the reply's first character as a list index; nothing
// when it lies outside 0..count-1.
[[nodiscard]] std::optional<int> ListIndexFromReply(const QByteArray& reply, int count);

// "T?Z": the value of the character at position (1 for zoom X, 3 for zoom Y), as caption.
[[nodiscard]] QString ZoomFromReply(const QByteArray& reply, int position);

// The spin buttons: one step down, never below 1; one step up, never above the limit.
[[nodiscard]] QString ZoomDown(const QString& caption);
[[nodiscard]] QString ZoomUp(const QString& caption, int limit);

} // namespace TextSettings
