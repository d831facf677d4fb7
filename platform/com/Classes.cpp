// The table of the component classes.
#include "platform/Com.h"
#include "platform/imaging/Factory.h"
#include "platform/phone/ContactStore.h"
#include "platform/video/Components.h"

namespace {

struct ComClass {
    CLSID clsid;
    ComPtr<IUnknown> (*create)(); // null when the component is not installed
};

constexpr ComClass kClasses[] = {
    {CLSID_ImagingFactory, platform::CreateImagingFactory}, {CLSID_Application, platform::CreateContactStore},
    {CLSID_AVISrc_Component, platform::CreateAviSource},    {CLSID_MP4SourceFilter, platform::CreateMp4Source},
    {CLSID_MP4H263Decoder, platform::CreateVideoDecoder},   {CLSID_MJPG_Decoder_DMO, platform::CreateVideoDecoder},
    {CLSID_H264Decoder, platform::CreateVideoDecoder},
};

} // namespace

void IUnknown::Release()
{
    if (--m_references == 0)
        delete this;
}

HRESULT CoInitializeEx(DWORD)
{
    return S_OK;
}

void CoUninitialize() {}

HRESULT CoCreateInstance(const CLSID& clsid, ComPtr<IUnknown>& object)
{
    object.Reset();
    for (const ComClass& known : kClasses)
        if (known.clsid == clsid)
            object = known.create();
    return object ? S_OK : REGDB_E_CLASSNOTREG;
}
