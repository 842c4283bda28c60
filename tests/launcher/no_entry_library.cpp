// A library that loads but is no game library: it has no PLAY_GAME.
extern "C" __attribute__((visibility("default"))) int NOT_THE_GAME() { return 1; }
