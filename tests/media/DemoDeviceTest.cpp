/*
 * Runs the lumetta-demo program on a device folder that already holds one file, then scans the
 * picture folder through the container and checks the kinds, positions and durations of the items
 * found.
 */
#include "media/imaging/ImageCtrl.h"
#include "media/library/MediaContainer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DeviceTest.h"

#include <QCoreApplication>

#include <set>

namespace {

using DemoDevice = DeviceTest;

TEST_F(DemoDevice, HoldsEveryKindOfFileReadablyAndKeepsWhatWasThere)
{
    const std::u16string pictures = u"\\My Documents\\My Pictures";
    // Written before the program runs and read back after it, so an overwritten or deleted file
    // shows.
    Write(pictures + u"\\Read me.txt", "my own");
    ASSERT_TRUE(RunsToSuccess(
        {QCoreApplication::applicationDirPath().toStdString() + "/lumetta-demo", DeviceFolder(), CardFolder()}));
    EXPECT_EQ(Contents(pictures + u"\\Read me.txt"), "my own");
    EXPECT_FALSE(Names(u"\\Storage Card").empty());

    CMediaContainer& container = *CMediaContainer::getInstance();
    container.ScanFolder(pictures);
    container.ApplyFilter();
    std::set<MediaType> types;
    int positions = 0;
    for (CMediaItem* item : container.Items()) {
        types.insert(item->GetMediaType());
        item->ReadGpsInfo();
        positions += item->HasGpsInfo();
        // Comparing the two truths checks both directions: a video without a duration fails, and
        // so does any other item with one.
        EXPECT_EQ(item->GetDuration() > 0, item->GetMediaType() == MEDIA_TYPE_VIDEO);
    }
    EXPECT_EQ(types.size(), 5U);
    EXPECT_EQ(positions, 1);
    EXPECT_EQ(container.GetCount(MEDIA_TYPE_IMAGE, false), container.GetCount(MEDIA_TYPE_IMAGE, true));
    CMediaContainer::releaseInstance();
    CImageCtrl::releaseInstance();
}

} // namespace
