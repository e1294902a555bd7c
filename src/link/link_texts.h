#pragma once

// Texts of the serial link, the exchanges, the board search and the alerts.
enum class LinkText : int {
    Ready,
    CaptionInformation,
    CaptionError,
    CaptionCommError,
    PortNotOpen,
    SendFormat,
    SendFail,
    CheckPort,
    CloseError,
    PortClosed,
    OpenError,
    StartExecute,
    CannotOpen,
    Resetting,
    SwitchPort,
    NoBoard,
    CommFailed,
    // A command refused because the link is down (also the firmware upgrade
    // when no boot loader answers); Verify and the calibration read say it
    // their own way.
    NotConnected,
    NotConnectedVerify,
    // Board search, model choice and version query.
    Finding,
    FindResults,
    FoundCaption,
    Found1, Found2, Found3, Found4,
    FoundSuffix,
    NotFoundCaption,
    NotFound,
    ModelChosen1, ModelChosen2, ModelChosen3, ModelChosen4,
    ResettingModel,
    ReadingVersion,
    VersionCaption,
    VersionText,
    // The model line, per programmer model 1 to 4.
    Connected1, Connected2, Connected3, Connected4,
    ConnectedByReset1, ConnectedByReset2, ConnectedByReset3, ConnectedByReset4,
    Failed1, Failed2, Failed3, Failed4,
    Closed1, Closed2, Closed3, Closed4,
    // Exchanges and alerts.
    ReceiveError,  // the receive-error message
    InvalidRecord, // %1 the chip, %2 the catalogue key
    SoundError,
    // Firmware upgrade.
    UpgradeCaption,    // the confirmation question's caption
    UpgradeQuestion,   // %1 the version
    WrongModel,        // the board in the boot loader is another model
    FirmwareNotValid,  // %1 the file name
    UpgradeStart,
    UpgradeTesting,
    UpgradeResult,
    UpgradeFailed,
    UpgradeDone, // the new version follows
};
