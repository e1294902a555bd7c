#pragma once
#include "state/edition.h"

#include <QString>

// The Chinese edition: its texts and its switches.
const Edition& chinese_edition();

QString zh_link_text(LinkText id);
QString zh_app_text(AppText id);
QString zh_catalogue_text(CatalogueText id);
QString zh_image_text(ImageText id);
QString zh_operations_text(OpsText id);
QString zh_production_text(ProductionText id);
