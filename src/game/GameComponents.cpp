/*
 * Ties C++ component types to the string names by which prefabs ask for them.
 * RegisterGameComponents is the single entry point: it registers the scenes, actors, level parts
 * and shared animation components directly, and calls one Register function per feature area, such
 * as shop, skins or leaderboard, for the rest. Nothing is created here; each call only links a
 * name to a type. A prefab that names a component can therefore be built only after this function
 * has run.
 */
#include "game/GameComponents.h"

#include "community/CommunityComponents.h"
#include "cross/CrossProm.h"
#include "editor/EditorComponents.h"
#include "online/OnlineComponents.h"

#include "core/anim/DriftMotion.h"
#include "core/anim/FrameAnimator.h"
#include "core/anim/IdleBob.h"
#include "core/anim/NumberAnimation.h"
#include "core/anim/PageView.h"
#include "core/anim/ScrollView.h"
#include "core/anim/VorpaneMultiAnim.h"
#include "engine/scene/Prefab.h"
#include "game/Actors.h"
#include "profile/ClearPlayerPreb.h"
#include "game/DottedLine.h"
#include "game/GuidePath.h"
#include "game/LevelComponent.h"
#include "game/Player.h"
#include "game/RuleCaption.h"
#include "game/SmokeEffect.h"
#include "game/VorpaneGameScene.h"
#include "online/leaderboard/LeaderboardComponents.h"
#include "core/NoticeComponent.h"
#include "core/Utils.h"
#include "core/SettingComponent.h"
#include "progression/LevelBottomTabs.h"
#include "progression/VorpaneLevelItemComponent.h"
#include "progression/VorpaneLevelScene.h"
#include "progression/VorpaneSuccessComponent.h"
#include "skins/SkinComponents.h"
#include "startup/GamePrepare.h"
#include "startup/LoadingResourcesScene.h"
#include "startup/LoadingScene.h"
#include "services/VorpaneRateComponent.h"
#include "startup/StartScene.h"
#include "store/ShopComponents.h"
#include "store/HudComponents.h"
#include "services/NativeAdsComponent.h"
#include "store/RewardComponents.h"
#include "store/StoreComponents.h"

// A new component needs a line here or in one of the grouped functions. The template argument is
// the type that gets built, and the string must match the name written in the prefabs letter for
// letter. Renaming a class is harmless while its string stays; changing the string breaks the
// prefabs that still hold the old one.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    RegisterRateComponents();
    RegisterEditorComponents();
    RegisterOnlineComponents();
    ComponentRegistry::Register<VorpaneGameScene>("VorpaneGameScene");
    ComponentRegistry::Register<LevelComponent>("LevelComponent");
    ComponentRegistry::Register<GuidePath>("GuidePath");
    ComponentRegistry::Register<DottedLine>("DottedLine");
    // The one direct registration whose name differs from its type: prefabs say "Dot", the class
    // is DotComponent.
    ComponentRegistry::Register<DotComponent>("Dot");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<RuleCaption>("RuleCaption");
    ComponentRegistry::Register<GroundRenderer>("GroundRenderer");
    ComponentRegistry::Register<WolfAnim>("WolfAnim");
    ComponentRegistry::Register<PigAnim>("PigAnim");
    ComponentRegistry::Register<House>("House");
    ComponentRegistry::Register<TopUI>("TopUI");
    ComponentRegistry::Register<FPS>("FPS");
    ComponentRegistry::Register<ClearPlayerPreb>("ClearPlayerPreb");
    ComponentRegistry::Register<GameDiamond>("GameDiamond");
    ComponentRegistry::Register<SmokeEffect>("SmokeEffect");
    ComponentRegistry::Register<StartScene>("StartScene");
    ComponentRegistry::Register<GamePrepare>("GamePrepare");
    ComponentRegistry::Register<LoadingScene>("LoadingScene");
    ComponentRegistry::Register<LoadingResourcesScene>("LoadingResourcesScene");
    ComponentRegistry::Register<VorpaneLevelScene>("VorpaneLevelScene");
    ComponentRegistry::Register<LevelBottomTabs>("LevelBottomTabs");
    ComponentRegistry::Register<ButtonConfig>("ButtonConfig");
    ComponentRegistry::Register<VorpaneLevelItemComponent>("VorpaneLevelItemComponent");
    ComponentRegistry::Register<NoticeComponent>("NoticeComponent");
    ComponentRegistry::Register<SettingComponent>("SettingComponent");
    // From here to VorpaneMultiAnim the types come from core/anim and are not tied to the game's
    // rules.
    ComponentRegistry::Register<NumberAnimation>("NumberAnimation");
    ComponentRegistry::Register<PageView>("PageView");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<FrameAnimator>("FrameAnimator");
    ComponentRegistry::Register<DriftMotion>("DriftMotion");
    ComponentRegistry::Register<IdleBob>("IdleBob");
    ComponentRegistry::Register<VorpaneMultiAnim>("VorpaneMultiAnim");
    // These groups keep their own lists of names, so a shop or skin component is added there and
    // not here.
    RegisterShopComponents();
    RegisterCommunityComponents();
    RegisterHudComponents();
    RegisterWinComponents();
    RegisterAdsComponents();
    RegisterSkinComponents();
    RegisterRewardComponents();
    RegisterStoreComponents();
    RegisterCrossComponents();
    RegisterLeaderboardComponents();
}
