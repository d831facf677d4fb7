// Follows the browsed folder between the device and the storage card, so that there is a way back when the card goes.
#pragma once

#include "platform/Types.h"

enum PathRoot { ROOT_DEVICE = 5000, ROOT_CARD = 5001 };

class CPathMenu {
public:
    static CPathMenu* getInstance();
    static void releaseInstance();

    PathRoot GetRootId() const { return m_nRootId; }
    // Empty for the device's root.
    const std::u16string& GetPath() const { return m_szPath; }

    void Rebuild(std::u16string path);
    void PushFolder(std::u16string_view name);
    void PopFolder();

    // Goes to the card's folder, or back to the folder that was left for it, and remembers the present one.
    void SwitchRoot(bool toCard);
    // Goes up from the card's folder.
    void ResetToDevice();

private:
    void DetectRoot();
    bool ReadCardPath();
    void UpdateStorageCard();

    PathRoot m_nRootId = ROOT_DEVICE;
    std::u16string m_szCardPath;
    std::u16string m_szPath;
    std::u16string m_szOtherRootPath;
};
