/*
 * Checks how the path model tells the storage card from the device and which folder it returns to
 * when the root is switched. It needs real folders, because the way back depends on whether the
 * remembered one still exists.
 */
#include "shell/browser/PathMenu.h"
#include "tests/support/DeviceTest.h"

namespace {

using PathModel = DeviceTest;

TEST_F(PathModel, TellsTheCardFromTheDeviceByWholeNames)
{
    const std::pair<std::u16string, PathRoot> cases[] = {{u"\\Storage Card\\DCIM", ROOT_CARD},
                                                         {u"\\STORAGE CARD", ROOT_CARD},
                                                         {u"\\Storage Cards", ROOT_DEVICE},
                                                         {u"", ROOT_DEVICE}};
    // One model serves all cases, so a root left over from the previous path would show.
    CPathMenu model;
    for (const auto& [path, root] : cases) {
        model.Rebuild(path);
        EXPECT_EQ(model.GetRootId(), root) << testing::PrintToString(path);
    }
}

TEST_F(PathModel, LeadsBackFromTheCardToTheFolderThatWasLeftWhileItExists)
{
    MakeFolder(u"\\Trips\\Rome");
    CPathMenu model;
    model.Rebuild(u"\\Trips\\Rome");
    model.SwitchRoot(true);
    model.PushFolder(u"DCIM");
    EXPECT_EQ(model.GetPath(), u"\\Storage Card\\DCIM");
    model.SwitchRoot(false);
    EXPECT_EQ(model.GetPath(), u"\\Trips\\Rome");

    model.SwitchRoot(true);
    Remove(u"\\Trips");
    PullCard();
    // Both the remembered folder and the card are gone, so only the device's root, the empty path,
    // is left.
    model.SwitchRoot(false);
    EXPECT_EQ(model.GetPath(), u"");
    EXPECT_EQ(model.GetRootId(), ROOT_DEVICE);
}

} // namespace
