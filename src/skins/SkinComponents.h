#pragma once

// The skin screens' components, by the names their templates use.
void RegisterSkinComponents();
