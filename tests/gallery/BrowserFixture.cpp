/*
 * Sets up files for the gallery and reads back what it made of them. The lists, the marks and the
 * focus come from the program's own objects by way of OnUi, while the focus frame is judged by
 * pixels on the screen, so a test can hold one against the other. The cell geometry is that of the
 * upright screen and does not follow a turn.
 */
#include "tests/gallery/BrowserFixture.h"

#include "platform/Text.h"
#include "shell/MainWnd.h"
#include "shell/browser/Browser.h"

namespace {

// The index counts the items that are left out too, so a filter can compare it with positions in
// the container.
template <typename Filter>
Texts NamesWhere(Filter keep)
{
    return OnUi([&] {
        Texts names;
        int index = 0;
        for (const CMediaItem* item : CMediaContainer::getInstance()->Items()) {
            if (keep(*item, index++))
                names.push_back(item->GetFileName());
        }
        return names;
    });
}

} // namespace

void BrowserFixture::Add(std::u16string_view path, std::string_view contents)
{
    Write(path, contents);
    // The time is set after the write, which would otherwise stamp the file anew.
    SetModified(path, m_time--);
}

void BrowserFixture::AddPicture(std::u16string_view path, COLORREF color)
{
    Add(path, PngFile(FlatPicture({80, 80}, color)));
}

void BrowserFixture::AddPictures(int count)
{
    for (int i = 0; i < count; ++i)
        AddPicture(Format(u"\\Pics\\%02d.png", i));
}

RECT BrowserFixture::Cell(int cell)
{
    // Cell 4 is column 1 of row 1: left 3 + 73 = 76, top 48 + 70 = 118.
    return RECT::At({3 + cell % 3 * 73, 48 + cell / 3 * 70}, {70, 68});
}

std::u16string BrowserFixture::Folder()
{
    return OnUi([] { return CMediaContainer::getInstance()->GetPath(); });
}

Texts BrowserFixture::Listed()
{
    return NamesWhere([](const CMediaItem&, int) { return true; });
}

Texts BrowserFixture::OnPage()
{
    return NamesWhere([](const CMediaItem&, int index) {
        const CBrowser* browser = CMainWnd::getInstance()->GetActiveBrowser();
        return browser && index >= browser->GetFirstIndex() && index <= browser->GetLastIndex();
    });
}

Texts BrowserFixture::Marked()
{
    return NamesWhere([](const CMediaItem& item, int) { return item.IsSelected(); });
}

int BrowserFixture::MarkCount()
{
    return OnUi([] { return CFileOperation::getInstance()->GetSelectedCount(); });
}

std::u16string BrowserFixture::Focused()
{
    const Texts names = NamesWhere(
        [](const CMediaItem& item, int) { return &item == CMediaContainer::getInstance()->GetCurrentItem(); });
    // An empty name means that no item has the focus.
    return names.empty() ? u"" : names.front();
}

bool BrowserFixture::HasFocusFrame(int cell)
{
    const RECT box = Cell(cell);
    const COLORREF highlight = OnUi([] { return GetSysColor(COLOR_HIGHLIGHT); });
    // The frame runs just outside the cell, for cell 0 at y 47 and 116. That of cell 3 below
    // starts at 117, so neighbours do not share a line.
    return IsNear(Pixel({Centre(box).x, box.top - 1}), highlight) &&
           IsNear(Pixel({Centre(box).x, box.bottom}), highlight);
}

bool BrowserFixture::CanScroll()
{
    return OnUi([] { return GetScrollInfo(Control(IDC_SCROLL_BAR)).nMax > 0; });
}
