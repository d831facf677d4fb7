// What a start asks the gallery to show: the command line, parsed.
#pragma once

#include "platform/Types.h"

#include <array>
#include <optional>

enum LaunchSource : std::int32_t { LAUNCH_FROM_NONE = 0, LAUNCH_FROM_CAMERA = 1, LAUNCH_FROM_CAMCORDER = 2 };
enum LaunchMode : std::int32_t { LAUNCH_MODE_PATH = 1, LAUNCH_MODE_FILE = 3 };

// Marks the WM_COPYDATA in which a second start hands its request to the running instance.
constexpr DWORD COPYDATA_LAUNCH_REQUEST = 1004;

// This record crosses from one process to another, so its layout is fixed.
struct LaunchRequest {
    LaunchSource nFrom = LAUNCH_FROM_NONE;
    std::int32_t bParsed = 0; // 0 when the line did not follow the grammar and the camera's folder was taken
    LaunchMode nMode = LAUNCH_MODE_PATH;
    std::int32_t nTypeMask = 0;
    std::array<WCHAR, MAX_PATH> szPath{};

    // Up to the terminator, or the whole field when a sender left none.
    std::u16string_view Path() const;
    // Fails when the path does not fit.
    bool SetPath(std::u16string_view path);
};
static_assert(sizeof(LaunchRequest) == 536);

// [:from CAMERA|CAMCORDER] :path|:file "PATH" :type IMAGE|DOCUMENT|MUSIC|VIDEO
// Any other line gives the request of GetDefaultCameraFolder.
LaunchRequest ParseLaunchParameters(std::u16string_view commandLine);

// All types in the camera's current folder, or in the pictures folder when that does not exist.
LaunchRequest GetDefaultCameraFolder();

// Under HKEY_CURRENT_USER: "Loading" and the slide show's settings.
constexpr std::u16string_view kSettingsKey = u"Software\\Halvorn\\Pelorin";

// "Loading" is set while the running instance is busy with a request, so that requests come one at a time.
bool IsLoading();
void SetLoading(bool loading);
