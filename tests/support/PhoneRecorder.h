// Stands in for the host's commands and the phone's hardware, and records what they are asked to do.
#pragma once

#include "platform/phone/Hardware.h"

#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <vector>

struct RecordedCommand {
    std::string name;                   // "Open", "Mail", "Bluetooth", "Player" or "Share"
    std::vector<std::string> arguments; // the file's host path
    bool operator==(const RecordedCommand&) const = default;
};

void PrintTo(const RecordedCommand& command, std::ostream* out);

struct RecordedVibration {
    int strength;
    std::vector<BYTE> effects;
    bool cutsEarlierShort; // the motor was stopped since the vibration before
};

// Make it once the device exists: it writes its commands into the registry.
class PhoneRecorder : private platform::Hardware {
public:
    PhoneRecorder();
    ~PhoneRecorder() override;

    static void TurnTouchFeedbackOn();

    // Waits until the commands started so far have ended.
    std::vector<RecordedCommand> Commands() const;

    std::vector<bool> tvOut; // every value sent
    std::vector<RecordedVibration> vibrations;
    int backlightHolds = 0; // requirements taken and not yet released
    int keptAwake = 0;      // how often the system was told to stay on

private:
    void SwitchTvOut(bool on) override { tvOut.push_back(on); }
    void SetVibrationProperty(VibeProperty property, int value) override;
    void StartVibration(std::span<const BYTE> effects) override;
    void StopVibration() override { m_stopped = true; }
    void HoldBacklight(bool held) override { backlightHolds += held ? 1 : -1; }
    void StayAwake() override { ++keptAwake; }

    QTemporaryDir m_folder;
    int m_strength = 0;
    bool m_stopped = false;
};
