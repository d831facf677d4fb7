// How the browser paints its window, its folder bar and the picture in a cell.
#include "shell/browser/Browser.h"

#include "media/common/CommonUtils.h"
#include "media/common/Log.h"
#include "resources/ResourceIds.h"

namespace {

// In design pixels.
constexpr int kFolderBarHeight = 20;
constexpr int kFolderTextMargin = 5;
// Measured from the centred position: DrawPlaceholder subtracts it from the top, so the picture
// sits slightly above the middle of the cell.
constexpr int kPlaceholderLift = 2;

constexpr int kFolderTextPoints = 12;

void DrawPlaceholder(HDC dc, const RECT& cell)
{
    const SIZE size = GetBitmapRect(IDB_PLACEHOLDER).Size();
    // Half of what the bitmap leaves free goes before it: 30 pixels in a cell 70 wide sit 20 from
    // the left edge.
    DrawTransparentBitmap(dc, IDB_PLACEHOLDER,
                          {cell.left + (cell.Width() - size.cx) / 2,
                           cell.top + (cell.Height() - size.cy) / 2 - ScaleY(kPlaceholderLift)});
}

} // namespace

int CBrowser::FolderBarHeight()
{
    return ScaleY(kFolderBarHeight);
}

void CBrowser::OnPaint()
{
    const BufferedPaint paint(m_hWnd);
    OnDrawFolderName(paint.Dc());
    if (m_ptMediaContainer->GetCount() == 0)
        DrawLine(paint.Dc(), LoadText(IDS_FOLDER_EMPTY), paint.Client(), DT_CENTER);
    // The page of an empty list is {-1, -2}, whose size is 0, so no cell is drawn below the
    // message.
    for (int cell = 0; cell < GetPage().Size(); ++cell)
        DrawItem(cell, paint.Dc());
}

void CBrowser::OnDrawFolderName(HDC dc) const
{
    const RECT bar = RECT::Of({GetClientRect(m_hWnd).Width(), FolderBarHeight()});
    DrawStretchedBitmap(dc, IsLandscape() ? IDB_FOLDER_BAR_LANDSCAPE : IDB_FOLDER_BAR, bar);

    const std::u16string& path = m_ptMediaContainer->GetPath();
    g_ptLogger->Trace(u"%s:%s", u"CBrowser::OnDrawFolderName", path);
    const SelectedFont font(dc, CreatePointFont(dc, kFolderTextPoints, kFace, FW_NORMAL));
    // The device's root has an empty path and is shown as a single backslash. The negative growth
    // keeps the text off both ends of the bar.
    DrawLine(dc, path.empty() ? u"\\" : path, bar.Grown(-ScaleX(kFolderTextMargin), 0));
}

// The cell must hold an item, since the pointer is used unchecked. CThumbnailView::DrawItem tests
// that before it calls this.
void CBrowser::DrawCellImage(int cell, HDC dc) const
{
    const CMediaItem& item = *m_aCells[cell];
    const RECT& box = m_rcCells[cell];
    DrawBox(dc, box, kCellFrameColor, kBlack);

    // The thumbnail's rectangle counts from the corner of its cell, so it is moved to where the
    // cell stands in the window.
    const RECT place = item.GetThumbnailRect().Moved(box.left, box.top);
    // This test comes first because HasPicture looks at the type alone: an image whose thumbnail
    // is not made yet also needs the placeholder.
    if (!item.GetThumbnail())
        DrawPlaceholder(dc, box);
    else if (HasPicture(item))
        DrawStretchedBitmap(dc, item.GetThumbnail(), place.Moved(1, 1)); // inside the frame
    else
        DrawTransparentBitmap(dc, item.GetThumbnail(), place.Origin());
}

bool CBrowser::HasPicture(const CMediaItem& item)
{
    return item.GetMediaType() == MEDIA_TYPE_IMAGE || item.GetMediaType() == MEDIA_TYPE_VIDEO;
}
