#pragma once

// Texts of the chip catalogue and the socket placement picture.
enum class CatalogueText : int {
    Family12bit,
    Family14bit,
    Family16bit,
    FamilySerialEeprom,
    FamilyAll,
    CaptionInformation,
    NoSerialEeprom,
    PictureWindow,
    PictureOk,
    PictureIcspOnly, // %1: the chip
    PictureIcspMode, // %1: the chip
    PictureNormal,   // %1: the chip
    PictureLever,
};
