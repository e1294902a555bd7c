#include "app/texts_zh/texts_zh.h"
#include "catalogue/catalogue_texts.h"

QString zh_catalogue_text(CatalogueText id)
{
    switch (id) {
    case CatalogueText::Placeholder: return {};
    }
    return {};
}
