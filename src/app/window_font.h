#pragma once
#include <QFont>
#include <QStringList>

// The windows' font: Liberation Sans (metric twin of the Windows sans-serif
// faces, always present on Linux unlike them) with WenQuanYi Micro Hei for
// Chinese characters, at 11 px, the 8 points of a 96-dpi screen, so that the
// window's fixed layout holds on every screen.
QFont window_font();
