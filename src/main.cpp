/*
 * Starts the program; run_program takes the arguments and returns the exit status.
 */
#include "shell/startup.h"

int main(int argc, char** argv) { return ventax::shell::run_program(argc, argv); }
