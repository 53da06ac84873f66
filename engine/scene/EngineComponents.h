#pragma once

namespace engine {
// Makes the engine's components known to prefabs by name.
void RegisterEngineComponents();
}
