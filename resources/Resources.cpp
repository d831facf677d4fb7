/*
 * Gathers the gallery's separate tables into one table that callers share by reference.
 */
#include "resources/Resources.h"

#include "resources/Tables.h"

const ResourceTable& GalleryResources()
{
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The initializers are positional and must follow the member order of ResourceTable.
    static const ResourceTable table{GalleryStrings(), GalleryMenus(),   GallerySoftKeyBars(),
                                     GalleryDialogs(), GalleryBitmaps(), GalleryIcons()};
    return table;
}
