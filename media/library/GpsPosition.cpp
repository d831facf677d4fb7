#include "media/library/GpsPosition.h"

#include "platform/JpegKit.h"

#include <algorithm>
#include <limits>

namespace {

float Real(ExifRational value)
{
    return static_cast<float>(value.numerator) / static_cast<float>(value.denominator);
}

int Whole(ExifRational value)
{
    return static_cast<int>(std::min<double>(Real(value), std::numeric_limits<int>::max()));
}

} // namespace

std::optional<GpsPosition> GpsPositionOf(const ExifInfo& exif)
{
    const auto& [latDeg, latMin, latSec] = exif.latitude;
    const auto& [lonDeg, lonMin, lonSec] = exif.longitude;
    const std::array values{latDeg, latMin, latSec, lonDeg, lonMin, lonSec, exif.altitude};
    if (std::ranges::any_of(values, [](ExifRational value) { return value.denominator == 0; }))
        return std::nullopt;
    if (latDeg.numerator == 0 && lonDeg.numerator == 0 && exif.altitude.numerator == 0)
        return std::nullopt;
    return GpsPosition{Real(exif.altitude), Whole(latDeg), Whole(latMin), Real(latSec),
                       Whole(lonDeg),       Whole(lonMin), Real(lonSec)};
}
