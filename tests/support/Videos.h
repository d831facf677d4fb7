// Small videos and sounds as the bytes of a file.
#pragma once

#include "tools/videos/VideoWriter.h"

#include <string>

// By default MPEG-4 in an MP4 file, 176 x 144 pixels, 1.5 seconds.
std::string VideoBytes(const VideoRecipe& recipe = {});

// A WAV file.
std::string SoundBytes();
