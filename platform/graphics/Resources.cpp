/*
 * Finds a program's strings, pictures, icons, dialogs, menus and soft key bars by id in the tables
 * that its instance points to. Every lookup goes through one linear search, which gives null for a
 * missing instance, table or id. Callers get a pointer into the table or a view of its text,
 * except for bitmaps, which are decoded into a shared cache and then adopted behind a drawing
 * handle.
 */
#include "platform/Resources.h"

#include "platform/graphics/Objects.h"
#include "platform/graphics/Surfaces.h"
#include "platform/imaging/PictureFile.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

template <typename Resource>
const Resource* Find(HINSTANCE instance, std::vector<Resource> ResourceTable::*kind, UINT id)
{
    if (!instance || !instance->resources)
        return nullptr;
    const std::vector<Resource>& all = instance->resources->*kind;
    const auto found = std::ranges::find(all, id, &Resource::id);
    return found == all.end() ? nullptr : &*found;
}

} // namespace

// Not by Qt's reader, which would first load every picture plugin that is installed.
QImage platform::ToQImage(const PictureResource& picture)
{
    static std::mutex lock;
    static std::map<const BYTE*, QImage> decoded;

    const std::lock_guard guard(lock);
    // The key is the address of the PNG bytes, so they must stay in place as long as the cache.
    QImage& image = decoded[picture.png.data()];
    if (image.isNull()) {
        // A failed decode leaves the entry null, and the next call tries again.
        if (const Pixels pixels = DecodePng(picture.png))
            image = pixels.View().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

std::u16string_view LoadStringW(HINSTANCE instance, UINT id)
{
    const StringResource* string = Find(instance, &ResourceTable::strings, id);
    return string ? string->text : std::u16string_view();
}

HBITMAP LoadBitmap(HINSTANCE instance, UINT id)
{
    const PictureResource* picture = Find(instance, &ResourceTable::bitmaps, id);
    return picture ? platform::AdoptImage(platform::ToQImage(*picture)) : nullptr;
}

const PictureResource* LoadIcon(HINSTANCE instance, UINT id)
{
    return Find(instance, &ResourceTable::icons, id);
}

const DLGTEMPLATE* FindDialogResource(HINSTANCE instance, UINT id)
{
    return Find(instance, &ResourceTable::dialogs, id);
}

const MenuResource* FindMenuResource(HINSTANCE instance, UINT id)
{
    return Find(instance, &ResourceTable::menus, id);
}

const SoftKeyBarResource* FindSoftKeyBarResource(HINSTANCE instance, UINT id)
{
    return Find(instance, &ResourceTable::softKeyBars, id);
}
