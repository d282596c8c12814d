#pragma once
// 16-bit PCM WAV files, for listening to what the synthesiser makes.
#include "engine/audio/audio_clip.h"

#include <string>

namespace engine {

// False with a one-line reason when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip, std::string& error);

} // namespace engine
