#include "app/texts_en/texts_en.h"
#include "catalogue/catalogue_texts.h"

QString en_catalogue_text(CatalogueText id)
{
    switch (id) {
    case CatalogueText::Placeholder: return {};
    }
    return {};
}
