/*
 * Decodes the built-in logo and maker-name pictures from resources, reading each one as JPEG.
 */
#include "app/pictures.h"

#include <QImageReader>

namespace {

QPixmap jpeg(const QString& resource)
{
    QImageReader reader(resource, "jpeg");
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap logo_picture() { return jpeg(QStringLiteral(":/pictures/logo.jpg")); }
QPixmap maker_name_picture() { return jpeg(QStringLiteral(":/pictures/maker_zh.jpg")); }
