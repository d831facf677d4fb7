#include "shell/properties/PropertyRows.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "media/library/MediaItem.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr double kKilo = 1024;

// Of the folder's own entries only.
struct FolderContents {
    int folders = 0;
    int files = 0;
    double kilobytes = 0;
};

FolderContents CountFolderContents(const CMediaItem& folder)
{
    FolderContents contents;
    FIND_DATA found;
    const FindHandle search(FindFirstFileW(JoinPath(folder.GetFullPath(), u"*"), found));
    for (bool more = search != nullptr; more; more = FindNextFileW(search.get(), found)) {
        ++(found.IsFolder() ? contents.folders : contents.files);
        if (!found.IsFolder())
            contents.kilobytes += static_cast<double>(found.Size()) / kKilo;
    }
    return contents;
}

std::u16string FormatCount(int count, UINT singular, UINT plural)
{
    return Format(u"%d %s", count, LoadText(count > 1 ? plural : singular));
}

std::u16string FormatDate(const SYSTEMTIME& time)
{
    return Format(u"%d/%02d/%02d %02d:%02d", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute);
}

// Seconds are shown to the hundredth; those that round to a whole minute carry into it, and on into the degrees. The
// largest coordinate that shows stays so, with no part taken from a value that the degrees could not hold.
std::u16string FormatAngle(int degrees, int minutes, float seconds, char16_t side)
{
    constexpr int kSixtieths = 60; // minutes in a degree, seconds in a minute
    constexpr long kHundredths = 100;
    constexpr long kMinute = kSixtieths * kHundredths;
    long hundredths = std::lround(static_cast<double>(seconds) * kHundredths);
    if (degrees == std::numeric_limits<int>::max() && minutes >= kSixtieths - 1)
        hundredths = std::min(hundredths, kMinute - 1);
    if (hundredths >= kMinute) {
        hundredths -= kMinute;
        if (++minutes >= kSixtieths) {
            minutes = 0;
            ++degrees;
        }
    }
    const char16_t letter[] = {side, 0};
    return Format(u"%d˚%d´%0.2f˝%s", degrees, minutes, static_cast<double>(hundredths) / kHundredths, letter);
}

std::u16string FormatPosition(const GpsPosition& gps)
{
    // Shown to the tenth, an altitude that rounds to nothing is at sea level, not below it.
    constexpr double kTenths = 10;
    const double altitude = std::round(gps.m_fAltitude * kTenths) == 0 ? 0.0 : gps.m_fAltitude;
    return Format(u"%s, %s, %0.1fm", FormatAngle(gps.m_nLatDeg, gps.m_nLatMin, gps.m_fLatSec, gps.m_cLatRef),
                  FormatAngle(gps.m_nLonDeg, gps.m_nLonMin, gps.m_fLonSec, gps.m_cLonRef), altitude);
}

std::u16string MakeDisplayName(const CMediaItem& item)
{
    const std::u16string_view name = item.GetFileName();
    return std::u16string(item.GetMediaType() == MEDIA_TYPE_FOLDER ? name : WithoutExtension(name));
}

std::vector<PropertyRow> CommonRows(const CMediaItem& item, std::u16string_view type, std::u16string size)
{
    return {{Format(u"%s : ", LoadText(IDS_NAME)), MakeDisplayName(item)},
            {Format(u"%s ", LoadText(IDS_TYPE)), std::u16string(type)},
            {Format(u"%s : ", LoadText(IDS_DATE)), FormatDate(item.GetModifiedTime())},
            {Format(u"%s : ", LoadText(IDS_SIZE)), std::move(size)}};
}

std::vector<PropertyRow> DescribeFolder(const CMediaItem& folder)
{
    const FolderContents contents = CountFolderContents(folder);
    auto rows = CommonRows(folder, LoadText(IDS_TYPE_FOLDER), FormatSize(contents.kilobytes));
    rows.push_back({LoadText(IDS_CONTENTS), Format(u"%s, %s", FormatCount(contents.folders, IDS_FOLDER, IDS_FOLDERS),
                                                   FormatCount(contents.files, IDS_FILE, IDS_FILES))});
    return rows;
}

} // namespace

std::vector<PropertyRow> DescribeItem(CMediaItem& item, bool videoDecoded)
{
    if (item.GetMediaType() == MEDIA_TYPE_FOLDER)
        return DescribeFolder(item);

    const bool isPlayableVideo = item.GetMediaType() == MEDIA_TYPE_VIDEO && videoDecoded;
    std::u16string size = FormatSize(item.GetFileSizeKB());
    if (item.GetMediaType() == MEDIA_TYPE_IMAGE || isPlayableVideo) {
        const SIZE resolution = static_cast<CVisualItem&>(item).GetResolution();
        size += Format(u", %dx%d", resolution.cx, resolution.cy);
    }
    auto rows = CommonRows(item, ExtensionOf(item.GetFileName()), size);

    item.ReadGpsInfo();
    if (item.HasGpsInfo())
        rows.push_back({LoadText(IDS_POSITION), FormatPosition(*item.GetGpsPosition()), true});
    else if (isPlayableVideo)
        rows.push_back({LoadText(IDS_LENGTH), FormatDuration(item.GetDuration())});
    return rows;
}

std::u16string FormatSize(double kilobytes)
{
    const bool large = kilobytes >= kKilo;
    return Format(u"%.2f%s", large ? kilobytes / kKilo : kilobytes, LoadText(large ? IDS_MB : IDS_KB));
}

std::u16string FormatDuration(int milliseconds)
{
    const std::chrono::hh_mm_ss time{std::chrono::milliseconds(milliseconds)};
    return Format(u"%2.2d:%2.2d:%2.2d", time.hours().count(), time.minutes().count(), time.seconds().count());
}
