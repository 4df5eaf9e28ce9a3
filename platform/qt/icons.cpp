// LoadIconA, LoadImageA (IMAGE_ICON), DestroyIcon and LoadCursorA.
#include "icons.h"

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/templates.h"
#include "handle_table.h"

namespace platform {
namespace {

// Turns icon resources into QImages held in a handle table, and gives them back to Qt code as
// icons or pixmaps. The loaders go through IconFromGroup for an executable's icon or StockHandle
// for a system one, and both paths end in an Icon entry whose handle the caller gets. IconOf and
// IconPixmap look that handle up again, and Closest picks the image for a wanted width. The shared
// flag decides whether DestroyIcon removes the entry.
struct Icon {
    std::vector<QImage> images;
    bool shared = false; // LoadIconA's icons and the stock ones are never destroyed
};

HandleTable<Icon>& Icons()
{
    static HandleTable<Icon> table(0x00060010);
    return table;
}

// The caller must have checked that rgba holds width * height * 4 bytes. Row y starts at y * width
// * 4, so row 2 of a 16-pixel-wide image starts at byte 128.
QImage ImageOf(const IconImage& source)
{
    QImage image(source.width, source.height, QImage::Format_RGBA8888);
    for (int y = 0; y < source.height; ++y)
        std::memcpy(image.scanLine(y), &source.rgba[static_cast<size_t>(y * source.width * 4)],
                    static_cast<size_t>(source.width * 4));
    return image;
}

// The images of the executable's icon group; none, with the last error set,
// when it has no group of that name or no image that decodes.
std::shared_ptr<Icon> IconFromGroup(LPCSTR name)
{
    std::vector<IconImage> images;
    auto icon = std::make_shared<Icon>();
    // Images whose size is not positive or whose byte count does not match are skipped, since
    // ImageOf could read past their data; 32 by 32 needs 4096 bytes.
    if (LoadIconGroup(name, images))
        for (const IconImage& image : images)
            if (image.width > 0 && image.height > 0 &&
                image.rgba.size() == static_cast<size_t>(image.width * image.height * 4))
                icon->images.push_back(ImageOf(image));
    if (icon->images.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return icon;
}

enum class StockKind { Icon, Cursor };

// The stock icons and cursors are handles with nothing behind them to draw.
HICON StockHandle(StockKind kind, LPCSTR name)
{
    static std::vector<std::pair<std::pair<StockKind, ULONG_PTR>, HICON>> made;
    // The name is compared as a number, which works because callers pass only integer resource
    // names; the kind keeps an icon and a cursor of the same number apart.
    std::pair<StockKind, ULONG_PTR> key(kind, reinterpret_cast<ULONG_PTR>(name));
    for (const auto& entry : made)
        if (entry.first == key)
            return entry.second;
    auto icon = std::make_shared<Icon>();
    icon->shared = true;
    HICON handle = Icons().Add<HICON>(icon);
    made.emplace_back(key, handle);
    return handle;
}

// The result points into icon.images, so it lasts only as long as the icon, and is null when there
// are no images. Between different widths equally far off the earlier image stays: for size 32,
// widths 16 and 48 in that order give 16.
const QImage* Closest(const Icon& icon, int size)
{
    const QImage* best = nullptr;
    for (const QImage& image : icon.images)
        if (!best || std::abs(image.width() - size) < std::abs(best->width() - size) ||
            (image.width() == best->width() && image.depth() > best->depth()))
            best = &image;
    return best;
}

} // namespace

QIcon IconOf(HICON icon, HICON smallIcon)
{
    QIcon shown;
    for (HICON handle : {icon, smallIcon})
        if (std::shared_ptr<Icon> found = Icons().Find(handle))
            for (const QImage& image : found->images)
                shown.addPixmap(QPixmap::fromImage(image));
    return shown;
}

QPixmap IconPixmap(HICON handle, int size)
{
    std::shared_ptr<Icon> icon = Icons().Find(handle);
    const QImage* image = icon ? Closest(*icon, size) : nullptr;
    if (!image)
        return QPixmap();
    QImage scaled =
        image->width() == size ? *image : image->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(scaled);
}

} // namespace platform

using namespace platform;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? StockHandle(StockKind::Icon, name) : NULL;
    std::shared_ptr<Icon> icon = IconFromGroup(name);
    if (!icon)
        return NULL;
    icon->shared = true;
    return Icons().Add<HICON>(icon);
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    if (!instance)
        return IS_INTRESOURCE(name) ? StockHandle(StockKind::Icon, name) : NULL;
    std::shared_ptr<Icon> group = IconFromGroup(name);
    if (!group)
        return NULL;
    // The image closest to the asked size, scaled to it (0 asks for the large size).
    int size = width ? width : (flags & LR_DEFAULTSIZE) ? 32 : 0;
    auto icon = std::make_shared<Icon>();
    icon->shared = (flags & LR_SHARED) != 0;
    const QImage* closest = Closest(*group, size ? size : 32);
    QImage image = *closest;
    // With width 20 and height 0 the result is 20 by 20; with size 0 the image closest to 32 keeps
    // its own size and height is ignored.
    if (size && (image.width() != size || image.height() != (height ? height : size)))
        image = image.scaled(size, height ? height : size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    icon->images.push_back(image);
    return Icons().Add<HICON>(icon);
}

BOOL WINAPI DestroyIcon(HICON handle)
{
    std::shared_ptr<Icon> icon = Icons().Find(handle);
    if (!icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared icon stays in the table, yet the call still succeeds.
    if (!icon->shared)
        Icons().Remove(handle);
    return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only the system's cursors exist; the client area keeps Qt's arrow.
    if (instance || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return NULL;
    }
    return StockHandle(StockKind::Cursor, name);
}
