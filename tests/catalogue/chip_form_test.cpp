/*
 * Builds the chip placement window for two socket-image values and checks its title, its caption
 * and which socket pins the drawn chip covers. choose_socket_picture turns the record, the ICSP
 * flag, the chip name and the edition into a SocketPicture that Tchip_form displays. The grabbed
 * "picture" widget is probed one pixel per pin row. Each rendering is also saved to the temp
 * folder.
 */
#include "catalogue/chip_form.h"
#include "catalogue/chip_param.h"
#include "support/editions.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Socket pins 1..20 run up the right row, 21..40 down the left row.
QPoint hole(int s) { return s <= 20 ? QPoint(85, 10 + (20 - s) * 10) : QPoint(30, 10 + (s - 21) * 10); }

// Samples x=57, between the hole columns at 30 and 85, on the pin's row: socket pin 1 gives y=200,
// pin 20 gives y=10 and pin 21 gives y=10 on the left side. A lightness under 80 counts as the
// chip's body.
bool chip_covers(const QImage& img, int socket_pin)
{
    // Between the rows, level with the pin: the chip's dark body.
    const QPoint h = hole(socket_pin);
    const QColor c = img.pixelColor(57, h.y());
    return c.lightness() < 80;
}

TEST(SocketPictureWindow, DrawsTheChipWhereItSitsAndTheCaption)
{
    Tchip_param rec;
    struct Case {
        int value;
        const char* chip;
        QList<int> covered, free;
    } cases[] = {
        {18, "16F628A", {2, 10, 39}, {1, 11, 40}},
        {821, "24xx01", {21, 24, 17, 20}, {25, 16}},
    };
    for (const auto& c : cases) {
        rec.socket_image = c.value;
        // The record is reused across cases, so only socket_image changes; false asks for the
        // socket placement rather than ICSP.
        const SocketPicture picture = choose_socket_picture(rec, false, QString::fromLatin1(c.chip), chinese_edition());
        Tchip_form form(picture, chinese_edition());
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("器件插放位置图"));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("器件%1的插放图:").arg(QString::fromLatin1(c.chip)));
        auto* view = form.findChild<QWidget*>(QStringLiteral("picture"));
        ASSERT_NE(view, nullptr);
        const QImage img = view->grab().toImage();
        for (int s : c.covered)
            EXPECT_TRUE(chip_covers(img, s)) << c.value << " socket pin " << s;
        for (int s : c.free)
            EXPECT_FALSE(chip_covers(img, s)) << c.value << " socket pin " << s;
        form.grab().save(QDir::temp().filePath(QStringLiteral("socket-%1.png").arg(c.value)));
    }
    // With icsp_only set, socket_image no longer decides the picture, so only the English title is
    // checked, not pin coverage.
    rec.icsp_only = true;
    Tchip_form icsp(choose_socket_picture(rec, false, "18F2550", english_edition()), english_edition());
    icsp.show();
    EXPECT_EQ(icsp.windowTitle(), QStringLiteral("Device Position"));
    icsp.grab().save(QDir::temp().filePath(QStringLiteral("socket-icsp.png")));
}

} // namespace
