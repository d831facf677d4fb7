// Where a photo was taken.
#pragma once

#include <optional>

struct ExifInfo;

// Degrees, minutes and seconds of each coordinate count from the equator and the prime meridian; their side is
// u'N' or u'S', u'E' or u'W', and 0 when the picture does not say it plainly. Below sea level the altitude is
// negative.
struct GpsPosition {
    float m_fAltitude = 0;
    int m_nLatDeg = 0;
    int m_nLatMin = 0;
    float m_fLatSec = 0;
    int m_nLonDeg = 0;
    int m_nLonMin = 0;
    float m_fLonSec = 0;
    char16_t m_cLatRef = 0;
    char16_t m_cLonRef = 0;
    bool operator==(const GpsPosition&) const = default;
};

// Nothing when the Exif data holds no position, or only a part of one.
std::optional<GpsPosition> GpsPositionOf(const ExifInfo& exif);
