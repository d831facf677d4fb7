/*
 * Checks the container that scans a folder, keeps its entries and shows a filtered, sorted list
 * with a cursor. The usual path is ScanFolder(), ApplyFilter() and SortMedia(), after which tests
 * add, delete, rename or refresh single names and compare the list written out as text. The
 * fixture is also the container's observer and notes each call in a string, so the order of
 * notifications can be compared as well. The last test drives ItemList alone with random changes.
 */
#include "media/library/MediaContainer.h"
#include "platform/Text.h"
#include "tests/support/DeviceTest.h"
#include "tests/support/Heap.h"
#include "tests/support/Pictures.h"

#include <random>
#include <sstream>

namespace {

constexpr SIZE kCell{70, 68};

std::u16string PathOf(std::string_view name)
{
    return u"\\F\\" + FromUtf8(name);
}

class MediaContainer : public DeviceTest, IMediaObserver {
protected:
    MediaContainer()
    {
        MakeFolder(u"\\F");
        // The container is a singleton that now points to this fixture. The destructor releases it
        // while the fixture is still whole, so a late notification would still find its handlers.
        media.SetObserver(this);
    }
    ~MediaContainer() override { CMediaContainer::releaseInstance(); }

    // Shows a folder with these entries in this order; a name without a dot is a folder.
    void Show(const std::string& names)
    {
        std::istringstream words(names);
        std::time_t time = 1'700'000'000;
        // Each entry is made one second older than the one before, because the list is sorted
        // newest first by default. Folders still come before files, wherever they stand in the
        // string.
        for (std::string name; words >> name; --time) {
            name.find('.') == std::string::npos ? MakeFolder(PathOf(name)) : Write(PathOf(name));
            SetModified(PathOf(name), time);
        }
        Rescan();
    }

    // Called without arguments, the filter and the sort keep the mask and direction set earlier.
    // The events of the scan itself are dropped, so a test sees those of its own steps.
    void Rescan()
    {
        media.ScanFolder(u"\\F");
        media.ApplyFilter();
        media.SortMedia();
        events.clear();
    }

    std::string Listed() const
    {
        std::string names;
        for (const CMediaItem* item : media.Items())
            names += (names.empty() ? "" : " ") + ToUtf8(item->GetFileName());
        return names;
    }

    std::string NameAt(CMediaContainer::Position position) const
    {
        // End() must be caught before it is dereferenced; it reads as "end" in the expected
        // strings.
        return position == media.End() ? "end" : ToUtf8((*position)->GetFileName());
    }

    std::string Cursor() const { return NameAt(media.GetCurrent()) + " " + std::to_string(media.GetCurrentIndex()); }

    CMediaContainer& media = *CMediaContainer::getInstance();
    std::string events;

private:
    // The item is looked up in the list during the call. Had it been taken out before the observer
    // was told, the event would read "free end;".
    void OnFreeItem(const CMediaItem& item) override { events += "free " + NameAt(media.GetPositionOf(item)) + ";"; }
    void OnFreeAllItems() override { events += media.FindByName(u"a.jpg") ? "free all with a.jpg;" : "free all;"; }
    void OnFreeList() override { events += "free list " + Listed() + ";"; }
    void OnSelectedItemRemoved() override { events += "one mark less;"; }
    void OnSelectionReset() override { events += "no marks;"; }
    std::optional<SIZE> GetThumbnailCellSize() const override { return kCell; }
};

TEST_F(MediaContainer, ListsKnownTypesAndFiltersThem)
{
    Show("Sub a.jpg b.txt c.mp3 d.mp4 e.png f.zip");
    EXPECT_EQ(Listed(), "Sub a.jpg b.txt c.mp3 d.mp4 e.png");
    EXPECT_EQ(media.FindByName(u"A.JPG")->GetFullPath(), u"\\F\\a.jpg");

    EXPECT_TRUE(media.ApplyFilter(MEDIA_TYPE_IMAGE | MEDIA_TYPE_FOLDER));
    Rescan();
    EXPECT_EQ(Listed(), "Sub a.jpg e.png");
    // Without a type the shown list is counted. With a type hidden items count too, so the
    // document is found by name and counted but has no position in the list.
    EXPECT_EQ(media.GetCount(), 3);
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_IMAGE), 2);
    for (const MediaType type : {MEDIA_TYPE_FOLDER, MEDIA_TYPE_DOCUMENT, MEDIA_TYPE_MUSIC, MEDIA_TYPE_VIDEO})
        EXPECT_EQ(media.GetCount(type), 1);
    EXPECT_EQ(media.GetPositionOf(*media.FindByName(u"b.txt")), media.End());
}

TEST_F(MediaContainer, KeepsAFilesSizeAndLocalTime)
{
    // The third field is the weekday: 17 May 2024 was a Friday, 5. It must be right because the
    // comparison below covers the whole structure.
    const SYSTEMTIME time{2024, 5, 5, 17, 14, 30, 9, 0};
    Write(u"\\F\\big.mp4");
    // This size does not fit in 32 bits, and 5,000,000,000 / 1024 = 4,882,812.5 also shows that
    // the fraction is kept.
    std::filesystem::resize_file(HostPath(u"\\F\\big.mp4"), 5'000'000'000);
    SetModified(u"\\F\\big.mp4", time);
    Rescan();
    EXPECT_EQ(media.GetCurrentItem()->GetFileSizeKB(), 4'882'812.5);
    EXPECT_EQ(media.GetCurrentItem()->GetModifiedTime(), time);
}

TEST_F(MediaContainer, WatchesAnEmptyFolderButNotAMissingOne)
{
    // False means that there is nothing to show, yet the folder is being watched, as the first
    // StopChangeNotification() proves by succeeding.
    EXPECT_FALSE(media.ScanFolder(u"\\F"));
    EXPECT_FALSE(media.ApplyFilter());
    EXPECT_EQ(media.GetCurrentItem(), nullptr);
    EXPECT_EQ(media.GetNextOfType(MEDIA_TYPE_IMAGE), media.End());
    EXPECT_EQ(media.GetPrevOfType(MEDIA_TYPE_IMAGE), media.End());
    EXPECT_TRUE(media.StopChangeNotification());
    EXPECT_FALSE(media.StopChangeNotification());

    const unsigned generation = media.GetGeneration();
    // A missing folder is not watched, but it still becomes the current path and starts a new
    // generation.
    EXPECT_FALSE(media.ScanFolder(u"\\F\\Missing"));
    EXPECT_EQ(media.GetChangeHandle(), nullptr);
    EXPECT_NE(media.GetGeneration(), generation);
    EXPECT_EQ(media.GetParentPath(), u"\\F");
}

TEST_F(MediaContainer, RecognisesTheStorageCardInTheRoot)
{
    ASSERT_TRUE(media.ScanFolder(u""));
    EXPECT_TRUE(static_cast<CFolderItem*>(media.FindByName(u"Storage Card"))->IsStorageCard());
    EXPECT_FALSE(static_cast<CFolderItem*>(media.FindByName(u"F"))->IsStorageCard());
    // A path in the root must not get a doubled separator.
    EXPECT_EQ(media.FindByName(u"F")->GetFullPath(), u"\\F");
    EXPECT_EQ(media.GetParentPath(), std::nullopt);
}

TEST_F(MediaContainer, SortsByEachKeyInTheDirectionThatItLastHad)
{
    Show("c.jpg Z a.jpg B.jpg Y A.jpg");
    Write(u"\\F\\B.jpg", "a larger file");
    // B.jpg gets the time of a.jpg and is the largest file. The other files are equal in size, so
    // both keys have ties, and these fall in name order whichever way the key is sorted.
    SetModified(u"\\F\\B.jpg", Modified(u"\\F\\a.jpg"));
    Rescan();

    // Choosing the current key again reverses it: dates start newest first, so the first
    // SORT_BY_DATE gives oldest first. Coming back to another key resumes its last direction,
    // which is why the final SORT_BY_SIZE is still largest first. Folders stay ahead of files
    // throughout.
    const std::pair<MediaSortType, std::string_view> steps[] = {
        {SORT_UNCHANGED, "Z Y c.jpg a.jpg B.jpg A.jpg"}, {SORT_BY_DATE, "Y Z A.jpg a.jpg B.jpg c.jpg"},
        {SORT_BY_SIZE, "Y Z A.jpg a.jpg c.jpg B.jpg"},   {SORT_BY_SIZE, "Y Z B.jpg A.jpg a.jpg c.jpg"},
        {SORT_BY_NAME, "Y Z A.jpg a.jpg B.jpg c.jpg"},   {SORT_BY_NAME, "Z Y c.jpg B.jpg a.jpg A.jpg"},
        {SORT_BY_SIZE, "Y Z B.jpg A.jpg a.jpg c.jpg"},
    };
    for (const auto& [type, order] : steps) {
        // The cursor is put at the far end so that its return to the first item is seen to be the
        // work of the sort.
        media.MoveLast();
        media.SortMedia(type);
        EXPECT_EQ(Listed(), order);
        EXPECT_EQ(media.GetCurrent(), media.Begin());
    }
    media.ResetSortType();
    media.SortMedia();
    EXPECT_EQ(Listed(), steps[0].second);
}

TEST_F(MediaContainer, HoldsOneFileAlone)
{
    MakeFolder(u"\\F\\Sub.png");
    Show("a.jpg b.txt c.zip");
    // An unknown type, a missing file and a folder with a picture's extension are refused. No
    // event may follow, since the old items must stay until the new one is certain.
    for (const auto* refused : {u"\\F\\c.zip", u"\\F\\missing.jpg", u"\\F\\Sub.png"})
        EXPECT_EQ(media.LoadSingleMedia(refused), nullptr);
    EXPECT_EQ(events, "");

    // The path is given in capitals, but the item takes the name as it is on the disk.
    const CMediaItem* const item = media.LoadSingleMedia(u"\\F\\B.TXT");
    ASSERT_EQ(media.GetCurrentItem(), item);
    EXPECT_EQ(item->GetFullPath(), u"\\F\\b.txt");
    EXPECT_TRUE(item->IsSelected());
    EXPECT_EQ(media.GetFilterMask(), MEDIA_TYPE_DOCUMENT);
    EXPECT_EQ(media.GetCount(), 1);
    // The single item is in the list but not in the counts by type.
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_DOCUMENT), 0);
    EXPECT_EQ(media.GetChangeHandle(), nullptr);

    events.clear();
    media.DeleteMedia(u"b.txt");
    // The item was selected, yet no "one mark less" follows in this mode.
    EXPECT_EQ(events, "free b.txt;");
}

TEST_F(MediaContainer, TellsItsObserverBeforeAnythingIsFreed)
{
    Show("a.jpg b.jpg c.jpg");
    media.FindByName(u"a.jpg")->SetSelected(true);
    media.FindByName(u"b.jpg")->SetSelected(true);
    media.DeleteMedia(u"b.jpg");
    media.DeleteMedia(u"c.jpg");
    // The mark is reported after its item has been announced as going; c.jpg had none, so it gives
    // one event.
    EXPECT_EQ(std::exchange(events, ""), "free b.jpg;one mark less;free c.jpg;");

    media.ApplyFilter();
    EXPECT_EQ(std::exchange(events, ""), "free list a.jpg;no marks;");
    EXPECT_FALSE(media.FindByName(u"a.jpg")->IsSelected());

    media.FreeAllItems();
    // The list is announced before the items, and a.jpg can still be found by name at the second
    // call, so an observer may use the items until it returns.
    EXPECT_EQ(events, "free list a.jpg;free all with a.jpg;no marks;");
    EXPECT_EQ(Listed(), "");
}

TEST_F(MediaContainer, AddsANewFileAtTheEndWhenItsTypeIsShown)
{
    media.ApplyFilter(MEDIA_TYPE_IMAGE);
    Show("");
    // The files appear after the scan, so the container learns of them from AddMedia() alone.
    for (const auto* name : {"b.jpg", "a.jpg", "c.txt", "d.zip"})
        Write(PathOf(name));

    EXPECT_FALSE(media.AddMedia(u"c.txt"));
    // The count is 0 while the list is empty. Once two pictures are listed it is 1, so the refused
    // c.txt was kept as a hidden item.
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_DOCUMENT), 0);
    EXPECT_TRUE(media.AddMedia(u"b.jpg"));
    EXPECT_TRUE(media.AddMedia(u"a.jpg"));
    EXPECT_FALSE(media.AddMedia(u"d.zip"));
    EXPECT_FALSE(media.AddMedia(u"missing.jpg"));
    EXPECT_EQ(Listed(), "b.jpg a.jpg");
    // The first item added becomes the current one; later ones go to the end, unsorted, and do not
    // move the cursor.
    EXPECT_EQ(Cursor(), "b.jpg 0");
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_DOCUMENT), 1);

    // The invalid index says that no row of the list went away, though the hidden item itself is
    // removed.
    EXPECT_EQ(media.DeleteMedia(u"c.txt").index, INVALID_MEDIA_INDEX);
    EXPECT_EQ(media.FindByName(u"c.txt"), nullptr);
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_DOCUMENT), 0);
}

TEST_F(MediaContainer, RefreshesAListedNameAndAddsNoTwin)
{
    Write(u"\\F\\a.png", PngFile(FlatPicture({20, 10}, kRed)));
    Rescan();
    // The reference is used to the end of the test, so a refresh has to update the item in place
    // and not replace it.
    auto& item = static_cast<CImageItem&>(*media.GetCurrentItem());
    item.MakeThumbnail(kCell);
    ASSERT_EQ(item.GetResolution(), (SIZE{20, 10}));

    const std::string file = PngFile(FlatPicture({10, 30}, kRed));
    Write(u"\\F\\a.png", file);
    // False means that no row was added. The item is still read again, and its existing thumbnail
    // is made anew: 10 x 30 fits the cell of 70 x 68 without scaling.
    EXPECT_FALSE(media.AddMedia(u"a.png"));
    EXPECT_EQ(Listed(), "a.png");
    EXPECT_EQ(item.GetResolution(), (SIZE{10, 30}));
    EXPECT_EQ(item.GetThumbnailRect().Size(), (SIZE{10, 30}));
    EXPECT_EQ(item.GetFileSizeKB() * 1024, file.size());

    item.FreeThumbnail();
    // The item has now answered that it can be decoded. The refresh must discard that answer, or
    // the broken file would still pass as a picture.
    ASSERT_TRUE(item.IsDecodable());
    Write(u"\\F\\a.png", "broken");
    EXPECT_TRUE(media.RefreshItemByName(u"a.png"));
    EXPECT_FALSE(item.IsDecodable());
    EXPECT_EQ(item.GetThumbnail(), nullptr);

    Remove(u"\\F\\a.png");
    EXPECT_FALSE(media.RefreshItem(item));
}

TEST_F(MediaContainer, TellsNamesApartThatDifferOnlyInCase)
{
    Show("a.jpg");
    Write(u"\\F\\A.jpg");
    EXPECT_TRUE(media.AddMedia(u"A.jpg"));
    // An exact match wins over one that differs in case, even though FindByName() accepts the
    // latter when there is no other.
    for (const auto* name : {u"a.jpg", u"A.jpg"})
        EXPECT_EQ(media.FindByName(name)->GetFileName(), name);

    Remove(u"\\F\\A.jpg");
    // With its own file gone, A.jpg must not be refreshed from a.jpg.
    EXPECT_FALSE(media.RefreshItemByName(u"A.jpg"));
    EXPECT_EQ(media.DeleteMedia(u"A.jpg").index, 1);
    // The repeated deletion finds no A.jpg, and a.jpg, whose file still exists, must not go in its
    // place. Once that file is removed too, even the spelling A.JPG takes it out.
    EXPECT_EQ(media.DeleteMedia(u"A.jpg").index, INVALID_MEDIA_INDEX) << "the change record of the same deletion";
    EXPECT_EQ(Listed(), "a.jpg");

    Remove(u"\\F\\a.jpg");
    EXPECT_EQ(media.DeleteMedia(u"A.JPG").index, 0);
}

TEST_F(MediaContainer, RenamesInPlaceOnlyToAFreeNameOfTheSameType)
{
    Show("Sub a.jpg b.jpg");
    // The names are refused because one is taken, one has another type and one has a type that is
    // not known.
    for (const auto* refused : {u"b.jpg", u"a.txt", u"a.zip"})
        EXPECT_FALSE(media.RenameMedia(u"a.jpg", refused));
    EXPECT_FALSE(media.RenameMedia(u"other.jpg", u"c.jpg"));

    // The file changes after the scan, so the 2 KB expected at the end can come only from reading
    // it again under its new name. B.jpg differs from the listed b.jpg in case and therefore
    // counts as free.
    Write(u"\\F\\a.jpg", std::string(2048, 'x'));
    Move(u"\\F\\a.jpg", u"\\F\\B.jpg");
    EXPECT_TRUE(media.RenameMedia(u"a.jpg", u"B.jpg"));
    // An extension means nothing in a folder's name, so this is no change of type.
    EXPECT_TRUE(media.RenameMedia(u"Sub", u"Sub.mp3"));
    EXPECT_EQ(Listed(), "Sub.mp3 B.jpg b.jpg");
    EXPECT_EQ(media.FindByName(u"a.jpg"), nullptr);
    EXPECT_EQ(media.FindByName(u"B.jpg")->GetFileSizeKB(), 2);
}

TEST_F(MediaContainer, KeepsTheCursorOnItsItemOrANeighbourThroughRemovals)
{
    Show("a.jpg b.jpg c.jpg d.jpg e.jpg f.jpg");
    media.MoveCurrent(2);
    // Each row gives a name to delete, its index, the item that follows and the cursor afterwards.
    // Deleting a.jpg before the cursor lowers its index from 2 to 1. Deleting the current c.jpg
    // moves it on to d.jpg. When e.jpg goes there is no next item, so the cursor falls back to
    // b.jpg, and an empty list gives "end -1".
    const std::tuple<std::u16string_view, int, std::string_view, std::string_view> steps[] = {
        {u"\\", INVALID_MEDIA_INDEX, "end", "c.jpg 2"},
        {u"f.jpg", 5, "end", "c.jpg 2"},
        {u"a.jpg", 0, "b.jpg", "c.jpg 1"},
        {u"c.jpg", 1, "d.jpg", "d.jpg 1"},
        {u"d.jpg", 1, "e.jpg", "e.jpg 1"},
        {u"e.jpg", 1, "end", "b.jpg 0"},
        {u"b.jpg", 0, "end", "end -1"},
    };
    for (const auto& [name, index, next, cursor] : steps) {
        const CMediaContainer::Removal removal = media.DeleteMedia(name);
        EXPECT_EQ(removal.index, index);
        EXPECT_EQ(NameAt(removal.next), next);
        EXPECT_EQ(Cursor(), cursor);
    }
}

TEST_F(MediaContainer, StopsTheCursorAtTheEnds)
{
    Show("a.jpg b.jpg c.jpg d.jpg");
    media.MoveCurrent(1);
    // From index 1 this step would overflow if it were added before being limited.
    media.MoveCurrent(std::numeric_limits<int>::max());
    EXPECT_EQ(Cursor(), "d.jpg 3");
    media.MoveCurrent(-5);
    EXPECT_EQ(Cursor(), "a.jpg 0");
    EXPECT_EQ(media.GetItemAt(-1), media.End());
    EXPECT_EQ(media.GetItemAt(4), media.End());
}

TEST_F(MediaContainer, WrapsASearchOnlyFromAnEndOfTheList)
{
    Show("a.jpg b.mp4 c.jpg d.mp4");
    // One "previous<>next" pair for each cursor position. For pictures the search wraps backwards
    // from a.jpg to c.jpg and forwards from d.mp4 to a.jpg. From c.jpg the next one is "end": only
    // d.mp4 follows, and c.jpg is not itself the last item.
    const std::pair<MediaType, std::string_view> cases[] = {
        {MEDIA_TYPE_IMAGE, "c.jpg<>c.jpg a.jpg<>c.jpg a.jpg<>end c.jpg<>a.jpg "},
        {MEDIA_TYPE_VIDEO, "d.mp4<>b.mp4 end<>d.mp4 b.mp4<>d.mp4 b.mp4<>b.mp4 "},
    };
    for (const auto& [type, expected] : cases) {
        std::string neighbours;
        media.MoveFirst();
        for (int step = 0; step < media.GetCount(); ++step, media.MoveCurrent(1))
            neighbours += NameAt(media.GetPrevOfType(type)) + "<>" + NameAt(media.GetNextOfType(type)) + " ";
        EXPECT_EQ(neighbours, expected);
    }
    EXPECT_EQ(NameAt(media.FindFirstOfType(MEDIA_TYPE_VIDEO)), "b.mp4");
    EXPECT_EQ(NameAt(media.FindFirstOfType(MEDIA_TYPE_MUSIC)), "end");
    EXPECT_EQ(NameAt(media.FindLastOfType(MEDIA_TYPE_IMAGE)), "c.jpg");
    // Without a match FindLastOfType() gives the first item, unlike FindFirstOfType(), which gives
    // End().
    EXPECT_EQ(NameAt(media.FindLastOfType(MEDIA_TYPE_MUSIC)), "a.jpg");
}

TEST_F(MediaContainer, CountsShowablePicturesAndOpensNoMoreThanAskedFor)
{
    Show("a.png b.png c.txt d.png e.png");
    // With false, pictures that cannot be decoded do not count, and so far none of these files
    // holds a picture.
    EXPECT_FALSE(media.HasItemsOfType(MEDIA_TYPE_IMAGE, false));
    EXPECT_TRUE(media.HasItemsOfType(MEDIA_TYPE_IMAGE));

    // The container is not told of the new contents, so the failed attempts above must not have
    // been remembered as final.
    for (const auto* name : {"b.png", "d.png", "e.png"})
        Write(PathOf(name), PngFile(FlatPicture({4, 4}, kRed)));
    EXPECT_EQ(media.CountShowableImages(2), 2);
    // b.png and d.png already make up the two asked for, so e.png must stay unopened; decoding a
    // whole folder to learn that there are two pictures would be slow.
    EXPECT_FALSE(static_cast<CImageItem*>(media.FindByName(u"e.png"))->IsThumbnailDecoded());
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_IMAGE, false), 3);
    EXPECT_EQ(media.GetCount(MEDIA_TYPE_IMAGE), 4);
}

TEST_F(MediaContainer, HoldsNoMoreMemoryWhileFilesComeAndGo)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer keeps a heap of its own";
#endif
    constexpr int kFiles = 100;
    std::string names;
    for (int number = 0; number < kFiles; ++number)
        names += "IMG_" + std::to_string(number) + ".jpg ";
    Show(names);
    const std::string listed = Listed();
    const auto heapAfter = [&](int changes) {
        for (int change = 0; change < changes; ++change) {
            const std::u16string name = u"IMG_" + FromUtf8(std::to_string(change % kFiles)) + u".jpg";
            media.DeleteMedia(name);
            media.AddMedia(name);
            // The recorded events would otherwise grow and be measured as a leak.
            events.clear();
        }
        return HeapInUse();
    };
    // The first round lets one-time allocations happen before the measurement.
    const std::size_t before = heapAfter(kFiles);
    EXPECT_LT(heapAfter(200 * kFiles), before + 20'000); // a byte lost at each change would be 20 kB
    // Each change moves a name to the end, so after whole rounds of kFiles the original order is
    // back.
    EXPECT_EQ(Listed(), listed);
}

TEST(ItemLists, KeepIndexesAndPositionsInStepThroughAnyChanges)
{
    // The list refers to these items and does not own them. The vector keeps its size, so their
    // addresses stay valid.
    std::vector<CDocumentItem> items(300);
    // A fixed seed repeats the same changes in each run, so a failure can be reproduced.
    std::mt19937 random(1);
    ItemList list;
    for (CMediaItem& item : items) {
        list.Append(item);
        // Each pass goes on with a chance of 2 in 5, about 0.67 removals for each item added. The
        // list therefore grows to around 100 items while it is being changed everywhere.
        while (!list.empty() && random() % 5 < 2) {
            const auto position = std::next(list.begin(), random() % list.size());
            // The item is taken before Erase(), after which the position may no longer be used.
            const CMediaItem& erased = **position;
            list.Erase(position);
            ASSERT_EQ(list.Find(erased), list.end());
        }
        if (random() % 60 == 0) {
            // SortedOrder() serves here to get the position of each item; the shuffle then makes
            // an arbitrary order for Reorder().
            std::vector<ItemList::Position> order = SortedOrder(list, SORT_BY_NAME, true);
            std::ranges::shuffle(order, random);
            list.Reorder(std::move(order));
        }

        int index = 0;
        // After each batch the list is walked once, and the lookups by index, by position and by
        // item must all agree with the walk.
        for (auto position = list.begin(); position != list.end(); ++position, ++index) {
            ASSERT_EQ(list.At(index), position);
            ASSERT_EQ(list.IndexOf(position), index);
            ASSERT_EQ(list.Find(**position), position);
        }
    }
}

} // namespace
