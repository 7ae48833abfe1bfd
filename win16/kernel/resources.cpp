// Resource lookup: which table an instance carries, and finding one resource in it by name
// (without regard to case, as Windows compares resource names) or by integer id.
#include "win16/resources.h"

#include "win16/kernel.h"
#include "win16/runtime.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace win16 {

namespace {

// The table is held by pointer and not copied, so it must outlive its registration.
struct Registration {
    HINSTANCE instance;
    const ResourceTable* table;
};

// The list is built on the first call, so code that registers during static initialization still
// finds it ready.
std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

// Only ASCII letters are folded, whatever the locale; other bytes must match exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_text(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (fold(*a) != fold(*b)) return false;
    }
    // At least one text has ended here, so they are equal only if both have: "ICON" against
    // "ICONS" compares '\0' with 'S' and fails.
    return *a == *b;
}

// What a caller asked for: MAKEINTRESOURCE(id), "#id", or a name.
struct Wanted {
    // Null means the request is by id; matches() tests this field first and reads id only then.
    const char* text = nullptr;
    WORD id = 0;
};

// Returns false for a request that can name nothing, which find_in turns into a null result. Id 0
// is refused in both the integer and the "#" form.
bool parse_wanted(LPCSTR name, Wanted* wanted) {
    if (name == nullptr) return false;
    if (IS_INTRESOURCE(name)) {
        wanted->id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        return wanted->id != 0;
    }
    if (name[0] == '#') {
        char* end = nullptr;
        const unsigned long id = std::strtoul(name + 1, &end, 10);
        // The digits must run to the end and fit a WORD: "#12" gives 12, while "#", "#12a", "#0"
        // and "#70000" are refused.
        if (end == name + 1 || *end != '\0' || id == 0 || id > 0xFFFF) return false;
        wanted->id = static_cast<WORD>(id);
        return true;
    }
    wanted->text = name;
    return true;
}

// Names and ids never match each other: a resource that has a text is found by that text alone,
// even if its id equals the wanted one.
bool matches(const ResourceName& have, const Wanted& wanted) {
    if (wanted.text == nullptr) return have.text == nullptr && have.id == wanted.id;
    return have.text != nullptr && same_text(have.text, wanted.text);
}

// The first match in table order wins. The result points into the table's own array, so it lives
// only as long as that array.
template <class Resource>
const Resource* find_in(std::span<const Resource> list, LPCSTR name) {
    Wanted wanted;
    if (!parse_wanted(name, &wanted)) return nullptr;
    for (const Resource& resource : list) {
        if (matches(resource.name, wanted)) return &resource;
    }
    return nullptr;
}

}  // namespace

// Keeps at most one entry per instance by erasing the old one before adding the new. A null table
// therefore just unregisters the instance.
void register_resources(HINSTANCE instance, const ResourceTable* table) {
    auto& list = registrations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->instance == instance) {
            list.erase(it);
            break;
        }
    }
    if (instance && table != nullptr) list.push_back({instance, table});
}

// Registered tables are searched first, so one registered for the program's instance takes
// precedence over the table in its image.
const ResourceTable* resources_of(HINSTANCE instance) {
    if (!instance) return nullptr;
    for (const Registration& r : registrations()) {
        if (r.instance == instance) return r.table;
    }
    // The loaded program carries its own table, as an executable carried its resources.
    const ProgramImage* image = program_image();
    // The image holds no handle, so its module name is looked up and the handle compared with the
    // one asked for.
    if (image != nullptr && image->module_name != nullptr && GetModuleHandle(image->module_name) == instance) {
        return image->resources;
    }
    return nullptr;
}

namespace {

// The member pointer picks which list of the table to search, so the lookups below differ only in
// that argument. Null means either no table for the instance or no such resource in it.
template <class Resource>
const Resource* find_kind(HINSTANCE instance, LPCSTR name, std::span<const Resource> ResourceTable::*list) {
    const ResourceTable* table = resources_of(instance);
    return table ? find_in(table->*list, name) : nullptr;
}

}  // namespace

const MenuResource* find_menu(HINSTANCE instance, LPCSTR name) {
    return find_kind(instance, name, &ResourceTable::menus);
}

const DialogResource* find_dialog(HINSTANCE instance, LPCSTR name) {
    return find_kind(instance, name, &ResourceTable::dialogs);
}

const IconResource* find_icon(HINSTANCE instance, LPCSTR name) {
    return find_kind(instance, name, &ResourceTable::icons);
}

const BitmapResource* find_bitmap(HINSTANCE instance, LPCSTR name) {
    return find_kind(instance, name, &ResourceTable::bitmaps);
}

}  // namespace win16
