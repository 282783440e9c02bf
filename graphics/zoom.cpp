/*
 * Derives the zoom value and its upper limit from the display size, rounding down.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>

namespace graphics {

namespace {
int wholePart(double v) { return int(std::floor(v)); }
} // namespace

ZoomSetting zoomAtLoad(int displayx, int displayy)
{
    ZoomSetting z;
    z.value = wholePart(45 - 0.11 * displayy);
    const int larger = std::max({displayx - 1, displayy - 1, 1});
    z.maximum = wholePart(32768.0 / larger);
    return z;
}

ZoomSetting zoomForResolution(int x, int y)
{
    ZoomSetting z;
    z.maximum = wholePart(32700.0 / std::max({x, y, 1}));
    z.value = std::min(wholePart(45 - 0.11 * (y - 1)), z.maximum);
    return z;
}

// The inner max keeps the bounds ordered, as std::clamp requires: a maximum of 7 yields 15.
int clampZoom(int value, int maximum) { return std::clamp(value, ZoomMinimum, std::max(ZoomMinimum, maximum)); }

} // namespace graphics
