#include "app/texts_zh/texts_zh.h"
#include "production/production_texts.h"

QString zh_production_text(ProductionText id)
{
    switch (id) {
    case ProductionText::Placeholder: return {};
    }
    return {};
}
