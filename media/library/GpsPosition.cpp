#include "media/library/GpsPosition.h"

#include "platform/JpegKit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr double kSecondsInMinute = 60;
constexpr double kSecondsInDegree = 3600;
constexpr BYTE kBelowSeaLevel = 1;

double SizeOf(ExifRational value)
{
    return static_cast<double>(value.numerator) / static_cast<double>(value.denominator);
}

double Real(ExifRational value)
{
    return value.negative ? -SizeOf(value) : SizeOf(value);
}

struct Angle {
    int degrees;
    int minutes;
    float seconds;
    bool negative;
};

// A camera may write a fraction of a degree or of a minute, or seconds past 60: each is carried down or up, so that
// the minutes and seconds are what a reader expects. A signed coordinate carries its sign on its leading part, as
// one is written by hand, and each part counts by its size.
Angle AngleOf(const std::array<ExifRational, 3>& values)
{
    const auto leading = std::ranges::find_if(values, [](ExifRational value) { return value.numerator != 0; });
    const bool negative = leading != values.end() && leading->negative;
    const double seconds =
        SizeOf(values[0]) * kSecondsInDegree + SizeOf(values[1]) * kSecondsInMinute + SizeOf(values[2]);
    const double degrees = std::floor(seconds / kSecondsInDegree);
    // One too large to hold whole is the largest angle, so that no part is taken from a value that another part caps.
    if (constexpr int kMostDegrees = std::numeric_limits<int>::max(); degrees > kMostDegrees)
        return {kMostDegrees, static_cast<int>(kSecondsInMinute) - 1,
                std::nextafter(static_cast<float>(kSecondsInMinute), 0.0F), negative};
    // Neither part may leave its range by the last bit of a division.
    const double rest = std::clamp(seconds - degrees * kSecondsInDegree, 0.0, kSecondsInDegree);
    const double minutes = std::min(std::floor(rest / kSecondsInMinute), kSecondsInMinute - 1);
    return {static_cast<int>(degrees), static_cast<int>(minutes),
            static_cast<float>(std::max(rest - minutes * kSecondsInMinute, 0.0)), negative};
}

// A negative coordinate lies on the second side of its axis, whatever letter is written beside it. Otherwise only one
// of the two letters of its own axis counts; in either case.
char16_t SideOf(const Angle& angle, char letter, std::string_view sides)
{
    if (angle.negative)
        return static_cast<char16_t>(sides[1]);
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return letter != 0 && sides.find(upper) != std::string_view::npos ? static_cast<char16_t>(upper) : 0;
}

} // namespace

std::optional<GpsPosition> GpsPositionOf(const ExifInfo& exif)
{
    const std::array values{exif.latitude[0],  exif.latitude[1],  exif.latitude[2], exif.longitude[0],
                            exif.longitude[1], exif.longitude[2], exif.altitude};
    if (std::ranges::any_of(values, [](ExifRational value) { return value.denominator == 0; }))
        return std::nullopt;
    if (exif.latitude[0].numerator == 0 && exif.longitude[0].numerator == 0 && exif.altitude.numerator == 0)
        return std::nullopt;
    const Angle latitude = AngleOf(exif.latitude);
    const Angle longitude = AngleOf(exif.longitude);
    const auto altitude = static_cast<float>(Real(exif.altitude));
    return GpsPosition{exif.altitudeRef == kBelowSeaLevel && altitude > 0 ? -altitude : altitude,
                       latitude.degrees,
                       latitude.minutes,
                       latitude.seconds,
                       longitude.degrees,
                       longitude.minutes,
                       longitude.seconds,
                       SideOf(latitude, exif.latitudeRef, "NS"),
                       SideOf(longitude, exif.longitudeRef, "EW")};
}
