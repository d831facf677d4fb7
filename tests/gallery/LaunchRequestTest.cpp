/*
 * Checks how a start's command line becomes a LaunchRequest, and how the camera's current folder
 * is worked out from the registry. Both give a usable folder even when their input is no good, by
 * falling back to the pictures folder.
 */
#include "shell/LaunchRequest.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "tests/support/DeviceTest.h"

namespace {

using LaunchLine = DeviceTest;

constexpr std::u16string_view kPictures = u"\\My Documents\\My Pictures";

TEST_F(LaunchLine, NamesASourceAFolderOrFileAndAType)
{
    const struct {
        std::u16string_view line;
        LaunchSource from;
        LaunchMode mode;
        // Each type brings its own bit together with the lowest one, as in 0x11 for images and
        // 0x1001 for music. Joined, the four masks make the 0x11111 that a faulty line gets.
        int mask;
        std::u16string_view path;
    } cases[] = {
        {uR"(:from CAMERA :path "\A b" :type IMAGE)", LAUNCH_FROM_CAMERA, LAUNCH_MODE_PATH, 0x11, u"\\A b"},
        {uR"(:from  camcorderX :path "" :type Video)", LAUNCH_FROM_CAMCORDER, LAUNCH_MODE_PATH, 0x10001, u""},
        {uR"(:file "\:from :path :type" :type IMAGE)", LAUNCH_FROM_NONE, LAUNCH_MODE_FILE, 0x11,
         u"\\:from :path :type"},
        {uR"(:file "\a.mp3" :type   music)", LAUNCH_FROM_NONE, LAUNCH_MODE_FILE, 0x1001, u"\\a.mp3"},
        {uR"(:file "\a" :path "\b" :typeDOCUMENT)", LAUNCH_FROM_NONE, LAUNCH_MODE_PATH, 0x101, u"\\b"},
    };
    // The cases also fix how loosely a line is read: the case of a value does not matter, a source
    // may have extra letters after it, keywords inside quotes belong to the path, and :path wins
    // over :file.
    for (const auto& each : cases) {
        const LaunchRequest request = ParseLaunchParameters(each.line);
        EXPECT_EQ(std::tuple(request.bParsed, request.nFrom, request.nMode, request.nTypeMask, request.Path()),
                  std::tuple(1, each.from, each.mode, each.mask, each.path))
            << ToUtf8(each.line);
    }
}

TEST_F(LaunchLine, FallsBackToThePicturesWithAllTypesOnAnyFault)
{
    // These mark the strict side. Keywords must be in lower case, the source must come before the
    // path, a type is required and nothing may follow it, not even a space. CAM is too short for a
    // source, although camcorderX passes.
    for (const std::u16string_view line : {
             u"",
             uR"(:file "\a.mp4" :type VIDEO)",
             uR"(:PATH "\a" :type IMAGE)",
             uR"(:from CAM :path "\a" :type IMAGE)",
             uR"(:from CAMERA :path "\a" :type IMAGE )",
             uR"(:path "\a" :from CAMERA :type IMAGE)",
             uR"(:path "\a :type IMAGE)",
             uR"(:path \a :type IMAGE)",
             uR"(:path "\a")",
             u":from",
         }) {
        const LaunchRequest request = ParseLaunchParameters(line);
        EXPECT_EQ(std::tuple(request.bParsed, request.nFrom, request.nMode, request.nTypeMask, request.Path()),
                  std::tuple(0, LAUNCH_FROM_NONE, LAUNCH_MODE_PATH, 0x11111, kPictures))
            << ToUtf8(line);
    }
}

TEST_F(LaunchLine, NeverCutsAPath)
{
    const auto parse = [](const std::u16string& path) {
        return ParseLaunchParameters(u":path \"" + path + u"\" :type IMAGE");
    };
    // 259 characters is the longest path taken. One more gives the default folder, since a
    // shortened path could name a different one.
    const std::u16string longest(259, u'a');
    EXPECT_EQ(parse(longest).Path(), longest);
    EXPECT_EQ(parse(longest + u'a').Path(), kPictures);
}

TEST_F(LaunchLine, FindsTheCamerasCurrentFolder)
{
    constexpr auto kCamera = u"Software\\Halvorn\\Camera";
    constexpr auto kStorage = u"System\\State\\Halvorn\\SDCARD";
    RegistrySetString(HKEY_LOCAL_MACHINE, kStorage, u"InStorageFolder", u"Inner");
    RegistrySetString(HKEY_LOCAL_MACHINE, kStorage, u"ExStorageFolder", u"Storage Card");

    // The storage type picks the root and the picture number picks the folder, a hundred pictures
    // to each: 100 is still in 100HVCAM, 101 starts 101HVCAM and 205 is in 102HVCAM. A number of
    // -1 gives the first folder.
    const std::tuple<DWORD, DWORD, std::u16string_view> cases[] = {
        {0, 100, u"\\My Documents\\DCIM\\100HVCAM"},
        {1, 101, u"\\Inner\\DCIM\\101HVCAM"},
        {7, -1, u"\\Inner\\DCIM\\100HVCAM"},
        {2, 205, u"\\Storage Card\\DCIM\\102HVCAM"},
    };
    for (const auto& [storage, lastPicture, folder] : cases) {
        RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"StorageType", storage);
        RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", lastPicture);
        // Until the folder exists the answer is the pictures folder. No two cases may therefore
        // share a folder, or this check would find the one made earlier.
        EXPECT_EQ(GetDefaultCameraFolder().Path(), kPictures);
        MakeFolder(folder);
        EXPECT_EQ(GetDefaultCameraFolder().Path(), folder);
    }
}

} // namespace
