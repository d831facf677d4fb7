// The table of the component classes.
#include "platform/Com.h"
#include "platform/imaging/Factory.h"

namespace {

struct ComClass {
    CLSID clsid;
    ComPtr<IUnknown> (*create)(); // null when the component is not installed
};

constexpr ComClass kClasses[] = {
    {CLSID_ImagingFactory, platform::CreateImagingFactory},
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
