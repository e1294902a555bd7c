#include "app/texts_zh/texts_zh.h"
#include "operations/operations_texts.h"

QString zh_operations_text(OpsText id)
{
    switch (id) {
    case OpsText::Placeholder: return {};
    }
    return {};
}
