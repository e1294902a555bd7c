/*
 * Draws where a chip sits in the programmer's 40-pin socket, or the ICSP connector leads instead,
 * inside a fixed-size dialog. Tchip_form lays out a bold caption, a SocketView built from the
 * picture's placement, and an OK button. On every paint SocketView chooses the connector or the
 * socket drawing from placement.icsp. Socket pins map to pixel holes through hole.
 */
#include "catalogue/chip_form.h"

#include "catalogue/catalogue_texts.h"
#include "state/edition.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The socket drawing is fixed at 20 pin pitches high, which fits the 260-pixel height of the view.
constexpr int pitch = 10;    // between socket pins
constexpr int top = 10;      // first row of holes
constexpr int left_x = 30;   // centre of the left row
constexpr int right_x = 85;  // centre of the right row

// Socket pins 1..20 run up the right row from the bottom, 21..40 down the left row.
QPoint hole(int socket_pin)
{
    // Right row: pin 20 is at y 10 and pin 1 at y 200. Left row: pin 21 is at y 10 and pin 40 at y
    // 200. Pins 1 and 40 are therefore opposite each other, and so are 20 and 21.
    if (socket_pin <= 20)
        return {right_x, top + (20 - socket_pin) * pitch};
    return {left_x, top + (socket_pin - 21) * pitch};
}

} // namespace

SocketView::SocketView(const SocketPlacement& placement, const QString& lever_text, QWidget* parent)
    : QWidget(parent), placement_(placement), lever_(lever_text)
{
    // This matches sizeHint, so the layout never stretches the drawing.
    setFixedSize(115, 260);
}

void SocketView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    if (placement_.icsp)
        paint_icsp(p);
    else
        paint_socket(p);
}

void SocketView::paint_socket(QPainter& p)
{
    // The socket body with its 40 holes.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x30, 0x60, 0xC0));
    // The body rectangle runs 14 pixels beyond each hole row and spans all 20 pitches.
    p.drawRoundedRect(QRect(left_x - 14, top - 9, right_x - left_x + 28, 20 * pitch + 6), 3, 3);
    p.setBrush(Qt::white);
    for (int s = 1; s <= 40; ++s)
        p.drawRect(QRect(hole(s) - QPoint(2, 2), QSize(5, 5)));

    // The lever at the bottom.
    const int lever_y = top + 20 * pitch + 2;
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(QRect(right_x + 8, lever_y - 2, 6, 16));
    p.drawRect(QRect(left_x - 10, lever_y + 12, right_x - left_x + 24, 5));
    p.setFont(QFont(font().family(), 8));
    p.drawText(QRect(0, lever_y + 17, width(), 14), Qt::AlignCenter, lever_);

    // The chip: pins 1..n/2 go along one row from the socket pin of pin 1,
    // the rest come back along the other row opposite them.
    const int n = placement_.pins;
    // For example, with n 8 and first 13, chip pins 1..4 sit in socket holes 13..16, from y 80 up
    // to y 50.
    const int half = n / 2;
    const int first = placement_.pin1_socket_pin;
    const int last = first + half - 1;
    QPoint a = hole(first), b = hole(last);
    const int y0 = std::min(a.y(), b.y()) - 5;
    const int y1 = std::max(a.y(), b.y()) + 5;
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRect(QPoint(left_x + 4, y0), QPoint(right_x - 4, y1)));
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
    for (int k = 1; k <= n; ++k) {
        // Continuing that example, pin 5 goes to 41-(13+8-5) = 25 at y 50, opposite pin 4, and pin
        // 8 goes to 41-13 = 28 at y 80, opposite pin 1.
        const int s = k <= half ? first + k - 1 : 41 - (first + n - k);
        const QPoint h = hole(s);
        // Each lead runs from its hole to the chip edge on the same side; holes left of the middle
        // (x 30 < 57) end at left_x+4.
        p.drawLine(h, QPoint(h.x() < width() / 2 ? left_x + 4 : right_x - 4, h.y()));
    }
    // The dot at pin 1, just inside the chip's edge.
    const QPoint h1 = hole(first);
    // The dot is placed 12 pixels in from whichever side holds pin 1.
    const int dot_x = h1.x() < width() / 2 ? left_x + 12 : right_x - 12;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(dot_x, h1.y()), 3, 3);
}

void SocketView::paint_icsp(QPainter& p)
{
    // The six leads are drawn top to bottom in this order, 26 pixels apart, starting at y 52.
    struct Line {
        const char* name;
        QColor colour;
    } lines[] = {
        {.name = "VPP1", .colour = Qt::white},
        {.name = "VCC", .colour = QColor(0x80, 0, 0)},
        {.name = "GND", .colour = Qt::red},
        {.name = "RB7/DATA", .colour = Qt::darkGreen},
        {.name = "RB6/CLK", .colour = QColor(0xE0, 0xC0, 0)},
        {.name = "LOW/RB3", .colour = Qt::blue},
    };
    // The six-pin connector with a coloured lead per line.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRect(8, 40, 16, 6 * 26 + 4));
    p.setFont(QFont(font().family(), 7));
    for (int i = 0; i < 6; ++i) {
        const int y = 52 + i * 26;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xD0, 0xB0, 0x40));
        p.drawRect(QRect(12, y - 3, 7, 7));
        // A wide black stroke drawn under a narrower coloured one gives each lead a dark outline,
        // which keeps the white lead visible.
        p.setPen(QPen(Qt::black, 5));
        p.drawLine(24, y, 60, y);
        p.setPen(QPen(lines[i].colour, 3));
        p.drawLine(24, y, 60, y);
        p.setPen(Qt::black);
        p.drawText(QRect(62, y - 8, 53, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(lines[i].name));
    }
}

Tchip_form::Tchip_form(const SocketPicture& picture, const Edition& ed, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ed.t(CatalogueText::PictureWindow));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(picture.caption, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* view = new SocketView(picture.placement, ed.t(CatalogueText::PictureLever), this);
    view->setObjectName(QStringLiteral("picture"));
    layout->addWidget(view, 0, Qt::AlignHCenter);
    auto* ok = new QPushButton(ed.t(CatalogueText::PictureOk), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The fixed size is the layout's hint, widened to at least 144 x 323, so that a short caption
    // still leaves room for the socket view.
    setFixedSize(sizeHint().expandedTo(QSize(144, 323)));
}
