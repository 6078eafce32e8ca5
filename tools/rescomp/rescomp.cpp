// rescomp: compiles the program's resource manifests into a C++ source file that embeds them.
//
//   rescomp --function NAME --output OUT.cpp [--depfile OUT.d] MANIFEST.json ...
//
// The output defines `platform::Instance NAME()`, which registers the embedded table once and
// returns its instance; every resource is stored in the binary layout that platform/drawing/resources.h
// reads, and each compiled layout is read back with those readers before it is written.
//
// Manifest format: one JSON object; every member is optional and holds a list. Numbers are
// JSON integers or strings ("0x50010001", "-1"). Any entry may carry a "name", a label for
// readers that is not compiled. File paths are relative to the manifest's folder. Texts are
// UTF-8 and stored as UTF-16.
//
//   "strings":      [{"id": 1, "text": "Kelvaro"}]
//   "bitmaps":      [{"id": 104, "file": "background.bmp"}]
//                   a .bmp file; stored without its 14-byte file header, pixel rows directly
//                   after the color table
//   "icons":        [{"id": 101, "file": "app.ico", "firstId": 1}]
//                   an .ico file, compiled into icon group `id`; its images become icon
//                   resources firstId (1 when not given), firstId + 1, ... in file order
//   "menus":        [{"id": 102, "subMenus": [{"title": "Main", "items": [
//                       {"text": "Exit", "command": 40009}, {"separator": true},
//                       {"text": "Hint", "command": 40012, "enabled": false, "checked": false}]}]}]
//   "menuBars":     [{"id": 102, "menu": 102, "buttons": [{"image": -2, "command": 40001,
//                       "state": 4, "style": "0x18", "label": 104, "subMenu": 0}]}]
//                   a sub-menu index of -1 opens nothing; others must exist in the menu
//   "accelerators": [{"id": 3, "entries": [{"flags": "0x0B", "key": "0x41", "command": 40003},
//                       {"flags": "0x8B", "key": "0x51", "command": 1}]}]
//                   flags as stored: exactly the last entry carries 0x80
//   "dialogs":      [{"id": 105, "style": "0x80C800C0", "extendedStyle": 0, "x": 0, "y": 0,
//                       "width": 142, "height": 95, "font": {"size": 8, "name": "System"},
//                       "caption": "Dialog", "controls": [{"kind": "button", "id": 1,
//                       "style": "0x50010001", "extendedStyle": 0, "x": 16, "y": 51,
//                       "width": 50, "height": 14, "text": "Start Game"}]}]
//                   kind is "button", "edit" or "static"; an icon static names "icon": 101
//
// A resource type and id given twice, a missing file, a malformed image or an inconsistent
// table stops the tool with a message naming the manifest and the entry.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/resources.h"
#include "platform/drawing/resources/packed_indices.h"

namespace {

using nlohmann::json;
using platform::ResourceType;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& why) { throw Failure(where + ": " + why); }

std::int64_t number(const json& value, const std::string& where) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::size_t used = 0;
        try {
            const std::int64_t parsed = std::stoll(text, &used, 0);
            if (used == text.size()) return parsed;
        } catch (const std::exception&) {
        }
    }
    fail(where, "expected a number, got " + value.dump());
}

std::int64_t member(const json& object, const char* key, const std::string& where, std::int64_t min, std::int64_t max,
                    std::optional<std::int64_t> fallback = std::nullopt) {
    if (!object.contains(key)) {
        if (fallback) return *fallback;
        fail(where, std::string("missing \"") + key + "\"");
    }
    const std::int64_t v = number(object.at(key), where + "." + key);
    if (v < min || v > max)
        fail(where + "." + key,
             std::to_string(v) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return v;
}

std::u16string utf16(const std::string& utf8, const std::string& where) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) fail(where, "text is not valid UTF-8");
        std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::u16string text(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) return {};
    if (!object.at(key).is_string()) fail(where + "." + key, "expected a string");
    return utf16(object.at(key).get<std::string>(), where + "." + key);
}

const json& list(const json& manifest, const char* key, const std::string& where) {
    static const json empty = json::array();
    if (!manifest.contains(key)) return empty;
    if (!manifest.at(key).is_array()) fail(where + "." + key, "expected a list");
    return manifest.at(key);
}

class Writer {
public:
    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::int64_t v) {
        u8(static_cast<std::uint32_t>(v) & 0xFF);
        u8((static_cast<std::uint32_t>(v) >> 8) & 0xFF);
    }
    void u32(std::int64_t v) {
        u16(static_cast<std::int64_t>(static_cast<std::uint32_t>(v) & 0xFFFF));
        u16(static_cast<std::int64_t>(static_cast<std::uint32_t>(v) >> 16));
    }
    void units(const std::u16string& s) {
        for (char16_t c : s) u16(c);
    }
    void counted(const std::u16string& s, const std::string& where) {
        if (s.size() > 0xFFFF) fail(where, "text too long");
        u16(static_cast<std::int64_t>(s.size()));
        units(s);
    }
    Bytes bytes;
};

Bytes readFile(const fs::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(where, "cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const Bytes& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

template <typename Reader>
void checkReadsBack(const Bytes& bytes, Reader reader, const std::string& where) {
    std::string why;
    if (!reader(std::span<const std::uint8_t>(bytes), &why)) fail(where, "compiled layout does not read back: " + why);
}

// An 8-bit bitmap's rows coded as packed indices when that is smaller; the packed form is
// decoded again and must give the very pixels of the plain one.
Bytes packedIfSmaller(Bytes bitmap, const platform::DecodedImage& plain, const fs::path& path,
                      const std::string& where) {
    const std::uint32_t headerSize = le(bitmap, 0, 4);
    const std::uint32_t bits = le(bitmap, 14, 2);
    const std::uint32_t compression = le(bitmap, 16, 4);
    std::uint32_t colors = le(bitmap, 32, 4);
    if (bits != 8 || compression != 0) return bitmap;
    if (colors == 0) colors = 256;
    const std::size_t tableEnd = headerSize + 4u * colors;
    const std::size_t rowBytes = (static_cast<std::size_t>(plain.width) * 8 + 31) / 32 * 4;
    const std::span<const std::uint8_t> rows(bitmap.data() + tableEnd,
                                             rowBytes * static_cast<std::size_t>(plain.height));
    const Bytes coded = platform::packIndices(rows, rowBytes);
    if (coded.size() >= rows.size()) return bitmap;
    Bytes packed(bitmap.begin(), bitmap.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    const auto put32 = [&packed](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) packed[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put32(16, platform::kPackedIndices);
    put32(20, static_cast<std::uint32_t>(coded.size()));
    packed.insert(packed.end(), coded.begin(), coded.end());
    std::string why;
    const auto unpacked = platform::decodeBitmap(packed, &why);
    if (!unpacked) fail(where, path.string() + ": packed rows do not read back: " + why);
    if (unpacked->pixels != plain.pixels) fail(where, path.string() + ": packed rows read back as other pixels");
    return packed;
}

// A .bmp file without its file header, the pixel rows placed right after the color table;
// 8-bit rows packed when that is smaller.
Bytes bitmapResource(const fs::path& path, const std::string& where) {
    const Bytes file = readFile(path, where);
    if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') fail(where, path.string() + " is not a .bmp file");
    const std::uint32_t pixelOffset = le(file, 10, 4);
    const std::uint32_t headerSize = le(file, 14, 4);
    if (file.size() < 14 + 40 || headerSize < 40 || 14ull + headerSize > file.size())
        fail(where, path.string() + ": truncated bitmap header");
    const std::uint32_t bits = le(file, 14 + 14, 2);
    std::uint32_t colors = le(file, 14 + 32, 4);
    if (colors == 0 && bits <= 8) colors = 1u << bits;
    const std::uint64_t tableEnd = 14ull + headerSize + 4ull * colors;
    if (tableEnd > file.size() || pixelOffset < tableEnd || pixelOffset > file.size())
        fail(where,
             path.string() + ": pixel offset " + std::to_string(pixelOffset) + " does not follow the color table");
    Bytes out(file.begin() + 14, file.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    out.insert(out.end(), file.begin() + pixelOffset, file.end());
    std::string why;
    const auto plain = platform::decodeBitmap(out, &why);
    if (!plain) fail(where, path.string() + ": " + why);
    return packedIfSmaller(std::move(out), *plain, path, where);
}

struct Resource {
    ResourceType type;
    std::int32_t id;
    Bytes bytes;
    std::string where;
};

class Compiler {
public:
    void addManifest(const fs::path& path) {
        const std::string where = path.string();
        json manifest;
        try {
            std::ifstream in(path);
            if (!in) fail(where, "cannot read");
            manifest = json::parse(in);
        } catch (const json::exception& e) {
            fail(where, e.what());
        }
        if (!manifest.is_object()) fail(where, "expected an object");
        dependencies.insert(fs::absolute(path).string());
        const fs::path folder = path.parent_path();
        for (const auto& [key, value] : manifest.items()) {
            static const std::set<std::string> known = {"strings",  "bitmaps",      "icons",  "menus",
                                                        "menuBars", "accelerators", "dialogs"};
            if (!known.contains(key)) fail(where, "unknown member \"" + key + "\"");
        }
        std::size_t i = 0;
        for (const json& e : list(manifest, "strings", where))
            addString(e, where + ": strings[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "bitmaps", where))
            addBitmap(e, folder, where + ": bitmaps[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "icons", where))
            addIcons(e, folder, where + ": icons[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "menus", where)) addMenu(e, where + ": menus[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "menuBars", where))
            pendingBars.emplace_back(e, where + ": menuBars[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "accelerators", where))
            addAccelerators(e, where + ": accelerators[" + std::to_string(i++) + "]");
        i = 0;
        for (const json& e : list(manifest, "dialogs", where))
            addDialog(e, where + ": dialogs[" + std::to_string(i++) + "]");
    }

    // Menu bars name menus, which may come from any manifest: checked once all are read.
    void finish() {
        for (const auto& [e, where] : pendingBars) addMenuBar(e, where);
    }

    std::vector<Resource> resources;
    std::set<std::string> dependencies;

private:
    static constexpr std::int64_t kIdMax = 0x7FFFFFFF;

    void add(ResourceType type, std::int64_t id, Bytes bytes, const std::string& where) {
        const auto key = std::make_pair(type, static_cast<std::int32_t>(id));
        if (const auto seen = seen_.find(key); seen != seen_.end())
            fail(where, "same type and id " + std::to_string(id) + " as " + seen->second);
        seen_[key] = where;
        resources.push_back({type, static_cast<std::int32_t>(id), std::move(bytes), where});
    }

    void addString(const json& e, const std::string& where) {
        Writer w;
        w.units(text(e, "text", where));
        add(ResourceType::String, member(e, "id", where, 0, 0xFFFF), std::move(w.bytes), where);
    }

    void addBitmap(const json& e, const fs::path& folder, const std::string& where) {
        const fs::path file = folder / e.value("file", "");
        dependencies.insert(fs::absolute(file).string());
        add(ResourceType::Bitmap, member(e, "id", where, 0, kIdMax), bitmapResource(file, where), where);
    }

    void addIcons(const json& e, const fs::path& folder, const std::string& where) {
        const fs::path path = folder / e.value("file", "");
        dependencies.insert(fs::absolute(path).string());
        const Bytes file = readFile(path, where);
        if (file.size() < 6 || le(file, 0, 2) != 0 || le(file, 2, 2) != 1)
            fail(where, path.string() + " is not an .ico file");
        const std::uint32_t count = le(file, 4, 2);
        if (count == 0 || 6ull + 16ull * count > file.size()) fail(where, path.string() + ": truncated icon directory");
        const std::int64_t firstId = member(e, "firstId", where, 1, 0xFFFF - count, 1);
        Writer group;
        group.u16(0);
        group.u16(1);
        group.u16(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = 6 + 16 * i;
            const std::uint32_t size = le(file, at + 8, 4), offset = le(file, at + 12, 4);
            if (static_cast<std::uint64_t>(offset) + size > file.size())
                fail(where, path.string() + ": icon image " + std::to_string(i) + " lies outside the file");
            Bytes image(file.begin() + offset, file.begin() + offset + size);
            std::string why;
            if (!platform::decodeBitmap(image, &why, true))
                fail(where, path.string() + ": icon image " + std::to_string(i) + ": " + why);
            for (std::size_t k = 0; k < 12; ++k) group.u8(file[at + k]);
            group.u16(firstId + i);
            add(ResourceType::Icon, firstId + i, std::move(image), where);
        }
        checkReadsBack(group.bytes, platform::readIconGroup, where);
        add(ResourceType::IconGroup, member(e, "id", where, 0, kIdMax), std::move(group.bytes), where);
    }

    void addMenu(const json& e, const std::string& where) {
        Writer w;
        const json& subs = list(e, "subMenus", where);
        w.u16(static_cast<std::int64_t>(subs.size()));
        for (std::size_t s = 0; s < subs.size(); ++s) {
            const std::string at = where + ".subMenus[" + std::to_string(s) + "]";
            w.counted(text(subs[s], "title", at), at);
            const json& items = list(subs[s], "items", at);
            w.u16(static_cast<std::int64_t>(items.size()));
            for (std::size_t i = 0; i < items.size(); ++i) {
                const json& item = items[i];
                const std::string itemAt = at + ".items[" + std::to_string(i) + "]";
                const bool separator = item.value("separator", false);
                std::uint32_t flags = separator ? 1u : 0u;
                if (!item.value("enabled", true)) flags |= 2u;
                if (item.value("checked", false)) flags |= 4u;
                w.u16(flags);
                w.u16(separator ? 0 : member(item, "command", itemAt, 0, 0xFFFF));
                w.counted(text(item, "text", itemAt), itemAt);
            }
        }
        const std::int64_t id = member(e, "id", where, 0, kIdMax);
        subMenuCounts_[id] = subs.size();
        checkReadsBack(w.bytes, platform::readMenu, where);
        add(ResourceType::Menu, id, std::move(w.bytes), where);
    }

    void addMenuBar(const json& e, const std::string& where) {
        Writer w;
        const std::int64_t menu = member(e, "menu", where, 0, 0xFFFF);
        const auto subs = subMenuCounts_.find(menu);
        if (subs == subMenuCounts_.end())
            fail(where, "names menu " + std::to_string(menu) + ", which no manifest gives");
        const json& buttons = list(e, "buttons", where);
        w.u16(menu);
        w.u16(static_cast<std::int64_t>(buttons.size()));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const json& b = buttons[i];
            const std::string at = where + ".buttons[" + std::to_string(i) + "]";
            w.u16(member(b, "image", at, -0x8000, 0x7FFF));
            w.u16(member(b, "command", at, 0, 0xFFFF));
            w.u16(member(b, "state", at, 0, 0xFFFF));
            w.u16(member(b, "style", at, 0, 0xFFFF));
            w.u16(member(b, "label", at, 0, 0xFFFF));
            w.u16(0);
            const std::int64_t sub = member(b, "subMenu", at, -1, 0x7FFF);
            if (sub >= static_cast<std::int64_t>(subs->second))
                fail(at, "sub-menu " + std::to_string(sub) + " is not in menu " + std::to_string(menu));
            w.u16(sub);
        }
        checkReadsBack(w.bytes, platform::readMenuBar, where);
        add(ResourceType::MenuBar, member(e, "id", where, 0, kIdMax), std::move(w.bytes), where);
    }

    void addAccelerators(const json& e, const std::string& where) {
        Writer w;
        const json& entries = list(e, "entries", where);
        if (entries.empty()) fail(where, "an accelerator table needs an entry");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string at = where + ".entries[" + std::to_string(i) + "]";
            const std::int64_t flags = member(entries[i], "flags", at, 0, 0xFFFF);
            const bool last = i + 1 == entries.size();
            if (((flags & platform::kAccelLast) != 0) != last)
                fail(at, last ? "the last entry must carry flag 0x80" : "only the last entry may carry flag 0x80");
            w.u16(flags);
            w.u16(member(entries[i], "key", at, 0, 0xFFFF));
            w.u16(member(entries[i], "command", at, 0, 0xFFFF));
            w.u16(0);
        }
        checkReadsBack(w.bytes, platform::readAccelerators, where);
        add(ResourceType::Accelerators, member(e, "id", where, 0, kIdMax), std::move(w.bytes), where);
    }

    void addDialog(const json& e, const std::string& where) {
        Writer w;
        w.u32(member(e, "style", where, 0, 0xFFFFFFFF));
        w.u32(member(e, "extendedStyle", where, 0, 0xFFFFFFFF, 0));
        for (const char* key : {"x", "y", "width", "height"}) w.u16(member(e, key, where, -0x8000, 0x7FFF));
        const json font = e.value("font", json::object());
        w.u16(member(font, "size", where + ".font", 0, 0xFFFF, 0));
        w.counted(text(font, "name", where + ".font"), where + ".font");
        w.counted(text(e, "caption", where), where);
        const json& controls = list(e, "controls", where);
        w.u16(static_cast<std::int64_t>(controls.size()));
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const json& c = controls[i];
            const std::string at = where + ".controls[" + std::to_string(i) + "]";
            static const std::map<std::string, platform::ControlKind> kinds = {
                {"button", platform::ControlKind::Button},
                {"edit", platform::ControlKind::Edit},
                {"static", platform::ControlKind::Static}};
            const auto kind = kinds.find(c.value("kind", ""));
            if (kind == kinds.end()) fail(at, "kind must be \"button\", \"edit\" or \"static\"");
            w.u16(static_cast<std::int64_t>(kind->second));
            w.u16(member(c, "id", at, -0x8000, 0xFFFF));
            w.u32(member(c, "style", at, 0, 0xFFFFFFFF));
            w.u32(member(c, "extendedStyle", at, 0, 0xFFFFFFFF, 0));
            for (const char* key : {"x", "y", "width", "height"}) w.u16(member(c, key, at, -0x8000, 0x7FFF));
            w.u32(member(c, "icon", at, 0, kIdMax, 0));
            w.counted(text(c, "text", at), at);
        }
        checkReadsBack(w.bytes, platform::readDialogTemplate, where);
        add(ResourceType::Dialog, member(e, "id", where, 0, kIdMax), std::move(w.bytes), where);
    }

    std::map<std::pair<ResourceType, std::int32_t>, std::string> seen_;
    std::map<std::int64_t, std::size_t> subMenuCounts_;
    std::vector<std::pair<json, std::string>> pendingBars;
};

const char* typeName(ResourceType type) {
    switch (type) {
        case ResourceType::String: return "String";
        case ResourceType::Bitmap: return "Bitmap";
        case ResourceType::IconGroup: return "IconGroup";
        case ResourceType::Icon: return "Icon";
        case ResourceType::Menu: return "Menu";
        case ResourceType::MenuBar: return "MenuBar";
        case ResourceType::Accelerators: return "Accelerators";
        case ResourceType::Dialog: return "Dialog";
    }
    return "String";
}

std::string generate(const std::vector<Resource>& resources, const std::string& function,
                     const std::vector<std::string>& manifests) {
    std::ostringstream out;
    out << "// The embedded resources of";
    for (const std::string& m : manifests) out << ' ' << fs::path(m).filename().string();
    out << ": generated by rescomp, not edited by hand.\n#include <cstdint>\n\n#include \"platform/drawing/resources.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out << "// " << typeName(r.type) << ' ' << r.id << "\nalignas(4) const std::uint8_t resource" << i << "[] = {";
        for (std::size_t k = 0; k < r.bytes.size(); ++k)
            out << (k % 24 == 0 ? "\n    " : " ") << static_cast<unsigned>(r.bytes[k]) << ',';
        if (r.bytes.empty()) out << "0";  // an empty resource still needs an array; its size says 0
        out << "\n};\n";
    }
    out << "\nconst platform::ResourceEntry kEntries[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out << "    {platform::ResourceType::" << typeName(r.type) << ", " << r.id << ", resource" << i << ", "
            << r.bytes.size() << "},\n";
    }
    out << "};\n\n}  // namespace\n\nplatform::Instance " << function << "() {\n"
        << "    static const platform::Instance instance = platform::registerModule(kEntries);\n    return instance;\n}\n";
    return out.str();
}

// Writes only when the text changed, so an unchanged manifest rebuilds nothing.
void writeIfChanged(const fs::path& path, const std::string& text) {
    if (fs::exists(path)) {
        std::ifstream in(path, std::ios::binary);
        const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (old == text) return;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) fail(path.string(), "cannot write");
}

}  // namespace

int main(int argc, char** argv) {
    std::string function, output, depfile;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--function" || arg == "--output" || arg == "--depfile") && i + 1 < argc) {
            (arg == "--function" ? function : arg == "--output" ? output : depfile) = argv[++i];
        } else {
            manifests.push_back(arg);
        }
    }
    if (function.empty() || output.empty() || manifests.empty()) {
        std::cerr << "usage: rescomp --function NAME --output OUT.cpp [--depfile OUT.d] MANIFEST.json ...\n";
        return 2;
    }
    try {
        Compiler compiler;
        for (const std::string& m : manifests) compiler.addManifest(m);
        compiler.finish();
        writeIfChanged(output, generate(compiler.resources, function, manifests));
        if (!depfile.empty()) {
            std::ofstream dep(depfile);
            dep << output << ':';
            for (const std::string& d : compiler.dependencies) dep << " \\\n  " << d;
            dep << '\n';
        }
    } catch (const Failure& e) {
        std::cerr << "rescomp: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
