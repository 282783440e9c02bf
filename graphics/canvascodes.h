#pragma once
// The codes of the canvas that the editor and the document exchange: what AddObject adds, the
// tools, the selection states and operations, and the interaction flags.

namespace graphics {

// What AddObject adds; Picture takes NewPicture (a picture object, kind 11, once added).
enum class AddKindCode : int { Rectangle = 2, Text = 10, Picture = 12 };

// Tools: Program while the program itself adds a text.
enum class ToolCode : int { Line = 1, Rectangle = 2, Ellipse = 4, Polyline = 8, Select = 11, Program = 12 };

// Selection states as the canvas reports them (None, One, Several) and as the program sets them
// (BeforeGrouping before grouping or ungrouping, Defaults while it sets new-object attributes).
enum class SelectionStateCode : int { None = -1, BeforeGrouping = 2, Defaults = 4, One = 6, Several = 7 };

// From One upwards the selection can be deleted.
[[nodiscard]] constexpr bool selectionDeletable(SelectionStateCode s) { return int(s) >= int(SelectionStateCode::One); }

enum class SelectionOpCode : int {
    Group = 0,
    Ungroup = 1,
    ToBack = 2,
    ToFront = 3,
    MirrorVertically = 6,
    MirrorHorizontally = 7,
};

// Interaction flag sets: a terminal-font text may be moved but not resized, since the terminal
// draws it at its own size.
enum class InteractionCode : int { TerminalText = 23, Normal = 119 };

[[nodiscard]] constexpr bool allowsResize(InteractionCode flags) { return (int(flags) & 32) != 0; }

} // namespace graphics
