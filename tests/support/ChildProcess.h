// Another program, started beside the tests. Not through QProcess: its child shares the memory of the parent, and
// there leaves ThreadSanitizer with a wrong account of the parent's threads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
public:
    static constexpr std::chrono::milliseconds kForever = std::chrono::milliseconds::max();

    struct Settings {
        // "NAME=value", set over this process's own environment, or in place of it.
        std::vector<std::string> environment;
        bool keepsOwnEnvironment = true;
        // The working folder, when not this process's own.
        std::filesystem::path folder;
        // Whether what the child writes to standard error goes to its output.
        bool mergesErrors = false;
        // An open file that is the child's standard error instead, when not -1.
        int errors = -1;
        // Whether the child starts with standard input, output and error closed, and so writes nothing that is kept.
        bool closesStandardStreams = false;
    };

    // The first word is the program, looked for on the path when it has no slash.
    explicit ChildProcess(const std::vector<std::string>& command, const Settings& settings);
    explicit ChildProcess(const std::vector<std::string>& command) : ChildProcess(command, {}) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the child if it still runs.
    ~ChildProcess();

    // 0 when it could not be started.
    pid_t Id() const { return m_id; }
    bool HasEnded();
    // False when the patience ran out first.
    bool WaitForEnd(std::chrono::milliseconds patience = std::chrono::minutes(1));
    void Signal(int signal) const;

    // Once it has ended: its exit status, or -1 after a signal.
    int ExitStatus() const;
    // Once it has ended: the signal that ended it, or 0.
    int EndingSignal() const;

    // All that it has written so far.
    std::string Output() const;
    std::string Errors() const;
    // The first line of its output once it is whole, unless the patience runs out first.
    std::optional<std::string> FirstLine(std::chrono::milliseconds patience = std::chrono::minutes(1)) const;

private:
    pid_t m_id = 0;
    std::optional<int> m_status;
    int m_output = -1;
    int m_errors = -1;
};

// Runs a program to its end. A success is an exit status of 0; a failure shows what the program wrote.
testing::AssertionResult RunsToSuccess(const std::vector<std::string>& command, ChildProcess::Settings settings = {});
