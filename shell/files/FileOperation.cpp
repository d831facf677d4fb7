/*
 * Keeps track of the marked items and gathers the entries that copying and deleting work on.
 * Select keeps m_nSelectedCount in step with the marks, and other methods read that count to
 * choose between the marked items and the current one. GetSubjects makes this choice concrete by
 * returning folder, name and type for each item.
 */
#include "shell/files/FileOperation.h"

#include "media/common/Paths.h"
#include "media/library/MediaContainer.h"

#include <algorithm>
#include <functional>

namespace {

std::unique_ptr<CFileOperation> g_ptFileOperation;

} // namespace

CFileOperation* CFileOperation::getInstance()
{
    if (!g_ptFileOperation)
        g_ptFileOperation.reset(new CFileOperation);
    return g_ptFileOperation.get();
}

void CFileOperation::releaseInstance()
{
    g_ptFileOperation.reset();
}

CFileOperation::CFileOperation() : m_ptMediaContainer(CMediaContainer::getInstance()) {}

bool CFileOperation::Select(SelectMode mode, CMediaItem* item)
{
    if (mode == SELECT_TOGGLE) {
        // Folders cannot be marked, here or by SELECT_ALL below.
        if (!item || item->GetMediaType() == MEDIA_TYPE_FOLDER)
            return false;
        item->ToggleSelected();
        // The count follows the state after the toggle, so this line must stay below it.
        m_nSelectedCount += item->IsSelected() ? 1 : -1;
        return true;
    }
    // Counting starts again from 0, so this path also puts right a count that no longer fits the
    // list. Modes other than SELECT_ALL clear every mark.
    m_nSelectedCount = 0;
    for (CMediaItem* listed : m_ptMediaContainer->Items()) {
        listed->SetSelected(mode == SELECT_ALL && listed->GetMediaType() != MEDIA_TYPE_FOLDER);
        m_nSelectedCount += listed->IsSelected() ? 1 : 0;
    }
    return true;
}

bool CFileOperation::CanCopy() const
{
    // With no marks the current item is the subject. Otherwise the count is not enough: at least
    // one item in the list must really be marked.
    return m_nSelectedCount == 0 ||
           std::any_of(m_ptMediaContainer->Begin(), m_ptMediaContainer->End(), std::mem_fn(&CMediaItem::IsSelected));
}

void CFileOperation::CopyToClipboard(HWND owner, bool cut)
{
    m_bCut = cut;
    m_hOwnerWnd = owner;
    // This only records the entries and whether they were cut; no file is touched here.
    m_pClipboard = GetSubjects(m_nSelectedCount != 0);
}

CFileOperation::Entries CFileOperation::GetSubjects(bool marked) const
{
    const CMediaItem* current = m_ptMediaContainer->GetCurrentItem();
    // Without a current item the result is empty, even when items are marked, because the folder
    // is taken from it.
    if (!current)
        return {};
    // One folder serves all entries, in the spelling that GetLongPathNameW returns.
    const std::u16string folder = GetLongPathNameW(current->GetFolderPath());
    if (!marked)
        return {{folder, current->GetFileName(), current->GetMediaType()}};
    Entries subjects;
    for (const CMediaItem* item : m_ptMediaContainer->Items()) {
        // The count also caps the result: no more entries are returned than Select has counted.
        if (item->IsSelected() && std::ssize(subjects) < m_nSelectedCount)
            subjects.push_back({folder, item->GetFileName(), item->GetMediaType()});
    }
    return subjects;
}

std::u16string CFileOperation::ClipboardEntry::Path() const
{
    return JoinPath(folder, name);
}
