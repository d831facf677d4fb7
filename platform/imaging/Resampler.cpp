/*
 * Scales a picture in two passes, each pushed row across and then the kept rows down, so that only
 * a window of rows is held. Begin comes first, as it sizes the buffers and builds a Filter for
 * each axis. Push takes the row left in m_row, resizes it into the ring m_kept and writes the
 * target rows whose source rows have all come. Equal sizes skip the filters and pass rows straight
 * on. Begin does not reset the row counters, so one Resampler serves one picture.
 */
#include "platform/imaging/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {
namespace {

constexpr double kCubicRadius = 2;
constexpr int kAlphaChannel = 3;
constexpr int kChannels = 4;

// Catmull-Rom.
float Cubic(double distance)
{
    // Between 1 and 2 the curve dips below zero: 0.5 gives 0.5625, but 1.5 gives -0.0625.
    const double x = std::abs(distance);
    if (x < 1)
        return static_cast<float>((1.5 * x - 2.5) * x * x + 1);
    return x < kCubicRadius ? static_cast<float>(((2.5 - 0.5 * x) * x - 4) * x + 2) : 0;
}

// These two run over plain channels, so that they are vectorised.
void Widen(std::span<const Pixel> row, float* __restrict channels)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(row.data());
    for (std::size_t index = 0; index < row.size() * kChannels; ++index)
        channels[index] = bytes[index];
}

void Narrow(const float* __restrict channels, std::span<Pixel> row)
{
    auto* bytes = reinterpret_cast<BYTE*>(row.data());
    for (std::size_t index = 0; index < row.size() * kChannels; ++index) {
        // Rounds to the nearest: 127.5 becomes 256 >> 1 = 128. The negative weights can carry a
        // sum below 0 or above 255, hence the clamp.
        const int rounded = static_cast<int>(2 * channels[index] + 1) >> 1;
        bytes[index] = static_cast<BYTE>(std::clamp(rounded, 0, 255));
    }
}

} // namespace

Resampler::Filter::Filter(int source, int target) : m_first(target)
{
    const double step = static_cast<double>(source) / target;
    const double stretch = std::max(step, 1.0);
    // When shrinking, the kernel widens with the step so that no source pixels are jumped over:
    // 100 to 50 gives 8 taps, and target pixel 10, centred at 20.5, takes pixels 17 to 24. A
    // source shorter than the kernel gives all it has.
    m_taps = std::min(source, static_cast<int>(std::ceil(2 * kCubicRadius * stretch)));
    m_weights.resize(Area({m_taps, target}));
    for (int index = 0; index < target; ++index) {
        const double centre = (index + 0.5) * step - 0.5;
        const int first = static_cast<int>(std::floor(centre - kCubicRadius * stretch)) + 1;
        // At an edge the window moves inwards instead of being cut, so m_taps pixels can be read
        // from any First().
        m_first[index] = std::clamp(first, 0, source - m_taps);
        const std::span weights(&m_weights[Area({m_taps, index})], m_taps);
        for (int tap = 0; tap < m_taps; ++tap)
            weights[tap] = Cubic((m_first[index] + tap - centre) / stretch);
        // The weights rarely add up to exactly 1, least of all at an edge; dividing by their sum
        // keeps a flat area at its own value.
        const auto sum = static_cast<float>(std::accumulate(weights.begin(), weights.end(), 0.0));
        for (float& weight : weights)
            weight /= sum;
    }
}

HRESULT Resampler::Begin(SIZE source, bool hasAlpha)
{
    // Rows take little memory but their time, so a source that not even 16 bits could hold is refused as well.
    if (Area(source) * 2 > kMemoryLimit)
        return E_OUTOFMEMORY;
    const SIZE target = m_target.Size();
    m_row.resize(source.cx);
    m_hasAlpha = hasAlpha;
    m_resizes = source != target;
    if (!m_resizes)
        return S_OK;
    m_across = Filter(source.cx, target.cx);
    m_down = Filter(source.cy, target.cy);
    // The ring needs as many rows as one target row draws on, which grows with the shrinking: 8000
    // rows to 100 take 320.
    const std::int64_t kept = Area({target.cx, m_down.Taps()});
    if (kept * std::int64_t{sizeof(Color)} > kMemoryLimit)
        return E_OUTOFMEMORY;
    m_colors.resize(source.cx);
    m_kept.resize(kept);
    m_sum.resize(target.cx);
    m_result.resize(target.cx);
    return S_OK;
}

bool Resampler::Push()
{
    const int y = m_rowsPushed++;
    if (m_resizes) {
        ResizeRow(KeptRow(y));
        // One source row can finish several target rows when enlarging, or none when shrinking.
        // Writing them at once matters, as the next push may overwrite the oldest row in the ring.
        // The last window ends at the last source row, so nothing is left over.
        while (m_rowsWritten < m_target.Size().cy && m_down.First(m_rowsWritten) + m_down.Taps() <= m_rowsPushed)
            WriteRow(m_rowsWritten++);
    } else {
        m_target.WriteRow(y, m_row);
    }
    return !IsStopped();
}

std::span<Resampler::Color> Resampler::KeptRow(int y)
{
    return std::span(m_kept).subspan(y % m_down.Taps() * m_sum.size(), m_sum.size());
}

void Resampler::ResizeRow(std::span<Color> resized)
{
    Widen(m_row, reinterpret_cast<float*>(m_colors.data()));
    if (m_hasAlpha) {
        // Colours are weighted by their alpha before they are mixed, or hidden colours would bleed
        // into the edges. 200 at alpha 51 becomes 40, and WriteRow turns it back with 255 / 51 =
        // 5.
        for (Color& color : m_colors) {
            const float share = color[kAlphaChannel] / 255;
            color *= Color{share, share, share, 1};
        }
    }
    const int taps = m_across.Taps();
    for (int x = 0; x < std::ssize(resized); ++x) {
        const Color* colors = &m_colors[m_across.First(x)];
        const float* weights = m_across.Weights(x);
        Color sum{};
        for (int tap = 0; tap < taps; ++tap)
            sum += colors[tap] * weights[tap];
        resized[x] = sum;
    }
}

void Resampler::WriteRow(int y)
{
    std::ranges::fill(m_sum, Color{});
    for (int tap = 0; tap < m_down.Taps(); ++tap) {
        const float weight = m_down.Weights(y)[tap];
        std::ranges::transform(m_sum, KeptRow(m_down.First(y) + tap), m_sum.begin(),
                               [weight](Color sum, Color color) { return sum + color * weight; });
    }
    if (m_hasAlpha) {
        for (Color& color : m_sum) {
            // The lower bound of 1 avoids dividing by an alpha of zero, or by a negative one from
            // the kernel.
            const float inverse = 255 / std::max(color[kAlphaChannel], 1.0F);
            color *= Color{inverse, inverse, inverse, 1};
        }
    }
    Narrow(reinterpret_cast<const float*>(m_sum.data()), m_result);
    m_target.WriteRow(y, m_result);
}

HRESULT Resampler::PushAll(const Pixels& source)
{
    if (const HRESULT result = Begin(source.Size(), source.HasAlpha()); FAILED(result))
        return result;
    for (int y = 0; y < source.Size().cy; ++y) {
        source.ReadRow(y, m_row);
        if (!Push())
            return E_ABORT;
    }
    return S_OK;
}

HRESULT Resample(const Pixels& source, Pixels& target)
{
    return Resampler(target).PushAll(source);
}

} // namespace platform
