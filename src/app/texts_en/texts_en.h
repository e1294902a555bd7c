#pragma once
#include "state/edition.h"

#include <QString>

// The English edition: its texts and its switches.
const Edition& english_edition();

QString en_link_text(LinkText id);
QString en_app_text(AppText id);
QString en_catalogue_text(CatalogueText id);
QString en_image_text(ImageText id);
QString en_operations_text(OpsText id);
QString en_production_text(ProductionText id);
