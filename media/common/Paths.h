// Taking the phone's paths apart and putting them together. The root is the empty path.
#pragma once

#include <string>
#include <string_view>

constexpr char16_t kPathSeparator = u'\\';

inline std::u16string JoinPath(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    if (!path.ends_with(kPathSeparator))
        path += kPathSeparator;
    return path.append(name);
}

// What follows the last separator; all of a path that has none.
constexpr std::u16string_view NameOf(std::u16string_view path)
{
    return path.substr(path.rfind(kPathSeparator) + 1);
}

// What precedes the last separator; empty when there is none.
constexpr std::u16string_view FolderOf(std::u16string_view path)
{
    const std::size_t separator = path.rfind(kPathSeparator);
    return path.substr(0, separator == std::u16string_view::npos ? 0 : separator);
}

// The name from its last "." on, such as ".jpg"; empty when it has none. A "." in a folder's name does not count.
constexpr std::u16string_view DottedExtensionOf(std::u16string_view path)
{
    const std::u16string_view name = NameOf(path);
    const std::size_t dot = name.rfind(u'.');
    return name.substr(dot == std::u16string_view::npos ? name.size() : dot);
}

// The same without the ".".
constexpr std::u16string_view ExtensionOf(std::u16string_view path)
{
    const std::u16string_view dotted = DottedExtensionOf(path);
    return dotted.substr(dotted.empty() ? 0 : 1);
}

constexpr std::u16string_view WithoutExtension(std::u16string_view path)
{
    return path.substr(0, path.size() - DottedExtensionOf(path).size());
}
