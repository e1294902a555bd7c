#include "app/texts_en/texts_en.h"
#include "operations/operations_texts.h"

QString en_operations_text(OpsText id)
{
    switch (id) {
    case OpsText::Placeholder: return {};
    }
    return {};
}
