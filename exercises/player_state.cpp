/*
 * Defines the shared player state, stepping forward with all else zero.
 */
#include "exercises/player.h"

PlayerState player{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
