#include "app/texts_en/texts_en.h"
#include "production/production_texts.h"

QString en_production_text(ProductionText id)
{
    switch (id) {
    case ProductionText::Placeholder: return {};
    }
    return {};
}
