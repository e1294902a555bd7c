/*
 * Chooses the caption and chip placement for the socket picture. ICSP mode, or a chip that can
 * only be programmed in circuit, always gets the connector picture. Otherwise the chip record's
 * `socket_image` code selects the pin count, the socket pin taking pin 1, and the rotation.
 */
#include "catalogue/socket_picture.h"

#include "catalogue/catalogue_texts.h"
#include "catalogue/chip_param.h"
#include "state/edition.h"

SocketPicture choose_socket_picture(const Tchip_param& rec, bool icsp_mode, const QString& chip, const Edition& ed)
{
    SocketPicture p;
    // This returns before the switch, so `placement` keeps the default 20 pins and pin 11, with
    // only `icsp` set.
    if (icsp_mode || rec.icsp_only) {
        p.caption = ed.t(rec.icsp_only ? CatalogueText::PictureIcspOnly : CatalogueText::PictureIcspMode).arg(chip);
        p.placement.icsp = true;
        return p;
    }
    p.caption = ed.t(CatalogueText::PictureNormal).arg(chip);
    // Example: 821 gives 8 pins with pin 1 in socket pin 21, turned by 180 degrees; any unlisted
    // code keeps the defaults of 20 pins at pin 11.
    switch (rec.socket_image) {
    case 8: p.placement = {.pins = 8, .pin1_socket_pin = 13}; break;
    case 14: p.placement = {.pins = 14, .pin1_socket_pin = 13}; break;
    case 18: p.placement = {.pins = 18, .pin1_socket_pin = 2}; break;
    case 20: p.placement = {.pins = 20, .pin1_socket_pin = 11}; break;
    case 28: p.placement = {.pins = 28, .pin1_socket_pin = 1}; break;
    case 40: p.placement = {.pins = 40, .pin1_socket_pin = 1}; break;
    case 811: p.placement = {.pins = 8, .pin1_socket_pin = 11}; break;
    case 816: p.placement = {.pins = 8, .pin1_socket_pin = 16}; break;
    case 821: p.placement = {.pins = 8, .pin1_socket_pin = 21, .rotated = true}; break;
    case 836: p.placement = {.pins = 8, .pin1_socket_pin = 36, .rotated = true}; break;
    case 1411: p.placement = {.pins = 14, .pin1_socket_pin = 11}; break;
    default: break; // the picture in front by creation order: 20 pins
    }
    return p;
}
