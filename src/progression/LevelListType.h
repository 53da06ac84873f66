#pragma once

// The level lists: the normal list and the stage lists.
enum class LevelListType : int { Normal = 0, Girl = 1, Stone = 2, Water = 3, Wasp = 4, Hidding = 5, Bat = 6 };
