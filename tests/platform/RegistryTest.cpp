#include "platform/Registry.h"

#include "platform/files/Mounts.h"
#include "tests/support/DeviceTest.h"

#include <QSettings>
#include <gmock/gmock.h>

namespace {

using Registry = DeviceTest;
constexpr std::u16string_view kFile = u"\\Windows\\registry.ini";
constexpr std::u16string_view kCamera = u"Software\\Halvorn\\Camera";

TEST_F(Registry, KeepsAnyTextThroughItsFile)
{
    const std::u16string texts[] = {u"",           u"\\A\\b, c;\"d\" =.jpg ", u"dword:1",
                                    u"@Invalid()", u"é\U0001F600\n",          u"\xDCFF"};
    for (const std::u16string& text : texts) {
        ASSERT_TRUE(RegistrySetString(HKEY_CURRENT_USER, u"A\\B", u"Text", text));
        // A copy of the file is parsed anew.
        const std::filesystem::path other = ScratchFolder() / std::to_string(&text - texts);
        std::filesystem::copy(DeviceFolder(), other, std::filesystem::copy_options::recursive);
        platform::MountDevice(other);
        EXPECT_EQ(RegistryGetString(HKEY_CURRENT_USER, u"a\\b", u"TEXT"), text);
        platform::MountDevice(DeviceFolder());
    }
}

TEST_F(Registry, AnotherProcessSeesEveryChangeHoweverQuick)
{
    // Under another path the file is read as by another process. Memory is where writes follow closest.
    ASSERT_TRUE(platform::MountDevice(UseCardOnOtherFileSystem() ? CardFolder() : DeviceFolder()));
    std::filesystem::create_symlink(platform::DeviceFolder(), ScratchFolder() / "alias");
    const QString alias = (ScratchFolder() / "alias/Windows/registry.ini").c_str();
    for (int flag = 0; flag < 50; ++flag) {
        ASSERT_TRUE(RegistrySetDWORD(HKEY_CURRENT_USER, u"Mine", u"Flag", flag % 2));
        ASSERT_EQ(QSettings(alias, QSettings::IniFormat).value("HKEY_CURRENT_USER/Mine/Flag").toString(),
                  flag % 2 ? "dword:1" : "dword:0");
    }
}

TEST_F(Registry, AKeyOutlivesItsLastValue)
{
    UniqueKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_FILE_NOT_FOUND);
    RegistrySetDWORD(HKEY_CURRENT_USER, u"Mine", u"Flag", 1);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key.get(), u"flag"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistryGetDWORD(key.get(), u"", u"Flag"));
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", key), ERROR_SUCCESS);
}

TEST_F(Registry, ADamagedFileGivesTheDefaults)
{
    for (const std::string_view damage : {"", "[HKEY_CURRENT_USER\n\xFF\x01 junk", "[HKEY_CURRENT_USER]\nno value\n"}) {
        RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 7);
        Write(kFile, damage);
        ASSERT_TRUE(platform::MountDevice(DeviceFolder()));
        EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber"), 1U);
    }
}

TEST_F(Registry, AFailedWriteIsReportedAndChangesNothing)
{
    FailWritesAfter(100);
    const bool written = RegistrySetDWORD(HKEY_CURRENT_USER, kCamera, u"DCFNumber", 7);
    AllowWrites();
    EXPECT_FALSE(written);
    EXPECT_THAT(Contents(kFile), testing::HasSubstr("DCFNumber=dword:1"));
}

TEST_F(Registry, TheSlotFollowsTheCard)
{
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\ExpSlot", u"sckt"), 0U);
    PullCard();
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\ExpSlot", u"sckt"), 1U);
}

} // namespace
