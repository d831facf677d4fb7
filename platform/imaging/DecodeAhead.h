// The images' side of decoding ahead.
#pragma once

#include "platform/imaging/PictureFile.h"

namespace platform {

// The picture at about `size` or larger, waited for when it is being decoded. Empty when no hint named the file, no
// thread has begun with it, or it has changed since: then the caller decodes it.
Pixels TakeDecodedAhead(const PictureFile& file, SIZE size);

// Until the threads have done all that was hinted.
void WaitForDecodingAhead();

} // namespace platform
