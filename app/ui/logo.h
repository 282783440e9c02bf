#pragma once
// The program's picture picLogo (main window page 0 and the about box).
#include <QPixmap>

[[nodiscard]] QPixmap logoPixmap(int height);
