/*
 * Checks how typed reads of the registry treat a value of the wrong size, a text over the caller's
 * limit and a missing name.
 */
#include "media/common/RegistryKey.h"

#include "tests/support/DeviceTest.h"

namespace {

using OwnSettings = DeviceTest;

TEST_F(OwnSettings, ANumberIsAnyValueOfExactlyFourBytes)
{
    CRegistryKey key;
    EXPECT_FALSE(key.WriteDWORD(u"Number", 1));
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, u"Mine"));
    EXPECT_TRUE(key.WriteDWORD(u"Number", -5));
    EXPECT_EQ(key.ReadDWORD(u"Number"), -5);

    UniqueKey raw;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Mine", raw);
    // Little-endian, the first four bytes read as 7. The type stays REG_BINARY, so size alone
    // decides.
    const BYTE bytes[20] = {7};
    for (const DWORD size : {2, 4, 8, 20}) {
        RegSetValueExW(raw.get(), u"Number", REG_BINARY, bytes, size);
        EXPECT_EQ(key.ReadDWORD(u"Number"), size == 4 ? std::optional(7) : std::nullopt);
    }
}

TEST_F(OwnSettings, ATextThatIsTooLongIsReadAsEmpty)
{
    RegistrySetString(HKEY_CURRENT_USER, u"Mine", u"Text", u"123456789");
    CRegistryKey key;
    key.Create(HKEY_CURRENT_USER, u"Mine");
    EXPECT_EQ(key.ReadString(u"Text", 20), u"123456789");
    // Nine UTF-16 characters and their terminator take 20 bytes, so a limit of 18 is too small.
    EXPECT_EQ(key.ReadString(u"Text", 18), u"");
    EXPECT_FALSE(key.ReadString(u"Missing"));
}

} // namespace
