#include "app/texts_en/texts_en.h"
#include "image/image_texts.h"

QString en_image_text(ImageText id)
{
    switch (id) {
    case ImageText::Placeholder: return {};
    }
    return {};
}
