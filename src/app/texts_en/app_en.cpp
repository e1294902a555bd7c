/*
 * Maps each application text identifier to its English string, with one switch case per
 * identifier. Identifiers for features this edition lacks map to an empty string, and so does any
 * value outside the enumeration, through the final return. An ampersand in a text marks the next
 * letter as the entry's access key in Qt. %1 is the placeholder that QString::arg replaces.
 */
#include "app/app_texts.h"
#include "app/texts_en/texts_en.h"

QString en_app_text(AppText id)
{
    switch (id) {
    case AppText::WindowCaption: return QStringLiteral("TORVA-PROG V2.37");
    // Qt underlines the letter after the ampersand and uses it with Alt as the menu's access key,
    // so F opens this menu.
    case AppText::MenuFile: return QStringLiteral("&File");
    case AppText::MenuExit: return QStringLiteral("&Exit");
    case AppText::MenuLoad: return QStringLiteral("&Load");
    case AppText::MenuSave: return QStringLiteral("&Save");
    case AppText::ButtonLoad: return QStringLiteral("Load");
    case AppText::ButtonSave: return QStringLiteral("Save");
    case AppText::MenuOption: return QStringLiteral("&Option");
    case AppText::MenuResetProgrammer: return QStringLiteral("&Reset Programmer");
    case AppText::MenuTurnSerialOff: return QStringLiteral("&Turn Serial Off");
    case AppText::PortSelector: return QStringLiteral("Port Selector");
    // The port label starts as the same port name that Settings uses as its default com value.
    case AppText::PortLabelInitial: return QStringLiteral("COM1");
    case AppText::MenuSelectProgrammer: return QStringLiteral("Select Programmer");
    case AppText::MenuFindBoard: return QStringLiteral("Auto &Find Board/Reconnect hardware");
    case AppText::MenuHelp: return QStringLiteral("&Help");
    case AppText::MenuVersion: return QStringLiteral("&Protocol");
    case AppText::MenuUpgrade: return QStringLiteral("Download Operating System / Upgrade Firmware");
    case AppText::ChipFamilyLabel: return QStringLiteral("Chip Family");
    case AppText::ChipSelectLabel: return QStringLiteral("Chip Select");
    case AppText::MenuDevicePosition: return QStringLiteral("View Device &Position");
    case AppText::MenuMute: return QStringLiteral("Mute");
    // This edition has no choice of sound output.
    case AppText::MenuSoundOutput:
    case AppText::MenuSoundSpeaker:
    case AppText::MenuSoundCard: return QString();
    case AppText::MenuUseVppFirst: return QStringLiteral("Use VPP First Program Entry");
    case AppText::MenuNoSuccessBox: return QStringLiteral("Do not show dialog box after finish programmed");
    case AppText::MenuNoPictureOnChoice: return QStringLiteral("Do not show chip position in chip selector");
    case AppText::MenuNoDeviceIdCheck: return QStringLiteral("Do not check chip type during program");
    case AppText::MenuIcspMode: return QStringLiteral("&ICSP Mode");
    case AppText::MenuCalibrationPolicy: return QStringLiteral("&Cal Program Options");
    // The two choices under Cal Program Options: keep the chip's OSCCAL value, or take it from the
    // file.
    case AppText::MenuKeepCalibration: return QStringLiteral("&Preserve OSCCAL calibration value");
    case AppText::MenuUseFileCalibration: return QStringLiteral("&Use File");
    case AppText::MenuAutoUpdateFiles: return QStringLiteral("Auto Update Files");
    case AppText::IcspNotForThisChip: return QStringLiteral("Then chip not icsp mode");
    case AppText::CaptionInformation: return QStringLiteral("Information");
    // The four model entries are numbered 1 to 4, like the link texts' Found and ModelChosen
    // entries.
    case AppText::MenuModel1: return QStringLiteral("TORVAKESTOU2/VELLOKESTOU2");
    case AppText::MenuModel2: return QStringLiteral("TORVA-MIRREN");
    case AppText::MenuModel3: return QStringLiteral("TORVA-PICSOLAN");
    case AppText::MenuModel4: return QStringLiteral("TORVABRESK");
    case AppText::MenuHelpTopics: return QStringLiteral("&Help");
    case AppText::MenuAbout: return QStringLiteral("&About");
    // The help file is a bare file name; HelpFileMissing shows the file it could not find in its
    // %1.
    case AppText::HelpFileName: return QStringLiteral("torva-progen.chm");
    case AppText::HelpFileMissing: return QStringLiteral("Help file not found: %1");
    case AppText::HelpNoViewer: return QStringLiteral("No program found to open the help file");
    case AppText::AboutCaption: return QStringLiteral("About");
    case AppText::AboutProduct: return QStringLiteral("TORVA-PROG PIC PROGRAMMER");
    case AppText::AboutMaker: return QStringLiteral("TORVA Electronics");
    // Each About label ends with a colon and a space, so a value placed directly after it reads as
    // one line.
    case AppText::AboutTelLabel: return QStringLiteral("TEL: ");
    case AppText::AboutTel: return QStringLiteral("+86-755-00000000");
    case AppText::AboutFaxLabel: return QStringLiteral("FAX: ");
    case AppText::AboutFax: return QStringLiteral("+86-755-00000001");
    case AppText::AboutWebLabel: return QStringLiteral("WEB: ");
    case AppText::AboutWeb: return QStringLiteral("www.torva-prog.example");
    case AppText::AboutEmailLabel: return QStringLiteral("Email: ");
    case AppText::AboutEmail: return QStringLiteral("support@torva-prog.example");
    case AppText::AboutOk: return QStringLiteral("OK");
    // This edition has no firmware-upgrade instructions window.
    case AppText::MenuUpgradeInstructions:
    case AppText::UpgradeCaption:
    case AppText::UpgradeText:
    case AppText::UpgradeClose: return QString();
    // MenuProgram and MenuProgramByOptions share one text, so the two entries look the same in
    // English.
    case AppText::MenuProgram: return QStringLiteral("&Program");
    case AppText::MenuProgramByOptions: return QStringLiteral("&Program");
    case AppText::MenuErase: return QStringLiteral("&Erase");
    case AppText::MenuBlankCheck: return QStringLiteral("&Blank Check");
    case AppText::MenuRead: return QStringLiteral("&Read");
    // The Option texts further down repeat these steps without ampersands.
    case AppText::MenuWriteEeprom: return QStringLiteral("Program And Verify &EEPROM");
    case AppText::MenuWriteRom: return QStringLiteral("Program And Verify &ROM");
    case AppText::MenuWriteFuses: return QStringLiteral("Program And Verify &FUSE/ID");
    case AppText::MenuVerify: return QStringLiteral("&Verify");
    case AppText::MenuCalibration: return QStringLiteral("&CALIB");
    case AppText::MenuEditBuffer: return QStringLiteral("&Edit Buffer");
    case AppText::MenuFuses: return QStringLiteral("&View/Edit Fuses And ID");
    case AppText::MenuSerialNumbers: return QStringLiteral("&Serial Number Options");
    case AppText::MenuAutoProgram: return QStringLiteral("&Auto Program");
    case AppText::MenuChipInTime: return QStringLiteral("Time Setting for Chip In Socket");
    case AppText::ProgramOptionsTitle: return QStringLiteral("Program Options");
    case AppText::OptionBlank: return QStringLiteral("Blank");
    case AppText::OptionErase: return QStringLiteral("Erase");
    case AppText::OptionWriteEeprom: return QStringLiteral("Program And Verify EEPROM");
    case AppText::OptionWriteRom: return QStringLiteral("Program And Verify ROM");
    // The trailing space is part of the text.
    case AppText::OptionVerifyAgain: return QStringLiteral("Write finish again verify once ");
    case AppText::OptionWriteId: return QStringLiteral("Program And Verify FUSE/ID");
    case AppText::ButtonProgram: return QStringLiteral("Program");
    case AppText::ButtonFuses: return QStringLiteral("Fuses");
    case AppText::ButtonCalibration: return QStringLiteral("CALIB");
    case AppText::TipLine: return QStringLiteral("Tip:  When programmer is abnormal,select menu [Option]->[Download operating System],mosr of problems can be solved.");
    }
    // Reached only for a value outside the enumeration, because every listed case returns; the
    // result is then an empty string.
    return {};
}
