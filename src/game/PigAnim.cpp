/*
 * Loads the pig's animations, dressed by the EGG_SKIN item type.
 */
#include "game/PigAnim.h"

#include "game/Actors.h"

void PigAnim::Init() { LoadActorAnims(*this, "pig", ItemType::EGG_SKIN); }
