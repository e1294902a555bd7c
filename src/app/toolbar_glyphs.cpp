/*
 * Paints the toolbar icons at run time onto a transparent 28-pixel square, so no image files are
 * needed. toolbar_glyph sets up the pixmap and painter and hands off to draw, which picks a
 * picture per glyph. Six of the glyphs share the chip helper as a background; Program and Read add
 * the arrow helper on top of it.
 */
#include "app/toolbar_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int size = 28;

// A chip seen from above: a dark body with four pins on each side.
void chip(QPainter& p)
{
    // The pins are drawn first so that the body, painted afterwards from x 8 to 20, covers their
    // inner ends: the left pins span x 5..9 and the right pins x 19..23, at y 6, 11, 16 and 21.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 160, 160));
    for (int i = 0; i < 4; ++i) {
        p.drawRect(5, 6 + i * 5, 4, 2);
        p.drawRect(19, 6 + i * 5, 4, 2);
    }
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(8, 3, 12, 22, 2, 2);
    p.setBrush(QColor(120, 120, 130));
    // The small light ellipse near the top edge marks the chip's notch.
    p.drawEllipse(12, 4, 4, 3);
}

// An arrow along the chip's body, down into it or up out of it.
void arrow(QPainter& p, bool down, const QColor& colour)
{
    QPainterPath path;
    // For down, the tip is at y 26 and the head's base at y 16, with the shaft running from y 4 to
    // 16. For up, the tip is at y 2, the base at y 12 and the shaft runs from 12 to 24. The shaft
    // is x 11..17 and the head x 7..21 in both cases.
    const int tip = down ? 26 : 2;
    const int base = down ? 16 : 12;
    path.moveTo(14, tip);
    path.lineTo(7, base);
    path.lineTo(11, base);
    path.lineTo(11, down ? 4 : 24);
    path.lineTo(17, down ? 4 : 24);
    path.lineTo(17, base);
    path.lineTo(21, base);
    path.closeSubpath();
    // The white one-pixel outline keeps the arrow visible against the dark chip body.
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(colour);
    p.drawPath(path);
}

void draw(QPainter& p, ToolbarGlyph glyph)
{
    switch (glyph) {
    case ToolbarGlyph::Load:
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(3, 8, 20, 15);
        p.drawRect(3, 5, 8, 3);
        p.setBrush(QColor(250, 225, 130));
        p.drawPolygon(QPolygon({QPoint(3, 23), QPoint(8, 13), QPoint(27, 13), QPoint(23, 23)}));
        break;
    case ToolbarGlyph::Save:
        p.setPen(QPen(QColor(20, 40, 100), 1));
        p.setBrush(QColor(50, 90, 180));
        p.drawRect(4, 4, 20, 20);
        p.setBrush(Qt::white);
        p.drawRect(8, 4, 12, 8);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(8, 16, 12, 8);
        break;
    case ToolbarGlyph::EditBuffer:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(3, 4, 18, 20);
        for (int y = 9; y < 24; y += 5)
            p.drawLine(3, y, 21, y);
        p.drawLine(12, 4, 12, 24);
        p.setPen(QPen(QColor(200, 120, 20), 3));
        p.drawLine(25, 8, 14, 20);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(14, 20, 12, 23);
        break;
    case ToolbarGlyph::Erase:
        chip(p);
        // save and restore confine the translate and rotate to the eraser, so the glyph's own
        // coordinates and the pen stay unchanged for later drawing.
        p.save();
        p.translate(15, 17);
        p.rotate(-35);
        p.setPen(QPen(QColor(120, 40, 60), 1));
        p.setBrush(QColor(240, 130, 160));
        // The eraser is centred on the rotated origin, so it tilts about the point (15, 17) on the
        // chip.
        p.drawRect(-9, -4, 18, 8);
        p.setBrush(QColor(90, 140, 220));
        p.drawRect(-9, -4, 6, 8);
        p.restore();
        break;
    case ToolbarGlyph::BlankCheck:
        chip(p);
        p.setPen(QPen(QColor(230, 230, 230), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(10, 10, 8, 8);
        p.drawLine(17, 17, 21, 21);
        break;
    case ToolbarGlyph::Program:
        chip(p);
        arrow(p, true, QColor(210, 40, 30));
        break;
    case ToolbarGlyph::Verify:
        chip(p);
        p.setPen(QPen(QColor(40, 190, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(8, 15), QPoint(13, 20), QPoint(22, 8)}));
        break;
    case ToolbarGlyph::Read:
        chip(p);
        arrow(p, false, QColor(30, 90, 210));
        break;
    }
}

} // namespace

QIcon toolbar_glyph(ToolbarGlyph glyph)
{
    // QPixmap contents start undefined, so the fill to transparent is needed; without it the
    // unpainted corners would show garbage.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, glyph);
    // The painter is ended before the pixmap is wrapped in the icon, so that all painting has
    // finished on it.
    p.end();
    return QIcon(pixmap);
}
