/*
 * Entry point that runs the program with the English edition.
 */
#include "app/program_main.h"
#include "app/texts_en/texts_en.h"

int main(int argc, char** argv) { return program_main(argc, argv, english_edition()); }
