/*
 * Checks how a picture becomes the photo in a contact's vCard, once through the gallery's menu and
 * otherwise by calling AssignContactPicture directly. The fixture puts the same cards on disk for
 * each test, the test answers the dialog, and the card is then read back and its photo decoded. A
 * failure shows in the call's result and in a card that keeps its old bytes.
 */
#include "views/setas/CallerPicture.h"

#include "platform/Errors.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/Pictures.h"

#include <QByteArray>

namespace {

constexpr int kContactList = 100;
// Ada's file name sorts after Ben's but her own name sorts before his, so the order of the list
// tells which one is used.
constexpr std::u16string_view kAda = u"\\Windows\\Contacts\\z.vcf";
constexpr std::u16string_view kBen = u"\\Windows\\Contacts\\ben.VCF";
const std::string kAdasCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada\r\nPHOTO;ENCODING=b:b2xk\r\nEND:VCARD\r\n";
// With no FN line, this contact is listed by its file name without the extension.
const std::string kBensCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nEND:VCARD\r\n";

class CallerPicture : public GalleryTest {
protected:
    CallerPicture()
    {
        Write(kAda, kAdasCard);
        Write(kBen, kBensCard);
        Write(u"\\Windows\\Contacts\\damaged.vcf");
    }

    SavedPicture PhotoOf(std::u16string_view contact) const
    {
        const std::string card = Contents(contact);
        // The text taken starts at this colon and can hold line breaks, which fromBase64 skips by
        // default. In a card without PHOTO, start is npos and substr throws.
        const std::size_t start = card.find(':', card.find("PHOTO"));
        return ReadPicture(
            QByteArray::fromBase64(card.substr(start, card.find("\nEND:") - start).c_str()).toStdString());
    }

    HRESULT Assign(std::string_view picture, int button = IDOK)
    {
        Write(u"\\picture", picture);
        // The call writes here by reference while its dialog is open, so it has to end before this
        // function returns.
        HRESULT result = E_PENDING;
        StartOnUi([&] { result = AssignContactPicture(nullptr, u"\\picture"); });
        Answer(button);
        return result;
    }
};

TEST_F(CallerPicture, GoesToTheChosenContactWithoutThePhotosPrivateData)
{
    Write(u"\\Pics\\a.jpg", JpegFile(QuadrantPicture({640, 480}), {.gps = ExifPosition(), .profile = ColorProfile()}));
    Browse(u"\\Pics");
    Choose({u"Set as", u"Caller ID"});
    EXPECT_EQ(ListRows(kContactList), (Texts{u"Ada", u"ben"}));
    PickRow(kContactList, 1);
    Answer(IDOK);

    const SavedPicture photo = PhotoOf(kBen);
    EXPECT_EQ(photo.format, "jpeg");
    EXPECT_EQ(photo.size, (SIZE{100, 75}));
    EXPECT_TRUE(HasQuadrants(photo.pixels));
    EXPECT_FALSE(photo.hasExif);
    EXPECT_EQ(photo.extras.profile, "");
    EXPECT_EQ(Contents(kAda), kAdasCard);
}

TEST_F(CallerPicture, KeepsItsFormatAndIsOnlyEverShrunk)
{
    // The longer side is limited to 100. 200 by 300 becomes 66 by 100 with the fraction dropped,
    // and 1000 by 2 keeps a height of 1 instead of 0.
    const std::tuple<std::string, const char*, SIZE> cases[] = {
        {BmpFile(QuadrantPicture({200, 300})), "bmp", {66, 100}},
        {PngFile(QuadrantPicture({80, 60})), "png", {80, 60}},
        {GifFile(QuadrantPicture({1000, 2})), "gif", {100, 1}},
    };
    for (const auto& [file, format, size] : cases) {
        EXPECT_EQ(Assign(file), S_OK);
        EXPECT_EQ(PhotoOf(kAda).format, format);
        EXPECT_EQ(PhotoOf(kAda).size, size);
    }
}

TEST_F(CallerPicture, StaysTheOldOneAfterAnyFailure)
{
    const QImage picture = QuadrantPicture({80, 60});
    EXPECT_EQ(Assign(BmpFile(picture), IDCANCEL), E_ABORT);
    EXPECT_TRUE(FAILED(Assign("no picture")));
    EXPECT_TRUE(FAILED(Assign(WbmpFile(picture)))); // it has no encoder
    // Base64 writes four characters for three bytes, so room for the bare picture is too little
    // for the card. The limit comes last to let the earlier cases fail for their own reasons.
    FailWritesAfter(BmpFile(picture).size());
    EXPECT_EQ(Assign(BmpFile(picture)), HResultFromError(ERROR_DISK_FULL));
    EXPECT_EQ(Contents(kAda), kAdasCard);
}

TEST_F(CallerPicture, NeedsAContact)
{
    Remove(u"\\Windows\\Contacts");
    EXPECT_EQ(Assign(PngFile(QuadrantPicture({8, 8}))), E_ABORT);
}

} // namespace
