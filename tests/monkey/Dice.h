// Chance that a seed repeats.
#pragma once

#include <random>

// All draws advance one engine, so a run repeats only while the draws keep their number and order.
class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}

    // The limit must not be zero, so Pick needs a range with something in it.
    int Below(std::size_t limit) { return static_cast<int>(m_engine() % limit); }
    bool OneIn(int chances) { return Below(chances) == 0; }

    template <typename Range>
    auto Pick(const Range& choices)
    {
        return *std::next(std::begin(choices), Below(std::size(choices)));
    }
    template <typename Choice>
    Choice Pick(std::initializer_list<Choice> choices)
    {
        return Pick<std::initializer_list<Choice>>(choices);
    }

private:
    std::mt19937 m_engine;
};
