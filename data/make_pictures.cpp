// Draws the pictures of the windows, our own artwork, as JPEG files: logo.jpg
// (60 x 60, the main window's and the about window's logo) and maker_zh.jpg
// (the maker's name as the Chinese edition's about window shows it).
#include "app/app_texts.h"
#include "app/texts_zh/texts_zh.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor navy(0x1F, 0x3A, 0x93);
const QColor signal_red(0xD0, 0x28, 0x28);

bool write_jpeg(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(95);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// A 40-pin-style chip on a navy tile, its pin-1 mark in red.
QImage logo()
{
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(1, 1, 58, 58), 9, 9);

    const QRectF body(19, 10, 22, 40);
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    for (int i = 0; i < 5; ++i) {
        const qreal y = body.top() + 5 + i * 7.5;
        p.drawRect(QRectF(body.left() - 6, y, 6, 3.5));
        p.drawRect(QRectF(body.right(), y, 6, 3.5));
    }
    p.setBrush(QColor(0x22, 0x22, 0x26));
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(signal_red);
    p.drawEllipse(QPointF(body.left() + 5, body.top() + 5), 2.2, 2.2);

    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(body.adjusted(0, 6, 0, 0), Qt::AlignCenter, QStringLiteral("T"));
    return img;
}

// The maker's name on a white plaque, underlined in red.
QImage maker_name(const QString& name)
{
    QImage img(184, 28, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(19);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(f);
    p.setPen(navy);
    p.drawText(QRect(0, 0, img.width(), 24), Qt::AlignCenter, name);
    p.setPen(Qt::NoPen);
    p.setBrush(signal_red);
    p.drawRect(QRectF(12, 24, img.width() - 24, 2));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need the application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool ok = write_jpeg(logo(), out.filePath(QStringLiteral("logo.jpg")))
                    && write_jpeg(maker_name(zh_app_text(AppText::AboutMaker)), out.filePath(QStringLiteral("maker_zh.jpg")));
    return ok ? 0 : 1;
}
