#pragma once

// The diamond counter, item buttons, flights and offer buttons, by the names
// screen templates use.
void RegisterHudComponents();
