// The bytes of the demo device's files.
#pragma once

#include "tools/demo/Landscape.h"

#include <string>

std::string Photo(const Landscape& landscape);
std::string TallPhoto(const Landscape& landscape);
std::string PhotoWithPosition(const Landscape& landscape);
std::string TurnedPhoto(const Landscape& landscape); // stored on its side, and upright by its Exif orientation
std::string Png(const Landscape& landscape);
std::string Bmp(const Landscape& landscape);
std::string Wbmp(const Landscape& landscape);
std::string AnimatedGif(const Landscape& landscape);
std::string Video(const Landscape& landscape); // empty on failure

std::string Chimes();
std::string VCard(const std::string& given, const std::string& family, const std::string& phone);
