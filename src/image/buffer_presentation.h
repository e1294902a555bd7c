#pragma once
#include "image/image_model.h"

#include <QString>
#include <QStringView>

// How the buffer grid presents the image: the character cells' texts and
// which cells paint apart. No widgets, so logic and its tests use it too.

// ---- Character forms ----
// The character text of a data cell's digits: printable characters
// 0x20..0x7E as they are, every other byte as ".". The texts are shared, so
// that filling a whole image allocates none.
const QString& char_form(CharForm form, QStringView text);
QString showchar4bit(QStringView text); // CharForm::Word
QString showchar2bit(QStringView text); // CharForm::OneChar

// ---- Painting ----
// Data cells of the serial-number range (blue on silver).
bool serial_highlight(const BufferImage& image, int row, int col);
// "----", "ROM"/"EEROM", "DATA", "----" of the two header rows (red).
bool header_text(const BufferImage& image, int row, int col);
