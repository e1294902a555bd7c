#include "app/texts_zh/texts_zh.h"
#include "image/image_texts.h"

QString zh_image_text(ImageText id)
{
    switch (id) {
    case ImageText::Placeholder: return {};
    }
    return {};
}
