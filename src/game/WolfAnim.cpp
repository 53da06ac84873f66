/*
 * Loads the wolf's animations through the shared actor loader, using the player's SKIN item type.
 */
#include "game/WolfAnim.h"

#include "game/Actors.h"

void WolfAnim::Init() { LoadActorAnims(*this, "wolf", ItemType::SKIN); }
