// A contact's file: reading its name, and setting its photo.
#include "platform/phone/VCard.h"
#include "tests/fuzz/Fuzz.h"

#include <QByteArrayList>

using namespace platform;

namespace {

// Splits at "\n" alone, so a line from a CRLF card keeps its "\r", and text that ends in "\n"
// gives a last, empty line.
QByteArrayList Lines(std::string_view text)
{
    return QByteArray(text.data(), std::ssize(text)).split('\n');
}

// A line may go when it names a photo, or when it can continue one that went.
void ExpectOtherLinesKept(std::string_view before, std::string_view after)
{
    const QByteArrayList kept = Lines(after);
    qsizetype next = 0;
    bool inPhoto = false;
    bool softBreak = false;
    for (const QByteArray& line : Lines(before)) {
        const bool continues =
            softBreak || line.startsWith(' ') || line.startsWith('\t') || (!line.contains(':') && !line.contains(';'));
        inPhoto = line.toUpper().contains("PHOTO") || (inPhoto && continues);
        // Noted before the skip below, since a photo's own lines can end in "=": after "AA==\r"
        // the blank line may go as well, and "AGENT:\r" is the next that must stay.
        softBreak = line.endsWith('=') || line.endsWith("=\r");
        if (inPhoto)
            continue;
        // A missing line gives -1, so next becomes 0. Otherwise the search resumes behind the
        // match, which checks the order and makes each duplicate find a copy of its own.
        next = kept.indexOf(line, next) + 1;
        ASSERT_GT(next, 0) << "lost: " << line.toStdString();
    }
}

TEST_F(DeviceTest, VCard)
{
    // The byte order mark is a literal of its own, as "\xBF" would take the "be" of "begin" for
    // more hex digits.
    const Seeds seeds{
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:Zo=\r\n=EB;A\r\nPHOTO;BASE64:\r\nAA=="
        "\r\n\r\n"
        "AGENT:\r\nBEGIN:VCARD\r\nPHOTO:x\r\nEND:VCARD\r\nEND:VCARD\r\n",
        "\xEF\xBB\xBF"
        "begin:vcard\nversion:3.0\nitem1.photo;ENCODING=b:AA\n\tAA\nFN:Ada\\, Li\n nd\\n\nend:vcard",
        "BEGIN:VCARD\nVERSION:4.0\nTEL:1\nEND:VCARD\nBEGIN:VCARD\nFN:Next\nEND:VCARD\n",
    };
    // The card doubles as the photo, so the picture's bytes are as arbitrary as the text.
    Fuzz(seeds, [](std::string_view card) {
        const std::optional<std::string> name = NameInCard(card);
        const std::optional<std::string> changed = CardWithPhoto(card, card);
        ASSERT_EQ(changed.has_value(), name.has_value());
        if (!changed)
            return;
        EXPECT_EQ(NameInCard(*changed), name);
        EXPECT_EQ(CardWithPhoto(*changed, "GIF"), CardWithPhoto(card, "GIF")) << "the earlier photo has left a trace";
        ExpectOtherLinesKept(card, *changed);
    });
}

} // namespace
