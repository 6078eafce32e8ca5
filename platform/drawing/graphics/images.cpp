// Bitmap and icon resources decoded into bitmaps of the screen's format.
#include <cstdlib>

#include "platform/drawing/graphics/objects.h"
#include "platform/drawing/resources.h"

namespace platform {
namespace {

// Turns bitmap and icon resources into live Bitmap handles. Each loader finds the resource bytes,
// decodes them and passes the image to bitmapFrom, which moves the pixels into a new Bitmap and
// registers it, so the caller can later give it to deleteObject. A failed step leaves through fail
// with a null result.
Bitmap* bitmapFrom(DecodedImage&& image) {
    auto* bitmap = new Bitmap;
    bitmap->width = image.width;
    bitmap->height = image.height;
    bitmap->pixels = std::move(image.pixels);
    return adoptBitmap(bitmap);
}

// Returns null so that a loader can report and leave in one statement. The caller's string is
// written on failure only.
Bitmap* fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
}

}  // namespace

Bitmap* loadBitmap(Instance instance, std::int32_t id, std::string* error) {
    const auto bytes = findResource(instance, ResourceType::Bitmap, id);
    if (bytes.empty()) return fail(error, "no bitmap resource " + std::to_string(id));
    std::string why;
    auto image = decodeBitmap(bytes, &why);
    if (!image) return fail(error, "bitmap " + std::to_string(id) + ": " + why);
    return bitmapFrom(std::move(*image));
}

Bitmap* loadIcon(Instance instance, std::int32_t groupId, std::int32_t size, std::string* error) {
    const auto groupBytes = findResource(instance, ResourceType::IconGroup, groupId);
    if (groupBytes.empty()) return fail(error, "no icon group " + std::to_string(groupId));
    std::string why;
    const auto group = readIconGroup(groupBytes, &why);
    if (!group) return fail(error, "icon group " + std::to_string(groupId) + ": " + why);
    // Must come before front() below, which needs at least one entry.
    if (group->empty()) return fail(error, "icon group " + std::to_string(groupId) + " is empty");
    // The closest side wins; of two as close, the larger (it scales down better).
    const IconGroupEntry* best = &group->front();
    for (const IconGroupEntry& e : *group) {
        // Only widths are compared. For size 24 and entries 16 and 32 wide both distances are 8,
        // so 32 wins in either order.
        const std::int32_t distance = std::abs(e.width - size), bestDistance = std::abs(best->width - size);
        if (distance < bestDistance || (distance == bestDistance && e.width > best->width)) best = &e;
    }
    const auto iconBytes = findResource(instance, ResourceType::Icon, best->iconId);
    if (iconBytes.empty())
        return fail(error,
                    "icon group " + std::to_string(groupId) + " names missing icon " + std::to_string(best->iconId));
    // The last argument halves the header's height: a 32 x 64 header gives a 32 x 32 icon.
    auto image = decodeBitmap(iconBytes, &why, true);
    if (!image) return fail(error, "icon " + std::to_string(best->iconId) + ": " + why);
    return bitmapFrom(std::move(*image));  // the AND mask is not applied: icons are drawn opaque
}

}  // namespace platform
