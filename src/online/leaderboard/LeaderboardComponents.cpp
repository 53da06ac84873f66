/*
 * Ties the component classes of the star boards and the developer panels to text names in the
 * engine's registry. A name is a plain string, so renaming a class does not change the name it is
 * registered under.
 */
#include "online/leaderboard/LeaderboardComponents.h"

#include "engine/scene/Prefab.h"
#include "online/debug/VorpaneDebugComponent.h"
#include "online/debug/VorpaneHttpDebugComponent.h"
#include "online/leaderboard/LeaderboardDogAnim.h"
#include "online/leaderboard/LeaderboardRowComponent.h"
#include "online/leaderboard/VorpaneLeaderboardScene.h"

void RegisterLeaderboardComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LeaderboardDogAnim>("LeaderboardDogAnim");
    ComponentRegistry::Register<LeaderboardRowComponent>("LeaderboardRowComponent");
    ComponentRegistry::Register<VorpaneLeaderboardScene>("VorpaneLeaderboardScene");
    ComponentRegistry::Register<VorpaneDebugComponent>("VorpaneDebugComponent");
    ComponentRegistry::Register<VorpaneHttpDebugComponent>("VorpaneHttpDebugComponent");
}
