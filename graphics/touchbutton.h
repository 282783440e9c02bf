#pragma once
// The rules of the touch key dialogs without their windows: which key codes the dialog takes,
// how a confirmed key is written to its rectangle, and which touch modes the terminal knows.
#include <QString>

namespace graphics {

class Drawing;

// What the dialog makes of the typed key code.
struct TouchKeyCodeCheck {
    enum class Outcome { Accepted, InvalidCode, NotOneCharacter };
    Outcome outcome = Outcome::Accepted;
    QString code;    // accepted: the key code to store ("A", "#27")
    QString message; // refused: the text of the message box
    QString boxText; // what the key code box shows afterwards

    [[nodiscard]] bool accepted() const { return outcome == Outcome::Accepted; }
    friend bool operator==(const TouchKeyCodeCheck&, const TouchKeyCodeCheck&) = default;
};

[[nodiscard]] TouchKeyCodeCheck checkTouchKeyCode(const QString& text);

// Writes frame and key code to the current object of the drawing (the key being edited) as one
// undo step: a framed key is outlined in its fill colour, an unframed one gets no outline.
void applyTouchKey(Drawing& drawing, bool frame, const QString& code);

// Modes 0 and 1 every terminal knows; 2 and 3 came with firmware 1.07.05 and are missing from
// the 9.x line. Firmware 0 (not read yet) offers only 0 and 1.
[[nodiscard]] bool touchModeEnabled(int mode, double firmwareVersion);

} // namespace graphics
