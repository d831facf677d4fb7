// Runs a test's body on the inputs that libFuzzer makes.
#pragma once

#include "tests/support/DeviceTest.h"

#include <functional>

using Seeds = std::vector<std::string>;
using FuzzTarget = std::function<void(std::string_view input)>;

// The program's arguments are libFuzzer's. The last is the corpus folder, which gets the seeds, or one input to
// repeat. A failed expectation counts as a crash.
[[noreturn]] void Fuzz(const Seeds& seeds, FuzzTarget target);

// What a target says at the end of a clean run, such as how often each of its checks was made.
void AtTheEnd(std::function<void()> said);

// The input as elements of another type, in a block of their exact size, so that reading beyond it is caught.
template <typename Element>
std::vector<Element> Elements(std::string_view input)
{
    std::vector<Element> elements(input.size() / sizeof(Element));
    std::copy_n(input.data(), elements.size() * sizeof(Element), reinterpret_cast<char*>(elements.data()));
    return elements;
}
