// The gallery's resources, in the form that its module hands to the platform.
#pragma once

#include "platform/Resources.h"

const ResourceTable& GalleryResources();
