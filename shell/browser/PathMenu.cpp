/*
 * Keeps two paths, the folder being browsed and the one to return to under the other root, and
 * works out which root the first belongs to. Rebuild replaces the present path and detects the
 * root again, while PushFolder and PopFolder change the path and leave the root alone. Switching
 * saves the old path, rebuilds, and last repairs the remembered path if its folder has gone.
 */
#include "shell/browser/PathMenu.h"

#include "media/common/CommonUtils.h"
#include "media/common/Paths.h"
#include "platform/Debug.h"
#include "platform/Files.h"
#include "platform/Registry.h"

namespace {

std::unique_ptr<CPathMenu> g_ptPathMenu;

bool IsStorageCardPresent()
{
    return RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Drivers\\Active\\ExpSlot", u"sckt") == 0U;
}

// A folder that merely cannot be read still exists.
bool PathExists(std::u16string_view path)
{
    FIND_DATA found;
    if (FindHandle(FindFirstFileW(path, found)))
        return true;
    return GetLastError() != ERROR_NO_MORE_FILES && GetLastError() != ERROR_PATH_NOT_FOUND;
}

} // namespace

CPathMenu* CPathMenu::getInstance()
{
    if (!g_ptPathMenu)
        g_ptPathMenu = std::make_unique<CPathMenu>();
    return g_ptPathMenu.get();
}

void CPathMenu::releaseInstance()
{
    g_ptPathMenu.reset();
}

void CPathMenu::Rebuild(std::u16string path)
{
    m_szPath = std::move(path);
    DetectRoot();
}

void CPathMenu::PushFolder(std::u16string_view name)
{
    m_szPath = JoinPath(m_szPath, name);
}

void CPathMenu::PopFolder()
{
    m_szPath.resize(FolderOf(m_szPath).size());
}

void CPathMenu::SwitchRoot(bool toCard)
{
    ReadCardPath();
    // Without toCard, a remembered folder that still exists wins. Failing that, the card is left
    // for the device's root, but on the device the card's path stays the target.
    std::u16string target = m_szCardPath;
    if (!toCard && PathExists(m_szOtherRootPath))
        target = m_szOtherRootPath;
    else if (!toCard && m_nRootId == ROOT_CARD)
        target.clear();

    // This has to come before Rebuild, which overwrites m_szPath.
    m_szOtherRootPath = m_szPath;
    Rebuild(std::move(target));
    UpdateStorageCard();
}

void CPathMenu::ResetToDevice()
{
    Rebuild({});
    // After going up from the card, the card's own folder is the one to return to.
    m_szOtherRootPath = m_szCardPath;
    UpdateStorageCard();
}

void CPathMenu::DetectRoot()
{
    // Both paths are joined with an empty name so that whole folder names are compared and \Card2
    // does not pass for \Card. Case does not matter.
    const bool onCard = ReadCardPath() && StartsWithNoCase(JoinPath(m_szPath, {}), JoinPath(m_szCardPath, {}));
    m_nRootId = onCard ? ROOT_CARD : ROOT_DEVICE;
}

// False while no card is in; the path then stays as it was last reported.
bool CPathMenu::ReadCardPath()
{
    if (!IsStorageCardPresent())
        return false;
    const auto path = GetStorageCardPath();
    if (!path) {
        OutputDebugStringW(u"GetStorageCardPath failed\r\n");
        return false;
    }
    m_szCardPath = *path;
    return true;
}

void CPathMenu::UpdateStorageCard()
{
    // A remembered path that is empty or gone is replaced by the top of the other root: the card's
    // folder when on the device, the empty device root when on the card. This reads m_nRootId, so
    // it runs after Rebuild.
    if (ReadCardPath() && (m_szOtherRootPath.empty() || !PathExists(m_szOtherRootPath)))
        m_szOtherRootPath = m_nRootId == ROOT_DEVICE ? m_szCardPath : std::u16string();
}
