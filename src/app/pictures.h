#pragma once
#include <QPixmap>

// The windows' pictures, built into the program as JPEG resources and decoded
// by Qt's JPEG reader. One that cannot be read is a null pixmap, and its
// window shows the frame empty.
QPixmap logo_picture();
QPixmap maker_name_picture();
