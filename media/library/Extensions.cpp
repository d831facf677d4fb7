/*
 * Judges a file by its name alone. GetMediaTypeByExt goes through kTypeRules and gives the type of
 * the first rule whose list holds the extension; the other functions each test one list or one
 * ending and do not consult the rules. The lists are constants, so the functions share no changing
 * state.
 */
#include "media/library/Extensions.h"

#include "media/common/Paths.h"
#include "media/library/MediaContainer.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

using Extensions = std::span<const std::u16string_view>;

// Both the type rules and HasJpegExtension read this list.
constexpr std::u16string_view kJpeg[] = {u".jpg", u".jpeg", u".jpe"};
constexpr std::u16string_view kOtherImages[] = {u".gif", u".wbmp", u".bmp", u".png"};
constexpr std::u16string_view kDocuments[] = {u".doc", u".docx", u".xls", u".xlsx", u".xltx", u".html",
                                              u".htm", u".pdf",  u".ppt", u".pptx", u".txt"};
// Matched exactly as written: a.wav is music, but a.WAV is in no other type list and comes out as
// unknown.
constexpr std::u16string_view kLowerCaseMusic[] = {u".amr",  u".aac", u".mid",  u".midi", u".rmf",  u".imy",  u".rtx",
                                                   u".rttl", u".mmf", u".sms",  u".xmf",  u".xmf0", u".xmf1", u".mxmf",
                                                   u".rng",  u".aif", u".aiff", u".aifc", u".au",   u".wav",  u".wm"};
constexpr std::u16string_view kMusic[] = {u".wmp", u".wma", u".mp3", u".ra", u".m4a"};
constexpr std::u16string_view kLowerCaseVideos[] = {u".3gp"};
constexpr std::u16string_view kVideos[] = {u".3gpp", u".mp4", u".avi", u".wmv", u".rm", u".rv", u".m4v", u".asf"};
// The capitals do not matter, as HasRingtoneExtension ignores case. This list stands apart from
// the types: .mp4 is a ringtone here and a video in kTypeRules.
constexpr std::u16string_view kRingtones[] = {u".MP3",  u".WAV", u".WMA",  u".AIF", u".AIFC", u".AIFF", u".AU",
                                              u".IMY",  u".MID", u".MIDI", u".MMF", u".MXMF", u".RMF",  u".RNG",
                                              u".RTTL", u".RTX", u".SMS",  u".XMF", u".XMF0", u".XMF1", u".AMR",
                                              u".AAC",  u".MP4", u".3GP",  u".M4A"};

enum class Case { Any, Exact };

struct TypeRule {
    MediaType type;
    Extensions extensions;
    Case letterCase = Case::Any;
};

// No extension stands in two of these lists, so their order does not affect the result; a
// duplicate would go to the earlier rule.
constexpr TypeRule kTypeRules[] = {
    {MEDIA_TYPE_IMAGE, kJpeg},         {MEDIA_TYPE_IMAGE, kOtherImages},
    {MEDIA_TYPE_DOCUMENT, kDocuments}, {MEDIA_TYPE_MUSIC, kLowerCaseMusic, Case::Exact},
    {MEDIA_TYPE_MUSIC, kMusic},        {MEDIA_TYPE_VIDEO, kLowerCaseVideos, Case::Exact},
    {MEDIA_TYPE_VIDEO, kVideos},
};

bool IsAmong(std::u16string_view extension, Extensions extensions, Case letterCase = Case::Any)
{
    return std::ranges::any_of(extensions, [&](std::u16string_view listed) {
        return letterCase == Case::Exact ? listed == extension : EqualsNoCase(listed, extension);
    });
}

} // namespace

MediaType CMediaContainer::GetMediaTypeByExt(std::u16string_view name)
{
    // Each listed entry starts with a dot, so an empty extension matches nothing and the type is
    // unknown.
    const std::u16string_view extension = DottedExtensionOf(name);
    for (const TypeRule& rule : kTypeRules) {
        if (IsAmong(extension, rule.extensions, rule.letterCase))
            return rule.type;
    }
    return MEDIA_TYPE_UNKNOWN;
}

bool HasJpegExtension(std::u16string_view name)
{
    return IsAmong(DottedExtensionOf(name), kJpeg);
}

bool HasRingtoneExtension(std::u16string_view name)
{
    return IsAmong(DottedExtensionOf(name), kRingtones);
}

bool HasWbmpExtension(std::u16string_view name)
{
    // The dot is part of the ending, so a name such as mywbmp does not count.
    return EndsWithNoCase(name, u".wbmp");
}

bool HasGifExtension(std::u16string_view name)
{
    return EndsWithNoCase(name, u".gif");
}
