#pragma once

// Phases of play. The game scene uses Draw, Start, Win and End; the editor Editor.
enum class GameStep : int {
    None = 0, TapToStart = 1, PreStart = 2, Start = 3, Guide = 4, Aim = 5, WithDraw = 6, Invincible = 7,
    Revive = 8, AimGuide = 9, Success = 10, Refresh = 11, End = 12, Win = 13, Pause = 14, Editor = 15,
    Hammer = 16, Draw = 17, CheckWin = 18,
};
