/*
 * Runs whole cards through NameInCard and CardWithPhoto and compares the results byte for byte.
 * The cards mix versions, line ends, folded lines, soft line breaks and nested cards, as these
 * decide where a property begins and ends.
 */
#include "platform/phone/VCard.h"

#include <QByteArrayList>
#include <gmock/gmock.h>

using namespace platform;

namespace {

TEST(VCard, GivesTheNameToShow)
{
    // FN wins over N wherever it stands, and N is turned round to "Ada Lind". Unfolding drops the
    // line break and one space, so "Li" and "nd" join. A complete card without a name gives an
    // empty string, while text that is no complete card gives no value.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"BEGIN:VCARD\r\nN:Lind;Ada\r\nfn;LANGUAGE=en:Dr Ada Li\r\n nd\\, PhD\r\nEND:VCARD\r\n", "Dr Ada Lind, PhD"},
        {"\xEF\xBB\xBF"
         "begin:vcard\nN:Lind;Ada;;;\nend:vcard",
         "Ada Lind"},
        {"BEGIN:VCARD\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=\r\n=AB: home\r\nEND:VCARD\r\n", "Zoë: home"},
        {"BEGIN:VCARD\nAGENT:\nBEGIN:VCARD\nFN:Agent\nEND:VCARD\nFN:Star\nEND:VCARD\n", "Star"},
        {"BEGIN:VCARD\nTEL:1\nEND:VCARD\n", ""},
        {"BEGIN:VCARD\nFN:Cut short", std::nullopt},
        {"BEGIN:VCALENDAR\nEND:VCALENDAR\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [card, name] : cases)
        EXPECT_EQ(NameInCard(card), name) << card;
}

TEST(VCard, ChangesNothingButThePhoto)
{
    // The input is before, oldPhoto, between and after; in the result the old photo is gone and
    // the new one stands right before the first END:VCARD, with the card's own line ends. Its form
    // follows VERSION, and R0lG is "GIF" in Base64. Text that merely looks like a photo, such as
    // PHOTO:b after a soft break, and the second card stay as they are.
    const struct {
        std::string before, oldPhoto, between, newPhoto, after;
    } cases[] = {
        {"BEGIN:VCARD\r\nVERSION:3.0\r\n", "item1.photo;ENCODING=b:AAAA\r\n BBBB\r\nPHOTO;VALUE=uri:file:///a\r\n",
         "NOTE:\xFF folded\r\n PHOTO:text\r\nX-PHOTO:1\r\n", "PHOTO;ENCODING=b;TYPE=GIF:R0lG\r\n",
         "END:VCARD\r\nBEGIN:VCARD\r\nPHOTO:other\r\nEND:VCARD\r\n"},
        {"BEGIN:VCARD\r\nVERSION:2.1\r\n", "PHOTO;BASE64:\r\nAAAA\r\nBB==\r\n\r\n",
         "NOTE;QUOTED-PRINTABLE:a=\r\nPHOTO:b\r\n", "PHOTO;ENCODING=BASE64;TYPE=GIF:R0lG\r\n\r\n", "END:VCARD\r\n"},
        {"BEGIN:VCARD\nVERSION:4.0\n", "", "FN:Ada\n", "PHOTO:data:image/gif;base64\\,R0lG\n", "END:VCARD"},
        {"BEGIN:VCARD\n", "PHOTO;TYPE=\n JPEG:AAAA\n", "ADR;LABEL=\"Folded before\n  the colon\":;;Street\n",
         "PHOTO;ENCODING=b;TYPE=GIF:R0lG\n", "END:VCARD\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardWithPhoto(c.before + c.oldPhoto + c.between + c.after, "GIF"),
                  c.before + c.between + c.newPhoto + c.after);
    EXPECT_FALSE(CardWithPhoto("BEGIN:VCARD\n", "GIF"));
}

// Searching the head again at every line would outlast the test's time limit.
TEST(VCard, ReadsManySoftBreaksAfterALongHead)
{
    // The last soft break joins FN:Note to the long property, so the first real name is Ada.
    const QByteArray note = QByteArray(1 << 20, 'X') + ";QUOTED-PRINTABLE" + QByteArray(":=\n").repeated(1 << 18);
    EXPECT_EQ(NameInCard("BEGIN:VCARD\n" + note.toStdString() + "FN:Note\nFN:Ada\nEND:VCARD\n"), "Ada");
}

TEST(VCard, FoldsALongPhoto)
{
    // The 400 bytes become 536 Base64 characters, far more than the 75 bytes a line may have.
    // Taking out each line break with the space after it must give back the one long line.
    const QByteArray picture = QByteArray("\xFF\xD8 picture").repeated(40);
    auto card =
        QByteArray::fromStdString(CardWithPhoto("BEGIN:VCARD\nEND:VCARD\n", picture.toStdString()).value_or(""));
    for (const QByteArray& line : card.split('\n'))
        EXPECT_LE(line.size(), 75);
    EXPECT_EQ(card.replace("\n ", ""),
              "BEGIN:VCARD\nPHOTO;ENCODING=b;TYPE=JPEG:" + picture.toBase64() + "\nEND:VCARD\n");
}

} // namespace
