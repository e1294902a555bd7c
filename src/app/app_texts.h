#pragma once

// Texts of the main window and the application shell.
enum class AppText : int {
    WindowCaption,
    MenuFile,
    MenuExit,
    MenuOption,
    MenuResetProgrammer,
    MenuTurnSerialOff,
    PortSelector,
    PortLabelInitial,
    MenuSelectProgrammer,
    MenuModel1,
    MenuModel2,
    MenuModel3,
    MenuModel4,
    MenuFindBoard,
    MenuHelp,
    MenuVersion,
    ChipFamilyLabel,
    ChipSelectLabel,
    MenuDevicePosition,
};
