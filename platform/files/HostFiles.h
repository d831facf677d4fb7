// Steps on host paths that the file calls share. A step that fails sets the last error.
#pragma once

#include "platform/Types.h"

#include <dirent.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace platform {

using Status = struct stat;
using Listing = Owned<DIR*, closedir>;

std::optional<Status> StatusOf(const std::string& path);
std::optional<Status> LinkStatusOf(const std::string& path);
bool IsSameFile(const Status& a, const Status& b);
bool IsReadOnly(const Status& status);

// Whether `path`, with every link in it followed, is that file or folder or lies below it.
bool LeadsInto(const std::string& path, const Status& folder);

// The next entry other than "." and ".."; null at the end, with errno 0 unless the listing broke off.
const dirent* NextEntry(DIR* listing);
std::optional<std::vector<std::string>> NamesIn(const std::string& folder);

bool RenameWithoutReplacing(const std::string& from, const std::string& to);

// Makes the folder's names outlast a power cut.
bool SyncFolder(const std::string& folder);

bool WriteAll(int file, const void* data, std::size_t size);

// Hears how many more bytes are done, and cancels by giving false.
using Progress = std::function<bool(std::uint64_t bytes)>;

// Gives the empty file `to` the bytes, permissions and times of `from`.
bool CopyContents(int from, int to, const Progress& progress);

} // namespace platform
