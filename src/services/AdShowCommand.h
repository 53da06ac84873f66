#pragma once
// `ad-show interstitial|rewarded|banner`: asks the mediation adapter for an
// advert as the game's placements will, for trying adverts from a script.
void RegisterAdShowCommand();
