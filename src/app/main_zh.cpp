/*
 * Starts the program with the Chinese edition's texts and settings.
 */
#include "app/program_main.h"
#include "app/texts_zh/texts_zh.h"

int main(int argc, char** argv) { return program_main(argc, argv, chinese_edition()); }
