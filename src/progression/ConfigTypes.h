/*
 * Fixes the numbers that stand for kinds of goods, skins, level elements and VIP benefits in
 * stored data, so an existing value must keep its number and a new kind needs a free one.
 */
#pragma once

// Enumerations stored as integers in the tables.
enum class StoreType : int {
    None = 0, RemoveAds = 1, Diamonds = 2, SpecialOffer = 3, Hint = 4, Memory = 5, Magnet = 6, Shield = 7,
    Skin = 8, PigBank = 9, VIP = 10, PropPack = 11, BallsPack = 12, StepBack = 13,
};
// Starts at 1, so a zero matches no name here.
enum class SkinRewardType : int { Normal = 1, Reward = 2, WatchAds = 3, Purchase = 4 };
enum class EditorType : int { None = 0, Ground = 1, Actor = 2, Pickup = 3, Decoration = 4, Obstacle = 5 };
// The numbers have gaps (9, 13 to 19, 23 to 29), so do not loop from first to last or size an
// array by the count of names.
enum class WormType : int {
    None = 0, Rectangle = 1, Square = 2, Triangle = 3, LShape = 4, UShape = 5, TShape = 6, Trapezoid = 7,
    Polygon = 8, Wolf = 10, Pig = 11, Grass = 12, Diamond = 20, House = 21, Wall = 22, Pillar = 30, HighWay = 31,
};
enum class BrickType : int { None = 0 };
enum class BrickState : int { Normal = 0, Fixed = 1, Moving = 2, Rotating = 3, Falling = 4 };
enum class VIPType : int {
    None = 0, Diamonds = 1, RandomItem = 2, RemoveAds = 3, GoldAim = 4, DoubleWin = 5, AvatarFrame = 6, Extra5Ball = 7,
};
