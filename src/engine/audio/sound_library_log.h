#pragma once
// The sound libraries' own messages (OpenAL Soft, ALSA) go to our log at debug level instead
// of the terminal. Capture before the first OpenAL call; flush after calls that may complain.
namespace engine {

void captureSoundLibraryMessages();
void flushSoundLibraryMessages();

} // namespace engine
