// The contacts: one vCard file each in \Windows\Contacts.
#pragma once

#include "platform/Com.h"

constexpr CLSID CLSID_Application{0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// What identifies a contact: the name of its file.
using CEOID = std::u16string;

constexpr DWORD PIMPR_PICTURE = 0x00FF0064;

class IItem : public virtual IUnknown {
public:
    // An empty stream for the property's new value. Only what is committed counts.
    virtual HRESULT OpenProperty(DWORD property, ComPtr<IStream>& stream) = 0;
    // All or nothing.
    virtual HRESULT Save() = 0;
};

class IPOutlookApp2 : public virtual IUnknown {
public:
    virtual HRESULT Logon() = 0;
    virtual HRESULT GetItemFromOidEx(const CEOID& oid, ComPtr<IItem>& item) = 0;
    virtual HRESULT Logoff() = 0;
};

struct CHOOSECONTACT {
    HWND hwndOwner = nullptr;
    CEOID oidContactID; // the result
};

// Lets the user pick a contact; E_ABORT when none is picked.
HRESULT ChooseContact(CHOOSECONTACT& choice);
