// Resizes a picture as its rows arrive, so that it never has to be in memory at its own size.
#pragma once

#include "platform/imaging/Pixels.h"

#include <stop_token>

namespace platform {

class Resampler {
public:
    // Fills `target`, which has the wanted size and format.
    explicit Resampler(Pixels& target, std::stop_token stop = {}) : m_target(target), m_stop(std::move(stop)) {}

    SIZE WantedSize() const { return m_target.Size(); }
    bool IsStopped() const { return m_stop.stop_requested(); }

    // Announces the rows to come; E_OUTOFMEMORY when they are beyond the limit.
    HRESULT Begin(SIZE source, bool hasAlpha);

    // Write the next row, from the top, into Row(), then push it. False when the work was stopped.
    std::span<Pixel> Row() { return m_row; }
    bool Push();

    // All of the above, for a picture in memory.
    HRESULT PushAll(const Pixels& source);

private:
    using Color = float __attribute__((vector_size(16))); // the channels of a Pixel, premultiplied

    // Which source pixels make each target pixel along one axis.
    class Filter {
    public:
        Filter() = default;
        Filter(int source, int target);
        int Taps() const { return m_taps; }
        int First(int index) const { return m_first[index]; }
        const float* Weights(int index) const { return &m_weights[std::size_t{1} * index * m_taps]; }

    private:
        int m_taps = 0;
        std::vector<int> m_first;
        std::vector<float> m_weights;
    };

    std::span<Color> KeptRow(int y);
    void ResizeRow(std::span<Color> resized);
    void WriteRow(int y);

    Pixels& m_target;
    std::stop_token m_stop;
    bool m_resizes = false;
    bool m_hasAlpha = false;
    int m_rowsPushed = 0;
    int m_rowsWritten = 0;
    Filter m_across;
    Filter m_down;
    std::vector<Pixel> m_row;
    std::vector<Color> m_colors; // m_row, widened
    std::vector<Color> m_kept;   // a ring of the last rows, at the target's width
    std::vector<Color> m_sum;
    std::vector<Pixel> m_result;
};

// Fills `target` with the source at the target's size and format.
HRESULT Resample(const Pixels& source, Pixels& target);

} // namespace platform
