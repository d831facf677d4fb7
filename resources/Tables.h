// The tables that make up GalleryResources.
#pragma once

#include "platform/Resources.h"

std::vector<StringResource> GalleryStrings();
std::vector<MenuResource> GalleryMenus();
std::vector<SoftKeyBarResource> GallerySoftKeyBars();
std::vector<DLGTEMPLATE> GalleryDialogs();

// The build writes these two from art/Art.cmake.
std::vector<PictureResource> GalleryBitmaps();
std::vector<PictureResource> GalleryIcons();
