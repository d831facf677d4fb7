/*
 * Keeps a lookup from identifier to view, filled by registration and used to find, close or query
 * the views.
 */
#include "views/ExpandViewFactory.h"

#include "media/common/Log.h"
#include "views/ExpandView.h"

bool CEXpandViewFactory::RegisterExpandView(ExpandViewId id, CExpandView* view)
{
    const bool added = m_views.emplace(id, view).second;
    if (!added)
        g_ptLogger->Info(u"CEXpandViewFactory::RegisterExpandView==> ExpandView has already registered in hash map");
    return added;
}

CExpandView* CEXpandViewFactory::GetExpandView(ExpandViewId id) const
{
    const auto found = m_views.find(id);
    return found == m_views.end() ? nullptr : found->second;
}

void CEXpandViewFactory::CloseAllExpandViews() const
{
    // Closing a window leaves its view registered, so it can be opened again.
    for (const auto& [id, view] : m_views)
        SendMessage(view->GetHwnd(), WM_CLOSE);
}

HWND CEXpandViewFactory::GetCreatedExpandViewWindow() const
{
    // The map is sorted, so with several windows open the lowest identifier wins.
    for (const auto& [id, view] : m_views) {
        if (view->IsCreated())
            return view->GetHwnd();
    }
    return nullptr;
}
