/*
 * Sends a one or a zero to the TV-out driver through a handle opened for each change, and only
 * logs a failure.
 */
#include "media/common/TvOut.h"

#include "platform/Debug.h"
#include "platform/Devices.h"
#include "platform/Files.h"

namespace {

void SetTvOutImageScreen(DWORD value)
{
    const UniqueHandle driver(CreateFileW(u"QTV1:"));
    if (!driver)
        NKDbgPrintfW(u"TV_OUT App IOCTL_QTV7100_WMP_IMAGESCREEN Fail \r\n");
    else if (!DeviceIoControl(driver.get(), IOCTL_QTV7100_WMP_IMAGESCREEN, &value, sizeof value))
        NKDbgPrintfW(u"TV_OUT App IOCTL_QTV7100_WMP_IMAGESCREEN DeviceIoControl Fail \r\n");
}

} // namespace

void TvOutSwitch::Set(bool on)
{
    if (on != m_bOn)
        SetTvOutImageScreen(on ? 1 : 0);
    // Stored even after a failed driver call, so repeating the request sends nothing.
    m_bOn = on;
}
