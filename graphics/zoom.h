#pragma once
// The editor's view zoom: window units (1/1440 inch) per display pixel.
namespace graphics {

constexpr int TwipsPerScreenPixel = 15; // 96 dots per inch
// The lowest zoom keeps one screen pixel per display pixel, so large displays stay usable.
constexpr int ZoomMinimum = TwipsPerScreenPixel;

struct ZoomSetting {
    int value = 0;
    int maximum = 0;
};

// At window load: value from the display height, maximum 32768 over the larger of MaxX, MaxY.
[[nodiscard]] ZoomSetting zoomAtLoad(int displayx, int displayy);
// When a resolution X x Y is applied: maximum 32700 over the larger of X, Y; value from MaxY
// (Y - 1), at most the maximum.
[[nodiscard]] ZoomSetting zoomForResolution(int x, int y);
// The value the scroll bar can take: within [ZoomMinimum, maximum].
[[nodiscard]] int clampZoom(int value, int maximum);

} // namespace graphics
