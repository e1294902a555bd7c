#include "catalogue/socket_picture.h"

#include "catalogue/catalogue_texts.h"
#include "catalogue/chip_param.h"
#include "state/edition.h"

SocketPicture choose_socket_picture(const Tchip_param& rec, bool icsp_mode, const QString& chip, const Edition& ed)
{
    SocketPicture p;
    if (icsp_mode || rec.icsp_only) {
        p.caption = ed.t(rec.icsp_only ? CatalogueText::PictureIcspOnly : CatalogueText::PictureIcspMode).arg(chip);
        p.placement.icsp = true;
        return p;
    }
    p.caption = ed.t(CatalogueText::PictureNormal).arg(chip);
    switch (rec.socket_image) {
    case 8: p.placement = {8, 13, false}; break;
    case 14: p.placement = {14, 13, false}; break;
    case 18: p.placement = {18, 2, false}; break;
    case 20: p.placement = {20, 11, false}; break;
    case 28: p.placement = {28, 1, false}; break;
    case 40: p.placement = {40, 1, false}; break;
    case 811: p.placement = {8, 11, false}; break;
    case 816: p.placement = {8, 16, false}; break;
    case 821: p.placement = {8, 21, true}; break;
    case 836: p.placement = {8, 36, true}; break;
    case 1411: p.placement = {14, 11, false}; break;
    default: break; // the picture in front by creation order: 20 pins
    }
    return p;
}
