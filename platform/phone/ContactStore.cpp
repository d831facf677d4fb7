/*
 * Lists the vCard files of the contacts folder and lets a caller replace the photo in one. A
 * contact's id is its file name, which PathOf turns back into a path. To change a photo, a caller
 * logs on, gets the item by its id, opens its picture property, writes and commits that stream,
 * and then saves the item. The card itself is not written before Save.
 */
#include "platform/phone/ContactStore.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/com/MemoryStream.h"
#include "platform/files/StagedFile.h"
#include "platform/phone/VCard.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::u16string_view kExtension = u".vcf";

std::u16string PathOf(std::u16string_view fileName)
{
    return std::u16string(u"\\Windows\\Contacts\\").append(fileName);
}

class PictureStream : public MemoryStream {
public:
    // Takes a snapshot, so Save sees just what was committed; bytes written later do not count
    // until the next Commit.
    HRESULT Commit(DWORD) override
    {
        committed.assign(Bytes().begin(), Bytes().end());
        return S_OK;
    }

    std::string committed;
};

class ContactItem : public IItem {
public:
    explicit ContactItem(std::u16string path) : m_path(std::move(path)) {}

    HRESULT OpenProperty(DWORD property, ComPtr<IStream>& stream) override
    {
        if (property != PIMPR_PICTURE)
            return E_INVALIDARG;
        // The item keeps its own reference, so that Save can read the picture after the caller has
        // let go of the stream. Opening the property again starts an empty one and drops the
        // earlier picture.
        m_picture = MakeComObject<PictureStream>();
        stream = m_picture;
        return S_OK;
    }

    HRESULT Save() override
    {
        // Without a committed picture there is nothing to change, which counts as success.
        if (!m_picture || m_picture->committed.empty())
            return S_OK;
        // The card is read only now, so that the photo goes into its present contents.
        const auto card = ReadWholeFile(m_path);
        if (!card)
            return HResultFromError(GetLastError());
        const auto changed = CardWithPhoto(*card, m_picture->committed);
        if (!changed)
            return E_FAIL;
        StagedFile file(m_path, IfExists::Replace);
        return file.Write(*changed) && file.Commit() ? S_OK : HResultFromError(GetLastError());
    }

private:
    std::u16string m_path;
    ComPtr<PictureStream> m_picture;
};

class ContactStore : public IPOutlookApp2 {
public:
    // Logons are not counted: a second one fails but leaves the store logged on, and one Logoff
    // ends it.
    HRESULT Logon() override { return std::exchange(m_loggedOn, true) ? E_FAIL : S_OK; }
    HRESULT Logoff() override { return std::exchange(m_loggedOn, false) ? S_OK : E_FAIL; }

    HRESULT GetItemFromOidEx(const CEOID& oid, ComPtr<IItem>& item) override
    {
        if (!m_loggedOn)
            return E_FAIL;
        // Opened only to see that the card can be read. The item keeps just its path, so it still
        // works after Logoff.
        if (!OpenForReading(PathOf(oid)))
            return HResultFromError(GetLastError());
        item = MakeComObject<ContactItem>(GetLongPathNameW(PathOf(oid)));
        return S_OK;
    }

private:
    bool m_loggedOn = false;
};

// A card without a name goes by its file's.
std::optional<Contact> ReadContact(const std::u16string& fileName)
{
    // Files with another extension are not read at all. The check ignores case and also ensures
    // that the extension can be cut off below: Anna.VCF without a name becomes Anna.
    const auto card = EndsWithNoCase(fileName, kExtension) ? ReadWholeFile(PathOf(fileName)) : std::nullopt;
    const auto name = card ? NameInCard(*card) : std::nullopt;
    if (!name)
        return std::nullopt;
    return Contact{name->empty() ? fileName.substr(0, fileName.size() - kExtension.size()) : FromUtf8(*name), fileName};
}

} // namespace

std::vector<Contact> ListContacts()
{
    std::vector<Contact> contacts;
    FIND_DATA found;
    const FindHandle search(FindFirstFileW(PathOf(u"*"), found));
    for (bool more = search != nullptr; more; more = FindNextFileW(search.get(), found)) {
        if (auto contact = ReadContact(found.cFileName))
            contacts.push_back(std::move(*contact));
    }
    // Names are compared in lower case; the id settles the order of equal ones, so it does not
    // depend on the folder's.
    std::ranges::sort(contacts, {},
                      [](const Contact& contact) { return std::pair(ToLower(contact.name), contact.oid); });
    return contacts;
}

ComPtr<IUnknown> CreateContactStore()
{
    return MakeComObject<ContactStore>();
}

} // namespace platform
