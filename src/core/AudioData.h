#pragma once
#include "engine/scene/Component.h"

#include <string>

// Names a sound's object by its key with the "Sounds/" prefix; the audio
// player finds its sources by this name.
class AudioData : public engine::Component {
public:
    std::string name;
};
