/*
 * Collects fixed values shared across the game as static members, so no instance is needed.
 * GameMan draws its reward multipliers from the weighted rows here and takes its default skin
 * price from here too. The rows and colours are inline statics, so all files that include this
 * header share one copy of each.
 */
#pragma once
#include "progression/ConfigRecords.h"

#include <array>
#include <glm/vec4.hpp>
#include <vector>

// Game-wide constants: event names, reward tables, colours and limits.
struct Constant {
    // Using the constant on both the sending and the listening side keeps the spelling equal; a
    // mistyped literal would still compile.
    static constexpr const char* LevelUpdate = "LevelUpdate";
    static constexpr const char* PlayerTriggerBox = "PlayerTriggerBox";
    static constexpr const char* PlayerTriggerItem = "PlayerTriggerItem";
    static constexpr const char* UpdateSkin = "UpdateSkin";
    static constexpr const char* UpdateEggSkin = "UpdateEggSkin";
    static constexpr const char* UpdateDiamonds = "UpdateDiamonds";
    static constexpr const char* UpdateItem = "UpdateItem";
    static constexpr const char* OpenKeyBox = "OpenKeyBox";
    static constexpr const char* RemoveAds = "RemoveAds";
    static constexpr const char* SpecialOffer = "SpecialOffer";
    static constexpr const char* UpdateDarkMode = "UpdateDarkMode";
    static constexpr const char* UpdateVIP = "UpdateVIP";
    static constexpr const char* UpdatePigBank = "UpdatePigBank";
    static constexpr const char* UpdatePackPurchase = "UpdatePackPurchase";
    static constexpr const char* UpdateElementCell = "UpdateElementCell";
    static constexpr const char* UpdateEnergy = "UpdateEnergy";

    static constexpr int SectionScore1 = 10, SectionScore2 = 10, SectionScore3 = 10;
    // The numbers do not follow the order of declaration: ItemMagnet is 2 and ItemY is 3.
    static constexpr int Item2X = 1, ItemY = 3, ItemMagnet = 2;
    static constexpr int Stage1Count = 20, Stage2Count = 20, Stage3Count = 20;
    // GameMan::GetRandomUnlockDiamonds returns this for kinds other than ItemType::SKIN, whose
    // price of 300 is written there and does not follow a change here.
    static constexpr int RandomUnlockDiamonds = 200;
    static constexpr int WatchAdsDiamonds = 50;
    static constexpr int WatchAdsClaimMulti = 10;
    static constexpr int PassRewardDiamonds = 5;
    static constexpr int DayInSeconds = 86400;
    // From this level on the start screen leads to the community levels and the boards.
    static constexpr int ChallengeUnlockLevel = 6;

    // Rows of (minimum, maximum, weight in percent), taken in order.
    using Row = std::array<int, 3>;
    // Keep each table's weights adding up to 100. Here the running totals are 10, 50, 85 and 100,
    // so 61 to 80 has a share of 35 percent.
    static inline const std::vector<Row> MultiDiamondsPossibility = {{21, 40, 10}, {41, 60, 40}, {61, 80, 35}, {81, 100, 15}};
    // The rows join without gaps from 5 to 20, the same ends as MultiClaimRange, so change the two
    // together.
    static inline const std::vector<Row> MultiClaimPossibility = {{5, 7, 10}, {8, 10, 20}, {11, 13, 30}, {14, 16, 30}, {17, 20, 10}};
    static inline const std::vector<Row> MultiBallsPossibility = {{3, 10, 100}};
    static constexpr std::array<int, 2> MultiClaimRange = {5, 20};
    static constexpr std::array<int, 2> MultiDiamondsRange = {20, 100};
    static constexpr std::array<int, 2> MultiBallsRange = {3, 10};
    static inline const LimitOfferConfig limitOfferConfig = {5, 200};
    // The components become floats before the division, which brings them to 0..1: 61 turns into
    // about 0.24 and the alpha of 255 into 1.
    static inline const glm::vec4 DotColor = glm::vec4(61, 43, 99, 255) / 255.f;
    static inline const glm::vec4 DarkDotColor = glm::vec4(240, 233, 255, 255) / 255.f;
    // The editor grid's sizes: one row per size, columns then rows.
    static inline const std::vector<std::array<int, 2>> BrickSize = {{17, 24}};
    static constexpr int ReviveCostDiamonds = 200;
    static constexpr int MaxEnergy = 5;
    // 30000 seconds are 8 hours and 20 minutes.
    static constexpr int UnlimitedEnergyTimeInSecs = 30000;
    static constexpr int PigBankMaxCount = 1000;
    static constexpr int ApiVersion = 0;
};
