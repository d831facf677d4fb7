// A fixture with a fresh device and a storage card, both temporary, and a logger.
#pragma once

#include "platform/Time.h"
#include "platform/Types.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

// The helpers take the phone's paths, spelt exactly, and act on the host directly, as another program would.
class DeviceTest : public testing::Test {
public:
    DeviceTest();
    ~DeviceTest() override;

    std::filesystem::path DeviceFolder() const { return m_folder / "device"; }
    std::filesystem::path CardFolder() const { return m_card; }

    // A host folder outside both.
    std::filesystem::path ScratchFolder() const { return m_folder / "scratch"; }

    std::filesystem::path HostPath(std::u16string_view path) const;

    // Both make the folders on the way.
    void Write(std::u16string_view path, std::string_view contents = "contents") const;
    void MakeFolder(std::u16string_view path) const;

    // Empty for a missing file.
    std::string Contents(std::u16string_view path) const;
    bool Exists(std::u16string_view path) const;

    // Everything that the host has in the folder, sorted, whether the phone lists it or not.
    std::vector<std::u16string> Names(std::u16string_view folder) const;

    // A file, or a folder with all that it holds.
    void Remove(std::u16string_view path) const;
    void Move(std::u16string_view from, std::u16string_view to) const;
    void MakeLink(std::u16string_view path, std::u16string_view target) const;
    void MakeReadOnly(std::u16string_view path) const;

    // In seconds since 1970, or as local time.
    void SetModified(std::u16string_view path, std::time_t time) const;
    void SetModified(std::u16string_view path, const SYSTEMTIME& time) const;
    std::time_t Modified(std::u16string_view path) const;

    void PullCard() const;
    void InsertCard() const;

    // Mounts a new, empty card that lies on another file system than the device. False when the host has none.
    bool UseCardOnOtherFileSystem();

    // From now on no file of the process grows beyond this size, as on a full disk.
    void FailWritesAfter(std::size_t bytes);
    void AllowWrites();

    // All that was written so far, in UTF-8. LUMETTA_TRACE in the environment also prints it.
    std::string DebugOutput() const;
    void ClearDebugOutput();

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_otherFolder;
    std::filesystem::path m_card;
    mutable std::mutex m_outputLock;
    std::string m_output;
};
