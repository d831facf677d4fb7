#include "media/library/MediaContainer.h"
#include "platform/Text.h"
#include "shell/properties/PropertyRows.h"
#include "tests/gallery/BrowserFixture.h"
#include "tests/support/Videos.h"

namespace {

constexpr std::u16string_view kProperties = u"PropertiesView";
constexpr POINT kPictureBox{121, 86};

class Properties : public BrowserFixture {
protected:
    static Texts Rows(std::u16string_view name, bool videoDecoded = true)
    {
        return OnUi([&] {
            Texts rows;
            for (const PropertyRow& row : DescribeItem(*CMediaContainer::getInstance()->FindByName(name), videoDecoded))
                rows.push_back(row.label + row.value);
            return rows;
        });
    }
};

TEST_F(Properties, DescribeEachTypeOfItem)
{
    std::string photo = JpegFile(FlatPicture({64, 48}, kRed), {.gps = {{{48, 51, 29.5}, {2, 17, 40}, 35.5}}});
    photo.resize(1536 * 1024);
    Add(u"\\Pics\\Sea.side.JPG", photo);
    SetModified(u"\\Pics\\Sea.side.JPG", {.wYear = 2024, .wMonth = 5, .wDay = 7, .wHour = 9, .wMinute = 3});
    Add(u"\\Pics\\clip.mp4", VideoBytes());
    Add(u"\\Pics\\note.txt", std::string(512, 'x'));
    Add(u"\\Pics\\v1.0\\a.zip", std::string(1024, 'x'));
    Add(u"\\Pics\\v1.0\\b.txt", std::string(1024, 'x'));
    Add(u"\\Pics\\v1.0\\Deeper\\not counted.txt");
    BrowseAll(u"\\Pics");

    EXPECT_EQ(Rows(u"Sea.side.JPG"), (Texts{u"Name : Sea.side", u"Type :  JPG", u"Date : 2024/05/07 09:03",
                                            u"Size : 1.50MB, 64x48", u"Position :48˚51´29.50˝, 2˚17´40.00˝, 35.5m"}));
    EXPECT_EQ(Rows(u"note.txt").back(), u"Size : 0.50KB");

    const Texts folder = Rows(u"v1.0");
    EXPECT_EQ((Texts{folder[0], folder[1], folder[3], folder[4]}),
              (Texts{u"Name : v1.0", u"Type :  Folder", u"Size : 2.00KB", u"Contents : 1 folder, 2 files"}));

    EXPECT_TRUE(Rows(u"clip.mp4")[3].ends_with(u"KB, 176x144"));
    EXPECT_EQ(Rows(u"clip.mp4").back(), u"Length : 00:00:01");
    EXPECT_TRUE(Rows(u"clip.mp4", false).back().ends_with(u"KB"));

    EXPECT_EQ(OnUi([] {
                  return Texts{FormatSize(1023.99), FormatSize(1024), FormatDuration(3'725'000)};
              }),
              (Texts{u"1023.99KB", u"1.00MB", u"01:02:05"}));
}

TEST_F(Properties, ShowTheFocusedItemAndGiveWayToWhatWasUnderneath)
{
    AddPicture(u"\\Pics\\a.png", kGreen);
    AddPicture(u"\\Pics\\b.png", kYellow);
    Browse(u"\\Pics");
    Choose({u"Properties"});
    EXPECT_EQ(FrontWindowClass(), kProperties);
    EXPECT_TRUE(IsNear(Pixel(kPictureBox), kGreen));
    EXPECT_EQ(CheckedEntries(), Texts{u"1. Basic info"});
    Choose({u"1. Basic info"});
    EXPECT_TRUE(IsNear(Pixel(kPictureBox), kGreen));
    TapSoftKey(u"Done");
    EXPECT_EQ(SoftKeys(), (Texts{u"Up", u"Menu"}));

    TapCell(1);
    Choose({u"Properties"});
    EXPECT_TRUE(IsNear(Pixel(kPictureBox), kYellow));
    TapTitleButton();
    EXPECT_EQ(FrontWindowClass(), u"IMAGEMEDIAVIEW");
}

TEST_F(Properties, FollowTheScreenAsItTurns)
{
    AddPictures(1);
    Browse(u"\\Pics");
    Choose({u"Properties"});
    TurnScreen();
    EXPECT_EQ(FrontWindowRect().Width(), 400);
    EXPECT_TRUE(IsNear(Pixel({46, 87}), kRed));
}

TEST_F(Properties, CloseWhenTheirOwnItemGoes)
{
    AddPictures(3);
    Browse(u"\\Pics");
    Choose({u"Properties"});
    Remove(u"\\Pics\\01.png");
    WaitForChanges();
    EXPECT_EQ(FrontWindowClass(), kProperties);

    Remove(u"\\Pics\\00.png");
    WaitForChanges();
    EXPECT_EQ(FrontWindowClass(), u"QUILLARC");
    Choose({u"Properties"});
    EXPECT_EQ(FrontWindowClass(), kProperties);
}

} // namespace
