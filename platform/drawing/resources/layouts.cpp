// Readers of the accelerator, menu-bar, menu, icon-group and dialog-template layouts.
#include "platform/drawing/resources.h"
#include "platform/drawing/resources/byte_reader.h"

namespace platform {

// Turns the bytes of five resource layouts into structures, each reader drawing its fields in
// stored order from one ByteReader. The order of the reads is the format itself, so moving or
// dropping one, even one whose value is ignored, shifts every field after it. Counts are checked
// up front where entries have a fixed size, and loops over entries of varying size stop at the
// first failure. Each reader ends with expectEnd and finish, so leftover bytes are an error and a
// partly filled result is never returned.
std::optional<std::vector<AcceleratorEntry>> readAccelerators(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader in(bytes);
    std::vector<AcceleratorEntry> entries;
    bool last = false;
    while (in.ok() && !last) {
        // There is no stored count, so the input must not run out before an entry with the last
        // flag. Empty input fails here as well.
        if (in.offset() == bytes.size()) {
            in.fail("no entry is marked last");
            break;
        }
        AcceleratorEntry e;
        e.flags = in.u16("accelerator flags");
        e.key = in.u16("accelerator key");
        e.command = in.u16("accelerator command");
        in.u16("accelerator padding");
        // A truncated entry has zero flags after the failure, but the loop still ends because ok()
        // is then false.
        last = (e.flags & kAccelLast) != 0;
        entries.push_back(e);
    }
    in.expectEnd("last accelerator");
    return finish(in, std::move(entries), error);
}

std::optional<MenuBarLayout> readMenuBar(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader in(bytes);
    MenuBarLayout bar;
    bar.menuId = in.u16("menu id");
    const std::uint16_t count = in.u16("button count");
    // Seven 2-byte fields make 14 bytes a button, so two buttons after the 4-byte head need
    // exactly 32 bytes. With the total checked here, the reads in the loop cannot fail.
    if (in.has(14u * count, "buttons")) {
        for (std::uint16_t i = 0; i < count; ++i) {
            MenuBarButton b;
            b.image = in.i16("button image");
            b.command = in.u16("button command");
            b.state = in.u16("button state");
            b.style = in.u16("button style");
            b.labelString = in.u16("button label");
            in.u16("button padding");
            b.subMenu = in.i16("button sub-menu");
            bar.buttons.push_back(b);
        }
    }
    in.expectEnd("last button");
    return finish(in, std::move(bar), error);
}

std::optional<MenuResource> readMenu(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader in(bytes);
    MenuResource menu;
    const std::uint16_t subMenus = in.u16("sub-menu count");
    // Titles and item texts vary in length, so no total can be checked beforehand; testing ok()
    // keeps a large count from adding empty entries after a truncation.
    for (std::uint16_t s = 0; s < subMenus && in.ok(); ++s) {
        SubMenu sub;
        sub.title = in.text("sub-menu title");
        const std::uint16_t items = in.u16("item count");
        for (std::uint16_t i = 0; i < items && in.ok(); ++i) {
            MenuItem item;
            const std::uint16_t flags = in.u16("item flags");
            // Bit 0 marks a separator, bit 1 disables and bit 2 checks, so flags of 6 give a
            // disabled, checked item. Separators carry a command and a text too, which must be
            // read to reach the next item.
            item.separator = (flags & 1u) != 0;
            item.enabled = (flags & 2u) == 0;
            item.checked = (flags & 4u) != 0;
            item.command = in.u16("item command");
            item.text = in.text("item text");
            sub.items.push_back(std::move(item));
        }
        menu.subMenus.push_back(std::move(sub));
    }
    in.expectEnd("last sub-menu");
    return finish(in, std::move(menu), error);
}

std::optional<std::vector<IconGroupEntry>> readIconGroup(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader in(bytes);
    std::vector<IconGroupEntry> entries;
    const std::uint16_t reserved = in.u16("icon group reserved word");
    const std::uint16_t type = in.u16("icon group type");
    // Tested only after both reads succeed, so that a truncated header is reported as such.
    if (in.ok() && (reserved != 0 || type != 1))
        in.fail("not an icon group (reserved " + std::to_string(reserved) + ", type " + std::to_string(type) + ")");
    const std::uint16_t count = in.u16("icon count");
    // The eight fields read below add up to 14 bytes, so a group of one icon is 6 + 14 = 20 bytes.
    if (in.has(14u * count, "icon entries")) {
        for (std::uint16_t i = 0; i < count; ++i) {
            IconGroupEntry e;
            const std::uint8_t w = in.u8("icon width");
            const std::uint8_t h = in.u8("icon height");
            // A side of 256 does not fit in the stored byte, so zero stands for it.
            e.width = w == 0 ? 256 : w;
            e.height = h == 0 ? 256 : h;
            in.u8("icon color count");
            in.u8("icon reserved byte");
            in.u16("icon planes");
            in.u16("icon bits per pixel");
            in.u32("icon byte size");
            e.iconId = in.u16("icon id");
            entries.push_back(e);
        }
    }
    in.expectEnd("last icon entry");
    return finish(in, std::move(entries), error);
}

std::optional<DialogTemplate> readDialogTemplate(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader in(bytes);
    DialogTemplate t;
    t.style = in.u32("dialog style");
    t.extendedStyle = in.u32("dialog extended style");
    t.x = in.i16("dialog x");
    t.y = in.i16("dialog y");
    t.width = in.i16("dialog width");
    t.height = in.i16("dialog height");
    t.fontSize = in.u16("font size");
    t.fontName = in.text("font name");
    t.caption = in.text("caption");
    const std::uint16_t count = in.u16("control count");
    // Each control ends in a text of its own length, so the next one's position is known only
    // after this one is read.
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
        DialogControl c;
        const std::uint16_t kind = in.u16("control kind");
        // The ok() test keeps the zero of a failed read from being reported as an unknown kind.
        if (in.ok() && (kind < 1 || kind > 3))
            in.fail("control " + std::to_string(i) + " has unknown kind " + std::to_string(kind));
        // An unknown kind is cast too, but the failure just recorded makes finish drop the whole
        // template.
        c.kind = static_cast<ControlKind>(kind);
        c.id = in.i16("control id");
        c.style = in.u32("control style");
        c.extendedStyle = in.u32("control extended style");
        c.x = in.i16("control x");
        c.y = in.i16("control y");
        c.width = in.i16("control width");
        c.height = in.i16("control height");
        c.iconId = in.i32("control icon");
        c.text = in.text("control text");
        t.controls.push_back(std::move(c));
    }
    in.expectEnd("last control");
    return finish(in, std::move(t), error);
}

}  // namespace platform
