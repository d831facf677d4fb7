// Another program at work on the same files: it adds, rewrites, renames and removes them, and pulls the card.
#pragma once

#include "tests/monkey/Dice.h"
#include "tests/monkey/Ledger.h"
#include "tests/support/DeviceTest.h"

#include <functional>

class Intruder {
public:
    static constexpr std::u16string_view kFolders[] = {u"\\Play", u"\\Play\\Sub", u"\\My Documents\\My Pictures",
                                                       u"\\Storage Card", u"\\Storage Card\\DCIM"};

    struct Deed {
        std::function<void()> carryOut;
        std::set<std::string> touched; // host paths
    };

    Intruder(DeviceTest& device, Dice& dice);

    Deed AddFile();
    // Keeps the number of files within bounds.
    Deed Plan(const Ledger& ledger);

private:
    struct Sample {
        std::string extension;
        std::string bytes;
    };

    std::string FreshName(const std::string& extension);
    Deed Write(const std::filesystem::path& path, const Sample& sample);
    Deed MoveCard();

    DeviceTest& m_device;
    Dice& m_dice;
    std::vector<Sample> m_samples;
    int m_serial = 0;
    bool m_cardIsOut = false;
};
