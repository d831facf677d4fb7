#include "media/imaging/Geometry.h"

#include "media/common/CommonUtils.h"

#include <algorithm>

SIZE AtLeastOnePixel(SIZE size)
{
    return {std::max(size.cx, 1), std::max(size.cy, 1)};
}

SIZE ShrinkSizeToBox(SIZE box, SIZE size)
{
    if (size.cx <= box.cx && size.cy <= box.cy)
        return size;
    return AtLeastOnePixel(FitProportional(AtLeastOnePixel(box), size));
}
