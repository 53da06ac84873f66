/*
 * Pairs each community component class with the string a template names it by, so that the engine
 * can create it from a template.
 */
#include "community/CommunityComponents.h"

#include "community/ChallengeLobbyScene.h"
#include "community/ChallengeRowComponent.h"
#include "community/CommunityEntrance.h"
#include "community/MyLevelRowComponent.h"
#include "community/MyLevelScene.h"
#include "community/VerticalScroll.h"
#include "engine/scene/Prefab.h"

// Has to run before the first community template is built; a new component of these screens needs
// its own line here.
void RegisterCommunityComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CommunityEntrance>("CommunityEntrance");
    ComponentRegistry::Register<ChallengeLobbyScene>("ChallengeLobbyScene");
    ComponentRegistry::Register<ChallengeRowComponent>("ChallengeRowComponent");
    ComponentRegistry::Register<MyLevelScene>("MyLevelScene");
    ComponentRegistry::Register<MyLevelRowComponent>("MyLevelRowComponent");
    ComponentRegistry::Register<VerticalScroll>("VerticalScroll");
}
