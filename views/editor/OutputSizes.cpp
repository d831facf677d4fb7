#include "views/editor/OutputSizes.h"

#include "media/common/Log.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

constexpr int kWhole = 100;
constexpr std::array kLongSides{1280, 640, 320, 176};
constexpr std::array kPercentages{75, 50, 25};
constexpr std::int64_t kBytesPerPixel = 3;

SizeRow MakeRow(ResizeMode mode, int percentage, SIZE size)
{
    return {mode == RESIZE_BY_PERCENT ? Format(u"%d%%", percentage) : Format(u"%dx%d", size.cx, size.cy), size};
}

} // namespace

std::optional<SIZE> CalculateResolution(ResizeMode mode, int value, SIZE source)
{
    if (RECT::Of(source).IsEmpty()) {
        g_ptLogger->Trace(u"CImageEditView::CalculateResolution Height=[%d], Width=[%d]", source.cy, source.cx);
        return std::nullopt;
    }
    const int whole = mode == RESIZE_BY_PERCENT ? kWhole : std::max(source.cx, source.cy);
    const auto scale = [&](std::int64_t side) { return std::max(static_cast<LONG>(side * value / whole), 1); };
    return SIZE{scale(source.cx), scale(source.cy)};
}

std::vector<SizeRow> ListOutputSizes(ResizeMode mode, SIZE source, std::optional<std::int64_t> room)
{
    using Values = std::span<const int>;
    std::vector<SizeRow> rows{MakeRow(mode, kWhole, source)};
    for (const int value : mode == RESIZE_BY_PERCENT ? Values(kPercentages) : Values(kLongSides)) {
        const std::optional<SIZE> size = CalculateResolution(mode, value, source);
        if (size && (!room || kBytesPerPixel * size->cx * size->cy < *room))
            rows.push_back(MakeRow(mode, value, *size));
    }
    return rows;
}
