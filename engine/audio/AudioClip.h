#pragma once
#include <memory>
#include <string>

namespace engine {

// A sound found by resource path ("Vorpane/Sounds/ding" is Sounds/ding.wav under
// an asset folder). Its length comes from the file's header, so it is known
// even when nothing can be heard; a missing or unreadable file has length 0.
struct AudioClip {
    std::string path;  // resource path
    std::string file;  // the file it maps to
    float length = 0.f;  // seconds
    bool found = false;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Seconds of sound in a RIFF WAV file, from its header only; 0 when the file
// is missing or not a WAV file.
float WavLength(const std::string& file);

}  // namespace engine
