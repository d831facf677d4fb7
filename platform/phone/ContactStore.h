// The folder of the contacts, and the component that changes them.
#pragma once

#include "platform/Contacts.h"

namespace platform {

struct Contact {
    std::u16string name;
    CEOID oid;
};

// Sorted by name.
std::vector<Contact> ListContacts();

ComPtr<IUnknown> CreateContactStore();

} // namespace platform
