/*
 * The process entry; arguments and exit code pass through RunRebaptor.
 */
#include "wiring/Startup.h"

int main(int argc, char** argv) {
    return RunRebaptor(argc, argv);
}
