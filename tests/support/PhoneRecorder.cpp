/*
 * Registers a shell script for each host command and collects the vibrations that come in through
 * the hardware interface. Each started command runs the script, which leaves its arguments in a
 * file in the temporary folder; Commands() waits for the runs to end and reads those files back in
 * starting order. The recorder stays plugged in as the hardware until its destructor begins.
 */
#include "tests/support/PhoneRecorder.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/phone/Commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

// Each run writes a file named for its process, whose number tells the order in which they were started.
constexpr const char* kRecordingProgram = "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.$$\"\n";

} // namespace

void PrintTo(const RecordedCommand& command, std::ostream* out)
{
    *out << command.name << ' ' << testing::PrintToString(command.arguments);
}

PhoneRecorder::PhoneRecorder()
{
    const std::string program = m_folder.filePath("record").toStdString();
    std::ofstream(program) << kRecordingProgram;
    for (const platform::Command& command : platform::kCommands) {
        RegistrySetString(HKEY_LOCAL_MACHINE, platform::kCommandsKey, command.name,
                          Format(u"sh \"%s\" %s", program, command.name));
    }
    platform::PlugHardware(this);
}

PhoneRecorder::~PhoneRecorder()
{
    platform::PlugHardware(nullptr);
    // Waits for scripts that still run, since the folder they write to is removed right after this
    // body.
    Commands();
}

void PhoneRecorder::TurnTouchFeedbackOn()
{
    RegistrySetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\VibeTonz", u"TouchVibeOn", 1);
}

std::vector<RecordedCommand> PhoneRecorder::Commands() const
{
    while (platform::RunningCommandCount() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::map<unsigned, RecordedCommand> byProcess; // counted on from this process, since the numbers wrap around
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path().toStdString())) {
        // The script itself, "record", has no extension.
        if (!entry.path().has_extension())
            continue;
        // With 500 as this process, 510 gets key 10, and a wrapped 20 gets 2^32 - 480, which sorts
        // after it.
        RecordedCommand& command = byProcess[std::stoi(entry.path().extension().string().substr(1)) - getpid()];
        std::ifstream file(entry.path());
        std::getline(file, command.name, '\0');
        for (std::string argument; std::getline(file, argument, '\0');)
            command.arguments.push_back(argument);
    }
    std::vector<RecordedCommand> commands;
    for (const auto& [process, command] : byProcess)
        commands.push_back(command);
    return commands;
}

void PhoneRecorder::SetVibrationProperty(VibeProperty property, int value)
{
    if (property == VIBE_DEVPROPTYPE_STRENGTH)
        m_strength = value;
}

void PhoneRecorder::StartVibration(std::span<const BYTE> effects)
{
    // The exchange clears the mark, so one stop counts for one vibration.
    vibrations.push_back({m_strength, {effects.begin(), effects.end()}, std::exchange(m_stopped, false)});
}
