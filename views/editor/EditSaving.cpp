// The editor's ways out: saving in place, saving under a new name, and cancelling.
#include "views/editor/ImageEditView.h"

#include "media/common/Log.h"
#include "media/common/Paths.h"
#include "media/imaging/Geometry.h"
#include "views/QMVConnector.h"
#include "views/editor/SaveAsDialog.h"

namespace {

// The extension is held without its dot, and is compared without regard to case.
struct FormatOfExtension {
    std::u16string_view extension;
    SaveFormat format;
};
constexpr FormatOfExtension kSaveFormats[] = {
    {u"jpeg", SAVE_FORMAT_JPEG}, {u"jpg", SAVE_FORMAT_JPEG}, {u"jpe", SAVE_FORMAT_JPEG},
    {u"bmp", SAVE_FORMAT_BMP},   {u"png", SAVE_FORMAT_PNG},
};

void LogUnsupportedFormat(const CMediaItem& item)
{
    g_ptLogger->Error(u"CImageEditView::GetSaveFormat==> Not support to save edited image, filename=[%s]]",
                      item.GetFileName());
}

void ShowError(HWND owner, std::u16string_view text)
{
    MessageBoxW(owner, text, LoadText(IDS_ERROR), MB_OK);
}

} // namespace

SaveFormat CImageEditView::GetSaveFormat(std::u16string_view name)
{
    for (const auto& [extension, format] : kSaveFormats) {
        if (EqualsNoCase(ExtensionOf(name), extension))
            return format;
    }
    return SAVE_FORMAT_UNSUPPORTED;
}

void CImageEditView::OnSave()
{
    // Nothing is done while another save is under way or when there is no item.
    if (!m_bReady || !m_ptCurrentItem)
        return;
    // The size is checked separately because choosing one in the list does not set m_bModified.
    // With nothing changed, saving amounts to closing, and OnCancel then asks no question.
    if (!m_bModified && !IsSizeChanged()) {
        OnCancel();
    } else if (GetSaveFormat(m_ptCurrentItem->GetFileName()) == SAVE_FORMAT_UNSUPPORTED) {
        LogUnsupportedFormat(*m_ptCurrentItem);
        ShowError(m_hWnd, LoadText(IDS_UNABLE_TO_SAVE));
    } else {
        // The edited picture goes to a temporary path first. The replacement object is kept until
        // the save has reported back, when SaveImagePost finishes it.
        m_ptReplacement = std::make_unique<PictureReplacement>(*m_ptCurrentItem);
        RequestSave(m_ptReplacement->GetTempPath(), true);
    }
}

void CImageEditView::OnSaveAs()
{
    if (!m_bReady || !m_ptCurrentItem)
        return;
    // Copied before the dialog opens, so the name and folder used below do not depend on the item
    // afterwards.
    const std::u16string source = m_ptCurrentItem->GetFullPath();
    const std::optional<std::u16string> typed = AskSaveAsName(m_hWnd, NameOf(MakeUniqueFileName(source)));
    // The item is checked again because messages are handled while the dialog is up, and it may be
    // gone by the time the dialog closes.
    if (!typed || !m_ptCurrentItem)
        return;

    // The user types the name without an extension. The source's own is added, so the copy keeps
    // the format and lands in the same folder.
    const std::u16string name = *typed + std::u16string(DottedExtensionOf(source));
    const std::u16string target = JoinPath(FolderOf(source), name);
    // An existing file is refused, not overwritten.
    if (GetFileAttributesW(target))
        ShowError(m_hWnd, Format(LoadText(IDS_ALREADY_EXISTS), name));
    else
        SaveAsTo(target);
}

void CImageEditView::SaveAsTo(std::u16string_view target)
{
    if (GetSaveFormat(target) == SAVE_FORMAT_UNSUPPORTED)
        LogUnsupportedFormat(*m_ptCurrentItem);
    RequestSave(target, false);
}

void CImageEditView::RequestSave(std::u16string_view target, bool inPlace)
{
    // From here on, saving and cancelling are ignored, so the editor stays open until the result
    // arrives. LoadContent sets the flag again.
    m_bReady = false;
    // The item may have been renamed since the editor opened.
    m_EditInfo.SetSourcePath(m_ptCurrentItem->GetFullPath());
    // A quarter turn asks for a resize even when the chosen size equals the source's, since it
    // changes the picture's shape.
    const bool resize = IsSizeChanged() || IsQuarterTurn(m_EditInfo.GetRotation());
    m_QMVConnector->RequestSaveEditedImage(target, GetSaveFormat(m_EditInfo.GetSourcePath()), resize, m_EditInfo,
                                           inPlace);
}

// Runs when WM_EV_SAVEDONE arrives. An in-place result is left to the replacement, while a failed
// copy is reported here. In both cases, failed or not, the media is reopened and the editor
// closes.
void CImageEditView::OnSaveDone(bool inPlace, HRESULT result)
{
    g_ptLogger->Trace(u"CImageEditView::SaveImagePost==>====================");
    if (inPlace)
        SaveImagePost(result);
    else if (result != S_OK)
        ShowError(m_hWnd, LoadText(IDS_UNABLE_TO_SAVE));

    g_ptLogger->Trace(u"CImageEditView::SaveImagePost==>Close Edit View Window");
    m_QMVConnector->ReopenCurrentMedia();
    g_ptLogger->Trace(u"CImageEditView::SaveImagePost==>Open image");
    CloseEditor();
}

void CImageEditView::SaveImagePost(HRESULT result)
{
    g_ptLogger->Trace(u"CImageEditView::SaveImagePost==>Delete Previous Image");
    // Taken out first, because the window may be closed while a box is up.
    if (const auto replacement = std::move(m_ptReplacement))
        replacement->Finish(m_hWnd, result);
    g_ptLogger->Trace(u"CImageEditView::SaveImagePost==>Move Previous Image");
}

void CImageEditView::OnCancel()
{
    if (m_bReady && MayUndoAllChanges())
        CloseEditor();
}

bool CImageEditView::MayUndoAllChanges()
{
    if (!m_bModified)
        return true;
    // The message box handles messages while it waits, so other code can run and ask
    // IsAskingToUndo before the answer is known.
    m_bAskingToUndo = true;
    const bool yes = MessageBoxW(m_hWnd, LoadText(IDS_UNDO_ALL_CHANGES), LoadText(IDS_APP_TITLE), MB_YESNO) == IDYES;
    m_bAskingToUndo = false;
    return yes;
}

// The viewer is fetched after the editor's window has closed, so this object must outlive
// CloseView. There may be no viewer, and then no window is brought forward.
void CImageEditView::CloseEditor()
{
    m_QMVConnector->RefreshExpandView(EXPAND_VIEW_IMAGE);
    CloseView();
    if (const CExpandView* viewer = m_QMVConnector->SelectExpandView(EXPAND_VIEW_IMAGE))
        SetForegroundWindow(viewer->GetHwnd());
}
