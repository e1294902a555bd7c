/*
 * Builds the fixed-size sans-serif font that the windows use.
 */
#include "app/window_font.h"

QFont window_font()
{
    QFont f(QStringLiteral("Liberation Sans"));
    // A face missing from the first family falls back to the next one.
    f.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}
