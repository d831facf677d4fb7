// Writes small video files, for the tests and the demo device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

struct VideoRecipe {
    const char* container = "mp4"; // FFmpeg's names: "mp4", "3gp", "avi"...
    const char* encoder = "mpeg4"; // "mpeg4", "h263", "mjpeg", "libx264"...; null for a file of sound alone
    int width = 176;
    int height = 144;
    int frames = 15;
    int framesPerSecond = 10;
    bool sound = false; // a silent track

    // A pixel of a frame as 0xRRGGBB. Without it: red, green above blue, white, a quarter each.
    std::function<std::uint32_t(int x, int y, int frame)> colour;
};

bool WriteVideo(const std::filesystem::path& file, const VideoRecipe& recipe);
