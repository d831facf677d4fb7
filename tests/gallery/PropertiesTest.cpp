/*
 * Checks the properties view in two ways: the text of its rows, taken straight from the function
 * that describes an item, and the window itself, through menus, pixels and window classes. The row
 * tests add files and browse their folder first, since items are looked up by name in the loaded
 * list.
 */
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
    // Joins label and value without a separator, so the uneven spaces in the expected texts belong
    // to the rows themselves. The name must be in the browsed list, as the result of the search is
    // used directly.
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
    // Padding after the JPEG data brings the file to exactly 1.5 MB and leaves the picture
    // readable.
    photo.resize(1536 * 1024);
    Add(u"\\Pics\\Sea.side.JPG", photo);
    SetModified(u"\\Pics\\Sea.side.JPG", {.wYear = 2024, .wMonth = 5, .wDay = 7, .wHour = 9, .wMinute = 3});
    Add(u"\\Pics\\clip.mp4", VideoBytes());
    Add(u"\\Pics\\note.txt", std::string(512, 'x'));
    // A dot in a folder's name starts no extension: the name stays whole and the type is Folder.
    Add(u"\\Pics\\v1.0\\a.zip", std::string(1024, 'x'));
    Add(u"\\Pics\\v1.0\\b.txt", std::string(1024, 'x'));
    Add(u"\\Pics\\v1.0\\Deeper\\not counted.txt");
    BrowseAll(u"\\Pics");

    EXPECT_EQ(Rows(u"Sea.side.JPG"), (Texts{u"Name : Sea.side", u"Type :  JPG", u"Date : 2024/05/07 09:03",
                                            u"Size : 1.50MB, 64x48", u"Position :48˚51´29.50˝N, 2˚17´40.00˝E, 35.5m"}));
    EXPECT_EQ(Rows(u"note.txt").back(), u"Size : 0.50KB");

    const Texts folder = Rows(u"v1.0");
    // Index 2 is left out; in the photo's rows that place holds the date, which is not set here.
    // The size adds up the two files directly inside, 2 x 1024 bytes, without the one in Deeper.
    EXPECT_EQ((Texts{folder[0], folder[1], folder[3], folder[4]}),
              (Texts{u"Name : v1.0", u"Type :  Folder", u"Size : 2.00KB", u"Contents : 1 folder, 2 files"}));

    EXPECT_TRUE(Rows(u"clip.mp4")[3].ends_with(u"KB, 176x144"));
    EXPECT_EQ(Rows(u"clip.mp4").back(), u"Length : 00:00:01");
    EXPECT_TRUE(Rows(u"clip.mp4", false).back().ends_with(u"KB"));

    EXPECT_EQ(OnUi([] {
                  // Sizes are passed in KB, durations in milliseconds: 3,725 seconds are 1 hour, 2
                  // minutes and 5 seconds.
                  return Texts{FormatSize(1023.99), FormatSize(1024), FormatDuration(3'725'000)};
              }),
              (Texts{u"1023.99KB", u"1.00MB", u"01:02:05"}));
}

TEST_F(Properties, ShowEachCoordinateWithItsSideOfTheGlobe)
{
    // Seconds are rounded before they carry: 59.9999 becomes 60.00 and turns 11´ into 12´, while
    // 59.9949 stays 59.99. Fractions move down, so 43.5˚ and 10.5´ give 43˚40´30˝. A minus sign in
    // a coordinate means south or west, even against the letter N. A letter that is missing or
    // unknown is left out. Altitude reference 1 makes the height negative, but never twice, and a
    // height that rounds to zero has no sign. Degrees stop at 2147483647.
    const std::pair<ExifPosition, std::u16string_view> cases[] = {
        {{{48, 51, 29.5}, {2, 17, 40}, 35.5, 'N', 'E', 0}, u"48˚51´29.50˝N, 2˚17´40.00˝E, 35.5m"},
        {{{33, 51, 36}, {151, 11, 59.9999}, 100, 'S', 'W', 1}, u"33˚51´36.00˝S, 151˚12´0.00˝W, -100.0m"},
        {{{40, 41, 21.2}, {74, 2, 40.2}, 10, 'N', 'W'}, u"40˚41´21.20˝N, 74˚2´40.20˝W, 10.0m"},
        {{{0, 59, 59.996}, {18, 25, 0}, 0, 'S', 'E', 1}, u"1˚0´0.00˝S, 18˚25´0.00˝E, 0.0m"},
        {{{89, 59, 59.996}, {179, 59, 59.9949}, 8848.9, 'N', 'W', 0}, u"90˚0´0.00˝N, 179˚59´59.99˝W, 8848.9m"},
        {{{22, 54.25, 0}, {43.5, 10.5, 0}, 5, 'S', 'W'}, u"22˚54´15.00˝S, 43˚40´30.00˝W, 5.0m"},
        {{{12, 0, 61.5}, {7, 60, 0}, 0.5, 's', 'e'}, u"12˚1´1.50˝S, 8˚0´0.00˝E, 0.5m"},
        {{{48, 8, 13.5}, {11, 34, 31}, 519, 0, 'N', 2}, u"48˚8´13.50˝, 11˚34´31.00˝, 519.0m"},
        {{{48, 8, 13.5}, {11, 34, 31}, 519, 'X', 0, 1}, u"48˚8´13.50˝, 11˚34´31.00˝, -519.0m"},
        {{{-33, 51, 36}, {-151, 12, 0}, 58, 'N', 'W'}, u"33˚51´36.00˝S, 151˚12´0.00˝W, 58.0m"},
        {{{0, -30, 0}, {70, 40, 0}, -5, 0, 'E'}, u"0˚30´0.00˝S, 70˚40´0.00˝E, -5.0m"},
        {{{4294967295, 30, 0}, {2147483647, 59, 59.996}, -1.5, 'N', 'E', 1},
         u"2147483647˚59´59.99˝N, 2147483647˚59´59.99˝E, -1.5m"},
        {{{-2147483648, 0, 0}, {0, 0, -0.5}, -0.04, 'S', 0}, u"2147483647˚59´59.99˝S, 0˚0´0.50˝W, 0.0m"},
        {{{1, 0, 0}, {1, 0, 0}, 0.04, 'N', 'E', 1}, u"1˚0´0.00˝N, 1˚0´0.00˝E, 0.0m"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Add(Format(u"\\Pics\\%02d.jpg", i), JpegFile(FlatPicture({8, 8}, kRed), {.gps = cases[i].first}));
    BrowseAll(u"\\Pics");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Rows(Format(u"%02d.jpg", i)).back(), Format(u"Position :%s", cases[i].second)) << i;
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
    // Choosing the entry that is already checked must leave the view as it is.
    Choose({u"1. Basic info"});
    EXPECT_TRUE(IsNear(Pixel(kPictureBox), kGreen));
    TapSoftKey(u"Done");
    EXPECT_EQ(SoftKeys(), (Texts{u"Up", u"Menu"}));

    TapCell(1);
    Choose({u"Properties"});
    EXPECT_TRUE(IsNear(Pixel(kPictureBox), kYellow));
    // The tap on the cell had opened the viewer, so closing the properties leads back there and
    // not to the browser.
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
    // After the turn the picture box lies elsewhere, so this point differs from the one used
    // upright.
    EXPECT_TRUE(IsNear(Pixel({46, 87}), kRed));
}

TEST_F(Properties, CloseWhenTheirOwnItemGoes)
{
    AddPictures(3);
    Browse(u"\\Pics");
    Choose({u"Properties"});
    // Another item's removal leaves the view open; only the loss of the item it shows closes it.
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
