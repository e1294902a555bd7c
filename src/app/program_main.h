#pragma once

struct Edition;

// The program entry: the application object, the main window, the message loop.
int program_main(int argc, char** argv, const Edition& ed);
