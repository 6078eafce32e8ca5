// Resources embedded in the executable and addressed by number, and the readers of their
// binary layouts. Every reader checks sizes and gives a clear failure for malformed bytes.
//
// Binary layouts (all little-endian):
// - string: UTF-16 code units, no terminator.
// - bitmap: a device-independent bitmap, 40-byte header, 8 bits per pixel, color table,
//   bottom-up rows (what a .bmp file holds after its 14-byte file header).
// - icon group: the directory of an .ico file, whose entries name icon resources by number;
//   icon: one device-independent bitmap of 24 bits per pixel with an AND mask.
// - menu bar: u16 menu id, u16 button count, then per button seven u16: image index, command
//   id, state, style, label string id, 0, sub-menu index.
// - accelerators: entries of four u16 (flags, virtual key, command, 0); flag 0x80 ends the table.
// - menu and dialog template: this project's own layouts, see the readers below.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/drawing/types.h"

namespace platform {

enum class ResourceType : std::uint16_t {
    String = 1,
    Bitmap,
    IconGroup,
    Icon,
    Menu,
    MenuBar,
    Accelerators,
    Dialog,
};

struct ResourceEntry {
    ResourceType type;
    std::int32_t id;
    const std::uint8_t* data;
    std::uint32_t size;
};

// Makes a table of resources (normally generated at build time) addressable; the table must
// outlive every use. Returns its instance.
Instance registerModule(std::span<const ResourceEntry> entries);

// The bytes of a resource, or an empty span when the instance has none of that type and id.
std::span<const std::uint8_t> findResource(Instance instance, ResourceType type, std::int32_t id);

// Copies at most capacity - 1 characters of string `id` and a terminator into buffer; returns
// the number of characters copied (0, with an empty string, when missing).
std::int32_t loadString(Instance instance, std::int32_t id, char16_t* buffer, std::int32_t capacity);

// --- readers --------------------------------------------------------------------------------
// Each returns nothing for malformed input and, when `error` is given, says why.

// Bitmaps of 8, 24 and 32 bits per pixel; rows bottom-up, or top-down for a negative height.
// Rejects sizes, offsets and color-table counts that do not fit the bytes, and pixel indices
// beyond the color table. An icon image (height twice its own, AND mask after the pixels) is
// decoded with `iconImage`, which takes the upper half of the height and ignores the mask.
inline constexpr std::int32_t kMaxImageSide = 8192;
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Color> colorTable;      // as Color values
    std::vector<std::uint8_t> indices;  // top-down, width * height (8-bit images)
    std::vector<Color> pixels;          // top-down, width * height
};
std::optional<DecodedImage> decodeBitmap(std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                                         bool iconImage = false);

struct AcceleratorEntry {
    std::uint16_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};
inline constexpr std::uint16_t kAccelVirtualKey = 0x01;
inline constexpr std::uint16_t kAccelNoHighlight = 0x02;
inline constexpr std::uint16_t kAccelShift = 0x04;
inline constexpr std::uint16_t kAccelControl = 0x08;
inline constexpr std::uint16_t kAccelAlt = 0x10;
inline constexpr std::uint16_t kAccelLast = 0x80;
std::optional<std::vector<AcceleratorEntry>> readAccelerators(std::span<const std::uint8_t> bytes,
                                                              std::string* error = nullptr);

struct MenuBarButton {
    std::int16_t image = 0;
    std::uint16_t command = 0;
    std::uint16_t state = 0;
    std::uint16_t style = 0;
    std::uint16_t labelString = 0;
    std::int16_t subMenu = -1;
};
inline constexpr std::uint16_t kBarButtonSeparator = 0x01;
inline constexpr std::uint16_t kBarButtonDropDown = 0x08;
inline constexpr std::uint16_t kBarButtonSizeToText = 0x10;
inline constexpr std::uint16_t kBarButtonEnabled = 0x04;
struct MenuBarLayout {
    std::uint16_t menuId = 0;
    std::vector<MenuBarButton> buttons;
};
std::optional<MenuBarLayout> readMenuBar(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Menu layout: u16 sub-menu count; per sub-menu: u16 title length, title units, u16 item count;
// per item: u16 flags (bit 0 separator, bit 1 disabled, bit 2 checked), u16 command, u16 text
// length, text units.
struct MenuItem {
    std::u16string text;
    std::uint16_t command = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};
struct SubMenu {
    std::u16string title;
    std::vector<MenuItem> items;
};
struct MenuResource {
    std::vector<SubMenu> subMenus;
};
std::optional<MenuResource> readMenu(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Icon group layout: u16 0, u16 1, u16 count; per image (14 bytes): u8 width, u8 height (0
// means 256), u8 color count, u8 0, u16 planes, u16 bits per pixel, u32 byte size, u16 id
// of the icon resource holding it.
struct IconGroupEntry {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t iconId = 0;
};
std::optional<std::vector<IconGroupEntry>> readIconGroup(std::span<const std::uint8_t> bytes,
                                                         std::string* error = nullptr);

// Dialog template layout: u32 style, u32 extended style, i16 x, y, width, height, u16 font
// size, u16 font-name length, units, u16 caption length, units, u16 control count; per
// control: u16 kind (ControlKind), i16 id, u32 style, u32 extended style, i16 x, y, width,
// height, i32 icon id (icons only, else 0), u16 text length, units.
enum class ControlKind : std::uint16_t { Button = 1, Edit = 2, Static = 3 };
struct DialogControl {
    ControlKind kind = ControlKind::Static;
    std::int16_t id = -1;
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::int32_t iconId = 0;
    std::u16string text;
};
struct DialogTemplate {
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::uint16_t fontSize = 0;
    std::u16string fontName;
    std::u16string caption;
    std::vector<DialogControl> controls;
};
std::optional<DialogTemplate> readDialogTemplate(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

}  // namespace platform
