/*
 * Gives English texts for the serial link: port errors, board search and reset messages, the
 * hardware version and the firmware upgrade. Several identifiers share one text through stacked
 * case labels. The entries numbered 1 to 4 each come in one text per programmer model. Line breaks
 * inside messages are written as \r\n.
 */
#include "app/texts_en/texts_en.h"
#include "link/link_texts.h"

QString en_link_text(LinkText id)
{
    switch (id) {
    case LinkText::Ready: return QStringLiteral("Ready");
    case LinkText::CaptionInformation: return QStringLiteral("Information");
    case LinkText::CaptionError: return QStringLiteral("Error");
    // CaptionCommError has the same text as CaptionError, so the two captions look alike in
    // English.
    case LinkText::CaptionCommError: return QStringLiteral("Error");
    case LinkText::PortNotOpen: return QStringLiteral("Serial port not initialized");
    case LinkText::SendFormat: return QStringLiteral("Problem sending data through serial port");
    case LinkText::SendFail: return QStringLiteral("Write Data Fail");
    case LinkText::CheckPort: return QStringLiteral("check serial port");
    case LinkText::CloseError: return QStringLiteral("Error closing communication port");
    case LinkText::PortClosed: return QStringLiteral("Serial port is closed");
    case LinkText::OpenError: return QStringLiteral("Error opening communication port");
    case LinkText::StartExecute: return QStringLiteral("Start execute");
    case LinkText::CannotOpen: return QStringLiteral("Canot open serial port");
    case LinkText::Resetting: return QStringLiteral("Resetting programer...");
    // SwitchPort repeats the StartExecute text.
    case LinkText::SwitchPort: return QStringLiteral("Start execute");
    // NoBoard, NotConnected and NotConnectedVerify all show this same text.
    case LinkText::NoBoard: return QStringLiteral("The board is not responding\r\nplease reset device...");
    case LinkText::CommFailed: return QStringLiteral("Communication failed");
    case LinkText::NotConnected:
    case LinkText::NotConnectedVerify: return QStringLiteral("The board is not responding\r\nplease reset device...");
    case LinkText::Finding: return QStringLiteral("Finding board....");
    case LinkText::FindResults: return QStringLiteral("Find results");
    case LinkText::FoundCaption: return QStringLiteral("Information");
    // FoundSuffix is empty in this edition, so nothing is added after the found texts' ending.
    case LinkText::Found1: return QStringLiteral("TORVAKESTOU2 Programmer found in the");
    case LinkText::Found2: return QStringLiteral("TORVA-MIRREN Programmer found in the");
    case LinkText::Found3: return QStringLiteral("TORVA-PICSOLAN Programmer found in the");
    case LinkText::Found4: return QStringLiteral("TORVABRESK device found in the");
    case LinkText::FoundSuffix: return QString();
    case LinkText::NotFoundCaption: return QStringLiteral("Error");
    // The \r\n breaks and leading spaces lay out the not-found message as an indented checklist.
    case LinkText::NotFound: return QStringLiteral("Did not find any device, please check...\r\n  Communications port\r\n  Device connection and power");
    case LinkText::ModelChosen1: return QStringLiteral("Programmer TORVA-KESTO");
    case LinkText::ModelChosen2: return QStringLiteral("Programmer TORVA-MIRREN");
    case LinkText::ModelChosen3: return QStringLiteral("Programmer TORVA-PICSOLAN");
    case LinkText::ModelChosen4: return QStringLiteral("Programmer TORVABRESK");
    case LinkText::ResettingModel: return QStringLiteral("Resetting...");
    case LinkText::ReadingVersion: return QStringLiteral("Reading Hardware version.....");
    case LinkText::VersionCaption: return QStringLiteral("Information");
    case LinkText::VersionText: return QStringLiteral("Hardware version:");
    // For each model, the Connected and ConnectedByReset texts differ only in connect versus
    // connected.
    case LinkText::Connected1: return QStringLiteral("TORVAKESTOU2:already connect");
    case LinkText::Connected2: return QStringLiteral("TORVAMIRREN:already connect");
    case LinkText::Connected3: return QStringLiteral("TORVA-PICSOLAN:already connect");
    case LinkText::Connected4: return QStringLiteral("TORVABRESK:already connect");
    case LinkText::ConnectedByReset1: return QStringLiteral("TORVAKESTOU2:already connected");
    case LinkText::ConnectedByReset2: return QStringLiteral("TORVAMIRREN:already connected");
    case LinkText::ConnectedByReset3: return QStringLiteral("TORVA-PICSOLAN:already connected");
    case LinkText::ConnectedByReset4: return QStringLiteral("TORVABRESK:already connected");
    // Each model's Failed and Closed identifiers share one reset-failed text.
    case LinkText::Failed1:
    case LinkText::Closed1: return QStringLiteral("TORVAKESTOU2:Reset failed.");
    case LinkText::Failed2:
    case LinkText::Closed2: return QStringLiteral("TORVAMIRREN:Reset failed.");
    case LinkText::Failed3:
    case LinkText::Closed3: return QStringLiteral("TORVA-PICSOLAN:Reset failed.");
    case LinkText::Failed4:
    case LinkText::Closed4: return QStringLiteral("TORVABRESK:Reset failed.");
    case LinkText::ReceiveError: return QStringLiteral("Receive data error,\r\nplease reset device...");
    // The placeholders appear out of order, with %2 the bad value and %1 the chip. QString::arg
    // fills the lowest-numbered placeholder first, so the chip must be passed first.
    case LinkText::InvalidRecord: return QStringLiteral("Invalid value of %2 for chip %1 in the device list");
    case LinkText::SoundError: return QStringLiteral("Error in playing windows sound,\r\nplease set [Mute] under [Options] menu");
    case LinkText::UpgradeCaption: return QStringLiteral("Inquiry");
    // %1 follows the V, in the place of the version number.
    case LinkText::UpgradeQuestion: return QStringLiteral("You whether want upgrade hardware go V%1");
    case LinkText::WrongModel: return QStringLiteral("Programmer model does not match; select the right model first");
    // %1 takes the firmware file's name.
    case LinkText::FirmwareNotValid: return QStringLiteral("Firmware file %1 is not valid");
    case LinkText::UpgradeStart: return QStringLiteral("Start upgrade hardware....");
    case LinkText::UpgradeTesting: return QStringLiteral("test whether upgrade is successful..");
    case LinkText::UpgradeResult: return QStringLiteral("Hardware upgrade result");
    case LinkText::UpgradeFailed: return QStringLiteral("Upgrade hardware fail");
    // UpgradeDone ends with a colon so the new hardware version can follow it, as with
    // VersionText.
    case LinkText::UpgradeDone: return QStringLiteral("hardware successfully upgraded, hardware version:");
    }
    // Reached only for a value outside the enumeration.
    return {};
}
