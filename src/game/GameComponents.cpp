#include "game/GameComponents.h"

#include "engine/scene/Prefab.h"
#include "game/Actors.h"
#include "game/DottedLine.h"
#include "game/GuidePath.h"
#include "game/LevelComponent.h"
#include "game/Player.h"
#include "game/SmokeEffect.h"
#include "game/VorpaneGameScene.h"
#include "core/NoticeComponent.h"
#include "core/SettingComponent.h"
#include "startup/StartScene.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<VorpaneGameScene>("VorpaneGameScene");
    ComponentRegistry::Register<LevelComponent>("LevelComponent");
    ComponentRegistry::Register<GuidePath>("GuidePath");
    ComponentRegistry::Register<DottedLine>("DottedLine");
    ComponentRegistry::Register<DotComponent>("Dot");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<GroundRenderer>("GroundRenderer");
    ComponentRegistry::Register<WolfAnim>("WolfAnim");
    ComponentRegistry::Register<PigAnim>("PigAnim");
    ComponentRegistry::Register<House>("House");
    ComponentRegistry::Register<GameDiamond>("GameDiamond");
    ComponentRegistry::Register<SmokeEffect>("SmokeEffect");
    ComponentRegistry::Register<StartScene>("StartScene");
    ComponentRegistry::Register<NoticeComponent>("NoticeComponent");
    ComponentRegistry::Register<SettingComponent>("SettingComponent");
}
