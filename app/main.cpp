/*
 * Hands the arguments to RunCli, whose result becomes the exit status.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return vemra::RunCli(argc, argv); }
