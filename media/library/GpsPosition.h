// Where a photo was taken.
#pragma once

#include <optional>

struct ExifInfo;

// As stored: without north or south, east or west.
struct GpsPosition {
    float m_fAltitude = 0;
    int m_nLatDeg = 0;
    int m_nLatMin = 0;
    float m_fLatSec = 0;
    int m_nLonDeg = 0;
    int m_nLonMin = 0;
    float m_fLonSec = 0;
    bool operator==(const GpsPosition&) const = default;
};

// Nothing when the Exif data holds no position, or only a part of one.
std::optional<GpsPosition> GpsPositionOf(const ExifInfo& exif);
