// A library that ends the process through exit() while the gallery's windows are open, as Qt does when the display
// goes. Without a display to take away, the gallery runs in this process.
#include "platform/host/AbruptEnd.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

namespace {

class SuddenExit : public GalleryTest {};

TEST_F(SuddenExit, WhileTheViewerIsOpenEndsTheGalleryAtOnceInOneLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the UI thread is to be there
    Write(u"\\P\\red.jpg", JpegFile(FlatPicture({320, 240}, kRed)));
    BrowseAll(u"\\P");
    Press(VK_RETURN);
    ASSERT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");

    // The status is the program's own: whatever the library says, this is no success.
    EXPECT_EXIT(OnUi([] {
                    const platform::AbruptEnd end;
                    std::exit(EXIT_SUCCESS);
                }),
                testing::ExitedWithCode(1), "^lumetta: [^\n]+\n$");
}

} // namespace
