// bellyburst: pop disease bubbles in a cartoon belly and chain their bursts for money.
#include "belly_app.h"

int main(int argc, char** argv) { return run_bellyburst(argc, argv); }
