// The views, by their identifiers.
#pragma once

#include "platform/Types.h"

#include <map>

class CExpandView;

enum ExpandViewId {
    EXPAND_VIEW_IMAGE = 0,
    EXPAND_VIEW_DOCUMENT = 1, // no view is registered for it
    EXPAND_VIEW_SETAS = 5,
    EXPAND_VIEW_EDIT = 6
};

// It does not own the views.
class CEXpandViewFactory {
public:
    // False, and the first view stays, when the identifier is taken.
    bool RegisterExpandView(ExpandViewId id, CExpandView* view);
    CExpandView* GetExpandView(ExpandViewId id) const;
    void CloseAllExpandViews() const;
    HWND GetCreatedExpandViewWindow() const;
    const std::map<ExpandViewId, CExpandView*>& GetViews() const { return m_views; }

private:
    std::map<ExpandViewId, CExpandView*> m_views;
};
