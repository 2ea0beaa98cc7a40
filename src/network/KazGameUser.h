#pragma once
// Older name of a save slot record (KazGameUser = KazGame), for code written
// before KazGame.
#include "framework/kaz/KazGame.h"
