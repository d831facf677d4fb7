#include "shell/files/FileOperation.h"

#include "media/common/CommonUtils.h"
#include "media/common/Drawing.h"
#include "media/common/Paths.h"
#include "media/common/WindowObject.h"
#include "media/library/MediaContainer.h"
#include "platform/Controls.h"
#include "platform/Debug.h"
#include "platform/FileOperation.h"
#include "platform/Shell.h"
#include "resources/ResourceIds.h"
#include "shell/files/NameEntry.h"

#include <functional>

namespace {

constexpr SIZE kDialogSize{220, 120};
constexpr int kTopWhenUpright = 74;
constexpr int kTopOtherwise = 28;
constexpr RECT kPrompt{10, 5, 200, 25};

struct NameDialog {
    UINT titleId;
    UINT promptId;
    std::u16string name;
    std::function<bool(HWND dialog, const std::u16string& name)> accept;
};

RECT PlaceDialog(SIZE screen)
{
    const SIZE size{ScaleX(kDialogSize.cx), ScaleY(kDialogSize.cy)};
    return RECT::At({(screen.cx - size.cx) / 2, ScaleY(screen.cy > screen.cx ? kTopWhenUpright : kTopOtherwise)}, size);
}

void OnInitDialog(HWND hwnd, const NameDialog& dialog)
{
    MoveWindow(hwnd, PlaceDialog(GetScreenSize()), false);
    SetUpNameField(GetDlgItem(hwnd, IDC_NAME));
    OfferName(GetDlgItem(hwnd, IDC_NAME), dialog.name);
    SetWindowTextW(hwnd, LoadText(dialog.titleId));
    SHInitDialog(hwnd, SHIDIF_EMPTYMENU);
}

void OnPaint(HWND hwnd, const NameDialog& dialog)
{
    const BufferedPaint paint(hwnd);
    FillSolidRect(paint.Dc(), paint.Client(), kWhite);
    SetTextColor(paint.Dc(), kBlack);
    DrawLine(paint.Dc(), LoadText(dialog.promptId),
             {ScaleX(kPrompt.left), ScaleY(kPrompt.top), ScaleX(kPrompt.right), ScaleY(kPrompt.bottom)});
}

void OnCommand(HWND hwnd, NameDialog& dialog, int command)
{
    HWND edit = GetDlgItem(hwnd, IDC_NAME);
    if (command == IDCANCEL) {
        EndDialog(hwnd, command);
    } else if (command == IDOK && ValidateName(dialog.name, edit, IDS_ERROR_RENAMING_FILE)) {
        if (dialog.accept(hwnd, dialog.name))
            EndDialog(hwnd, command);
        else
            SetFocus(edit);
    }
}

bool NamePromptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto& dialog = WindowObject<NameDialog>(hwnd, message, lParam);
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(hwnd, dialog); return false;
    case WM_PAINT: OnPaint(hwnd, dialog); return true;
    case WM_COMMAND: OnCommand(hwnd, dialog, LOWORD(wParam)); return true;
    default: return false;
    }
}

void AskForName(HWND owner, NameDialog dialog)
{
    DialogBoxIndirectParamW(FindDialogResource(g_hInstance, IDD_NAME), owner, NamePromptProc, &dialog);
}

} // namespace

void CFileOperation::NewFolder(HWND owner)
{
    m_hOwnerWnd = owner;
    AskForName(owner,
               {IDS_NEW_FOLDER, IDS_INPUT_FOLDER_NAME, {}, std::bind_front(&CFileOperation::OnNewFolderCommand, this)});
}

void CFileOperation::Rename(HWND owner)
{
    m_hOwnerWnd = owner;
    for (const ClipboardEntry& item : GetSubjects(false)) {
        const std::u16string name(item.IsFolder() ? item.name : WithoutExtension(item.name));
        AskForName(owner, {IDS_RENAME, IDS_INPUT_NEW_NAME, name, std::bind_front(RenameItem, item)});
    }
}

bool CFileOperation::OnNewFolderCommand(HWND dialog, const std::u16string& name) const
{
    if (CreateDirectoryW(JoinPath(m_ptMediaContainer->GetPath(), name)))
        return true;
    if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)
        MessageBoxW(dialog, Format(LoadText(IDS_ALREADY_EXISTS), name), LoadText(IDS_ERROR), MB_ICONWARNING);
    return false;
}

bool CFileOperation::RenameItem(const ClipboardEntry& item, HWND dialog, const std::u16string& name)
{
    const std::u16string newName = item.IsFolder() ? name : name + std::u16string(DottedExtensionOf(item.name));
    if (EqualsNoCase(newName, item.name))
        return true;
    const DWORD result = SHFileOperationW(
        {.hwnd = dialog, .wFunc = FO_RENAME, .pFrom = item.Path(), .pTo = JoinPath(item.folder, newName)});
    if (result != ERROR_SUCCESS)
        NKDbgPrintfW(u"SHFileOperation error code : %d\n", result);
    return result == ERROR_SUCCESS;
}
