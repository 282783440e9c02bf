#pragma once
// The buttons of the drawing toolbar ctlToolbarGrafik by their indexes, and what each one does.
#include "canvascodes.h"

#include <optional>

namespace graphics {

// Indexes 11 and 12 are spacers without a function.
enum class GrafikButton : int {
    Select = 1,
    Rectangle = 2,
    FilledRectangle = 3,
    Ellipse = 4,
    FilledEllipse = 5,
    Line = 6,
    Polyline = 7,
    Text = 8,
    Bitmap = 9,
    TouchKey = 10,
    ToFront = 13,
    ToBack = 14,
    Group = 15,
    Ungroup = 16,
    MirrorVertically = 17,
    MirrorHorizontally = 18,
    DrawMode = 19, // check button: new objects in the alternate drawing mode while down
};
inline constexpr int GrafikButtonCount = 19;

enum class ButtonAction { SelectTool, DrawTool, AddText, AddPicture, AddTouchKey, Selection, DrawModeSwitch };
// What a drawing tool button does to bGefuellt.
enum class FillChoice { Keep, Filled, Outline };
// What a selection operation needs: anything selected, or at least two objects.
enum class SelectionNeed { Any, Two };

struct GrafikButtonAction {
    ButtonAction action = ButtonAction::SelectTool;
    ToolCode tool = ToolCode::Select;            // DrawTool
    FillChoice fill = FillChoice::Keep;          // DrawTool
    SelectionOpCode op = SelectionOpCode::Group; // Selection
    SelectionNeed need = SelectionNeed::Any;     // Selection
    bool beforeGrouping = false;                 // Selection: SelectionState BeforeGrouping first
};

// The button at a toolbar index; nothing for a spacer or an index off the toolbar.
[[nodiscard]] constexpr std::optional<GrafikButton> grafikButton(int index)
{
    if (index < 1 || index > GrafikButtonCount || index == 11 || index == 12)
        return std::nullopt;
    return GrafikButton(index);
}

[[nodiscard]] constexpr GrafikButtonAction grafikButtonAction(GrafikButton button)
{
    using A = ButtonAction;
    using Op = SelectionOpCode;
    switch (button) {
    case GrafikButton::Select: return {.action = A::SelectTool};
    case GrafikButton::Rectangle:
        return {.action = A::DrawTool, .tool = ToolCode::Rectangle, .fill = FillChoice::Outline};
    case GrafikButton::FilledRectangle:
        return {.action = A::DrawTool, .tool = ToolCode::Rectangle, .fill = FillChoice::Filled};
    case GrafikButton::Ellipse: return {.action = A::DrawTool, .tool = ToolCode::Ellipse, .fill = FillChoice::Outline};
    case GrafikButton::FilledEllipse:
        return {.action = A::DrawTool, .tool = ToolCode::Ellipse, .fill = FillChoice::Filled};
    case GrafikButton::Line: return {.action = A::DrawTool, .tool = ToolCode::Line};
    case GrafikButton::Polyline: return {.action = A::DrawTool, .tool = ToolCode::Polyline};
    case GrafikButton::Text: return {.action = A::AddText};
    case GrafikButton::Bitmap: return {.action = A::AddPicture};
    case GrafikButton::TouchKey: return {.action = A::AddTouchKey};
    case GrafikButton::ToFront: return {.action = A::Selection, .op = Op::ToFront};
    case GrafikButton::ToBack: return {.action = A::Selection, .op = Op::ToBack};
    case GrafikButton::Group:
        return {.action = A::Selection, .op = Op::Group, .need = SelectionNeed::Two, .beforeGrouping = true};
    case GrafikButton::Ungroup: return {.action = A::Selection, .op = Op::Ungroup, .beforeGrouping = true};
    case GrafikButton::MirrorVertically: return {.action = A::Selection, .op = Op::MirrorVertically};
    case GrafikButton::MirrorHorizontally: return {.action = A::Selection, .op = Op::MirrorHorizontally};
    case GrafikButton::DrawMode: return {.action = A::DrawModeSwitch};
    }
    return {};
}

// The button's tooltip, which is also its text and the name of its undo step (UTF-8).
[[nodiscard]] constexpr const char* grafikButtonTooltip(GrafikButton button)
{
    switch (button) {
    case GrafikButton::Select: return "Objekte auswählen";
    case GrafikButton::Rectangle: return "Rechteck";
    case GrafikButton::FilledRectangle: return "gefülltes Rechteck";
    case GrafikButton::Ellipse: return "Ellipse";
    case GrafikButton::FilledEllipse: return "gefüllte Ellipse";
    case GrafikButton::Line: return "Linie";
    case GrafikButton::Polyline: return "Linienzug";
    case GrafikButton::Text: return "Text";
    case GrafikButton::Bitmap: return "Bitmap";
    case GrafikButton::TouchKey: return "TouchTaste ";
    case GrafikButton::ToFront: return "Objekt nach vorne";
    case GrafikButton::ToBack: return "Objekt nach hinten";
    case GrafikButton::Group: return "gruppieren";
    case GrafikButton::Ungroup: return "Gruppierung aufheben";
    case GrafikButton::MirrorVertically: return "vertikal spiegeln";
    case GrafikButton::MirrorHorizontally: return "horizontal spiegeln";
    case GrafikButton::DrawMode: return "Zeichenmodus";
    }
    return "";
}

} // namespace graphics
