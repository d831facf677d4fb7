#include "platform/Resources.h"

#include "platform/graphics/Objects.h"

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

// Each picture is decoded once; its copies share the pixels until one of them is drawn on.
QImage Decoded(const PictureResource& picture)
{
    static std::mutex lock;
    static std::map<const BYTE*, QImage> decoded;

    const std::lock_guard guard(lock);
    QImage& image = decoded[picture.png.data()];
    if (image.isNull()) {
        image.loadFromData(picture.png.data(), static_cast<int>(picture.png.size()), "PNG");
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

} // namespace

std::u16string_view LoadStringW(HINSTANCE instance, UINT id)
{
    const StringResource* string = Find(instance, &ResourceTable::strings, id);
    return string ? string->text : std::u16string_view();
}

HBITMAP LoadBitmap(HINSTANCE instance, UINT id)
{
    const PictureResource* picture = Find(instance, &ResourceTable::bitmaps, id);
    return picture ? platform::AdoptImage(Decoded(*picture)) : nullptr;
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
