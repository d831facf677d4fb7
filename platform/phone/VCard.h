// The little of the vCard format, versions 2.1 to 4.0, that a caller picture needs. Only a file's first card counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name to show, in UTF-8; empty for a card without one, nothing for a text that is no card.
std::optional<std::string> NameInCard(std::string_view text);

// The same card with this picture file as its only photo. Every other byte stays.
std::optional<std::string> CardWithPhoto(std::string_view text, std::string_view picture);

} // namespace platform
