/*
 * Reads a name from a card or puts a photo into it, without ever building the card anew. Parse
 * cuts the text into properties with TakeProperty, and each property is a view into the caller's
 * text, which therefore has to outlive the Card. CardWithPhoto relies on this: it uses the
 * addresses of the views to copy what lies between the old photos byte for byte.
 */
#include "platform/phone/VCard.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr qsizetype kLineLength = 75;

// A property as it stands in the file, with the lines that continue it and their line ends.
struct Property {
    std::string_view text;

    // The name and the parameters, in capitals.
    QByteArray Head() const
    {
        const std::string_view head = text.substr(0, text.find(':'));
        return QByteArray(head.data(), static_cast<qsizetype>(head.size())).toUpper();
    }

    // A group may stand before the name, as in "item1.PHOTO".
    bool Is(const char* name) const { return Head().split(';').front().split('.').back() == name; }
    bool IsQuotedPrintable() const { return Head().contains("QUOTED-PRINTABLE"); }

    QString Value() const
    {
        // Without a colon find gives npos, and npos + 1 wraps to 0, so the whole text is the
        // value.
        const std::string_view raw = text.substr(text.find(':') + 1);
        QByteArray value = QByteArray(raw.data(), static_cast<qsizetype>(raw.size())).replace("\r", "");
        // Soft line breaks have to go before decoding, which would take their "=" for the start of
        // an escape. As the "\r" are already out, "=\n" matches both kinds of line end.
        if (IsQuotedPrintable())
            value = QByteArray::fromPercentEncoding(value.replace("=\n", ""), '=');
        value.replace("\n ", "").replace("\n\t", "");
        return (Head().contains("CHARSET=ISO-8859-1") ? QString::fromLatin1(value) : QString::fromUtf8(value))
            .trimmed();
    }

    // Besides folding, version 2.1 has soft line breaks, and pictures whose lines are not indented.
    bool IsContinuedBy(std::string_view line, bool hasSoftBreaks) const
    {
        // A line with neither ":" nor ";" can't begin a property. This holds for an empty line
        // too, so the one that closes a picture belongs to the picture and is removed with it.
        return line.starts_with(' ') || line.starts_with('\t') || line.find_first_of(":;") == std::string_view::npos ||
               (hasSoftBreaks && (text.ends_with("=\r\n") || text.ends_with("=\n")));
    }
};

using Card = std::vector<Property>;

Property TakeProperty(std::string_view& rest)
{
    // Empty, but already pointing at the start of the rest, so that it can grow line by line over
    // adjoining bytes.
    Property property{rest.substr(0, 0)};
    std::optional<bool> hasSoftBreaks; // known once the head, which may be folded too, is whole
    while (!rest.empty()) {
        // Takes the line with its "\n". In "A:1\nB" the break is at 3, so 4 bytes are taken; for
        // the "B" left over, npos is cut to 0 and 1 byte is taken. Each round thus takes at least
        // one byte.
        const std::string_view line = rest.substr(0, std::min(rest.find('\n'), rest.size() - 1) + 1);
        if (!property.text.empty() && !property.IsContinuedBy(line, hasSoftBreaks.value_or(false)))
            break;
        property.text = {property.text.data(), property.text.size() + line.size()};
        rest.remove_prefix(line.size());
        if (!hasSoftBreaks && line.find(':') != std::string_view::npos)
            hasSoftBreaks = property.IsQuotedPrintable();
    }
    return property;
}

// The first card's own properties from BEGIN to END, without those of a card inside it; empty when it has no end.
Card Parse(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    Card card;
    for (int depth = 0; !text.empty();) {
        const Property property = TakeProperty(text);
        depth += property.Is("BEGIN") ? 1 : 0;
        if (depth == 1)
            card.push_back(property);
        // The depth falls only after the END was stored, so a card that is returned has its BEGIN
        // in front and its END at the back. An inner card goes from 1 to 2 and back to 1, and its
        // END, met at 2, is not stored.
        if (depth > 0 && property.Is("END") && --depth == 0)
            return card.front().Value().compare(u"VCARD", Qt::CaseInsensitive) == 0 ? card : Card();
    }
    return {};
}

QString ValueIn(const Card& card, const char* name)
{
    const auto found = std::ranges::find_if(card, [name](const Property& property) { return property.Is(name); });
    return found != card.end() ? found->Value() : QString();
}

QByteArray PictureType(std::string_view picture)
{
    constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\x89PNG", "PNG"}, {"GIF", "GIF"}, {"BM", "BMP"}};
    for (const auto& [signature, type] : kSignatures) {
        if (picture.starts_with(signature))
            return type;
    }
    return "JPEG";
}

std::string PhotoProperty(const QString& version, std::string_view picture, const QByteArray& lineEnd)
{
    const bool oldest = version == u"2.1";
    const QByteArray type = PictureType(picture);
    QByteArray line = "PHOTO;ENCODING=" + QByteArray(oldest ? "BASE64" : "b") + ";TYPE=" + type + ':';
    if (version == u"4.0")
        line = "PHOTO:data:image/" + type.toLower() + ";base64\\,";
    line += QByteArray(picture.data(), static_cast<qsizetype>(picture.size())).toBase64();

    // A continued line spends one of its 75 bytes on the leading blank, hence steps of 74. A line
    // of 200 bytes is cut into 75, 74 and 51.
    QByteArray folded = line.left(kLineLength) + lineEnd;
    for (qsizetype start = kLineLength; start < line.size(); start += kLineLength - 1)
        folded += ' ' + line.mid(start, kLineLength - 1) + lineEnd;
    // In version 2.1 an empty line marks the end of BASE64 data.
    return (oldest ? folded + lineEnd : folded).toStdString();
}

} // namespace

std::optional<std::string> NameInCard(std::string_view text)
{
    const Card card = Parse(text);
    if (card.empty())
        return std::nullopt;
    QString name = ValueIn(card, "FN");
    if (name.isEmpty()) {
        const QStringList parts = ValueIn(card, "N").split(';'); // the family name, then the given one
        // "Family;Given" becomes "Given Family". A missing part is empty, and simplified() below
        // removes the blank left over.
        name = parts.value(1) + ' ' + parts.value(0);
    }
    static const QRegularExpression kEscaped(R"(\\(.))");
    // "\n" has to become a blank before the other escapes lose their backslash, or a stray "n"
    // would stay in the name.
    return name.replace("\\n", " ").replace(kEscaped, "\\1").simplified().toStdString();
}

std::optional<std::string> CardWithPhoto(std::string_view text, std::string_view picture)
{
    const Card card = Parse(text);
    if (card.empty())
        return std::nullopt;

    std::string result;
    // Starts at the very beginning of the text, so a byte order mark and whatever stands before
    // BEGIN are kept. From here on it marks the first byte not yet copied or dropped.
    const char* copied = text.data();
    for (const Property& property : card) {
        if (property.Is("PHOTO")) {
            result.append(copied, property.text.data());
            copied = property.text.data() + property.text.size();
        }
    }
    // The last property is the END of the card, so the new photo goes in right before it, with the
    // line end that the BEGIN line has.
    const char* end = card.back().text.data();
    result.append(copied, end);
    result += PhotoProperty(ValueIn(card, "VERSION"), picture, card.front().text.ends_with("\r\n") ? "\r\n" : "\n");
    return result.append(end, text.data() + text.size());
}

} // namespace platform
