// The picture editor: six tools with a live preview, and saving in place or under a new name.
#pragma once

#include "media/common/BitmapButton.h"
#include "media/common/Drawing.h"
#include "platform/Imaging.h"
#include "views/ExpandView.h"
#include "views/PictureReplacement.h"
#include "views/SaveFormat.h"
#include "views/editor/OutputSizes.h"
#include "views/editor/Tools.h"

class CImageEditView : public CExpandView {
public:
    using CExpandView::CExpandView;

    void Relayout(bool full) override;
    WNDPROC GetWndProc() const override { return WndProc; }
    std::u16string_view GetWndClassName() const override { return u"EDITVIEW"; }
    RECT SetQMVViewSize() override { return GetClientRect(m_hWnd); }
    void Finalize() override;
    void LoadContent() override;
    LRESULT OnSizeView() override;

    // Changes that the user has made and not saved, which closing the editor throws away.
    bool HasUnsavedChanges() const { return m_bModified; }
    // Asks, as the back key does, whether they may go: true on "Yes", or where there are none.
    bool MayUndoAllChanges();
    // While that question is on the screen, for the back key or for another.
    bool IsAskingToUndo() const { return m_bAskingToUndo; }

private:
    // The window, its tools and the preview
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void ResetMembers();
    void OnCommand(WPARAM wParam, HWND control);
    void OnButton(const ActionButton& button);
    void ApplyEditTool(EditTool tool, int control);
    int GetStep(EditTool tool) const;
    void AdjustStep(EditTool tool, int change);
    void RenderPreview();
    void Layout();
    void DrawView() const;
    void DrawToolsMenu(HDC dc) const;
    void DrawToolPanel(HDC dc) const;

    // The controls
    void CreateControls();
    HWND CreateList(int id, WNDPROC procedure);
    void MoveControls() const;
    void SelectEditTool(EditTool tool);
    void HideToolControls() const;
    void ShowResizeControls();
    void ShowEffectList() const;
    void FillResizeModes() const;
    void FillSizes();
    void FillEffectList() const;
    void OnComboCommand(int id);
    void OnModeSelected();
    void OnSizeSelected();
    void OnDrawItem(const DRAWITEMSTRUCT& item) const;

    // The pen, the keys and the focus
    void OnPenDown(POINT pen);
    void OnKeyDown(WPARAM key);
    void StepTool(int change);
    void EnterControls();
    void LeaveControls();
    void MoveButtonFocus();
    void FocusButton(int control);
    static LRESULT ModeListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT SizeListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT EffectListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

    // Saving and leaving
    static SaveFormat GetSaveFormat(std::u16string_view name);
    SIZE GetSourceSize() const { return {m_EditInfo.GetImageWidth(), m_EditInfo.GetImageHeight()}; }
    bool IsSizeChanged() const { return m_EditInfo.GetOutputSize() != GetSourceSize(); }
    void OnSave();
    void OnSaveAs();
    void SaveAsTo(std::u16string_view target);
    void RequestSave(std::u16string_view target, bool inPlace);
    void OnSaveDone(bool inPlace, HRESULT result);
    void SaveImagePost(HRESULT result);
    void OnCancel();
    void CloseEditor();

    EditTool m_nCurTool = EDIT_TOOL_FLIP;
    int m_nControlIndex = kNoControl;
    bool m_bInControls = false; // rather than on the tool strip
    bool m_bModified = false;
    bool m_bAskingToUndo = false;
    bool m_bReady = true; // no save is under way
    CImageEditInfo m_EditInfo;
    ComPtr<IBitmapImage> m_ptPreview; // null until the first action
    std::unique_ptr<PictureReplacement> m_ptReplacement;

    EditLayout m_Layout;
    std::array<std::unique_ptr<CCeBitBT>, kActionButtons.size()> m_apButtons;
    UniqueFont m_hListFont;
    HWND m_hModeList = nullptr;
    HWND m_hSizeList = nullptr;
    HWND m_hEffectList = nullptr;
    WNDPROC m_pfnListProc = nullptr; // the drop-down lists' own
    std::vector<SizeRow> m_aSizeRows;
};
