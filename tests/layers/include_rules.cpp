/*
 * Finds the #include lines of a source tree that break the rules on which part may use which. The
 * tables at the top hold the rules; check_tree sorts each source file into an area by its path,
 * resolves each include to what it names, and asks refusal for a reason against it. Resolving
 * comes before judging because the rules go by where a header lies, not by how it is spelled. The
 * tables are constant and nothing is written to disk, so calls do not affect each other.
 */
#include "include_rules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace include_check {

namespace fs = std::filesystem;

// The uses are not followed further: a layer that uses gdi does not get kernel through it and has
// to name kernel itself. A change here also needs one in docs/ARCHITECTURE.md, which the tests
// compare with this table.
const std::vector<Layer>& layers() {
    static const std::vector<Layer> table{
        {"base", "base", {}},
        {"kernel", "kernel", {"base"}},
        {"gdi", "gdi", {"kernel", "base"}},
        {"session", "session", {"kernel", "base"}},
        {"host_contract", "host", {}},
        {"help_format", "help_format", {"base"}},
        {"user", "user", {"gdi", "kernel", "session", "host_contract", "help_format", "base"}},
        {"headless", "host/headless", {"user", "gdi", "kernel", "session", "host_contract", "base"}},
        {"sdl", "host/sdl", {"user", "gdi", "kernel", "session", "host_contract", "base"}},
        {"entry", "host/entry", {"headless", "sdl", "user", "gdi", "kernel", "session", "host_contract", "base"}},
    };
    return table;
}

// Layers whose own headers, outside win16/include, are open to others, and to whom; "*" stands for
// any layer. This does not replace the uses in layers(): refusal asks for both.
const std::map<std::string, std::set<std::string>>& shared_headers() {
    static const std::map<std::string, std::set<std::string>> shared{
        {"base", {"*"}},
        {"help_format", {"user"}},
        {"session", {"user"}},
    };
    return shared;
}

// Keys are spelled as in the include, relative to win16/include. The owner serves twice: it
// decides who may include the header, and it is the layer whose rules the header's own includes
// must keep. A public header without a row here is refused to everyone.
const std::map<std::string, std::string>& public_header_owners() {
    static const std::map<std::string, std::string> owners{
        {"win16/types.h", "*"},  // the Win16 types: everyone's
        {"win16/kernel.h", "kernel"},
        {"win16/module.h", "kernel"},
        {"win16/resources.h", "kernel"},
        {"win16/runtime.h", "kernel"},
        {"win16/display.h", "gdi"},
        {"win16/gdi.h", "gdi"},
        {"win16/presentation.h", "gdi"},
        {"win16/window_surfaces.h", "gdi"},
        {"win16/session.h", "session"},
        {"win16/host.h", "host_contract"},
        {"win16/inspect.h", "user"},
        {"win16/messages.h", "user"},
        {"win16/styles.h", "user"},
        {"win16/user.h", "user"},
        {"win16/us_keyboard.h", "user"},
        {"win16/window_pixels.h", "user"},
        {"windows.h", "user"},
        {"win16/headless.h", "headless"},
        {"win16/sdl_host_entry.h", "sdl"},
        {"win16/entry.h", "entry"},
    };
    return owners;
}

// The refusal message for the program spells this list out, so the two have to change together.
// The same goes for module_headers().
const std::set<std::string>& program_headers() {
    static const std::set<std::string> headers{"windows.h", "win16/module.h", "win16/entry.h"};
    return headers;
}

const std::set<std::string>& module_headers() {
    static const std::set<std::string> headers{"windows.h", "win16/module.h", "win16/runtime.h", "win16/host.h"};
    return headers;
}

// Full paths from the root, as they are compared with the resolved file and not with the spelling
// in the include.
const std::set<std::string>& program_files_for_tools() {
    static const std::set<std::string> files{"app/blanking/catalogue_rules.h"};
    return files;
}

std::string describe(const Violation& v) { return v.file + ":" + std::to_string(v.line) + ": " + v.text; }

namespace {

// Where a file of the source tree belongs.
struct Area {
    // Other is what remains: a file under win16/ that no layer's folder holds, or one outside the
    // known top folders.
    enum class Kind { Layer, PublicHeader, Program, Module, Tool, Bench, Tests, Other } kind = Kind::Other;
    std::string name;  // the layer (a public header's owner), module or tool
};

// Folds ".." by text alone, so "win16/user/../gdi/surface.h" becomes "win16/gdi/surface.h" and the
// prefix tests of area_of see the folder it really lies in. The slashes are forward ones on every
// platform.
std::string generic(const fs::path& p) { return p.lexically_normal().generic_string(); }

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The second component of "dir/NAME/...", or empty.
std::string second_component(const std::string& rel) {
    // "tools/helpc/help_source.h" gives "helpc". A file directly in the top folder has no second
    // slash and gives an empty name.
    const auto first = rel.find('/');
    if (first == std::string::npos) return {};
    const auto second = rel.find('/', first + 1);
    return second == std::string::npos ? std::string() : rel.substr(first + 1, second - first - 1);
}

// Goes by the path alone, which must be relative to the root with forward slashes. The public
// headers are tested first, since their folder also begins with "win16/".
Area area_of(const std::string& rel) {
    if (starts_with(rel, "win16/include/")) {
        const std::string header = rel.substr(std::string("win16/include/").size());
        const auto owner = public_header_owners().find(header);
        // A header without a row gets an empty owner, and one owned by "*" keeps that as its name.
        // Neither is a layer, so layer_may_use lets them include only public headers that are
        // everyone's.
        return {Area::Kind::PublicHeader, owner == public_header_owners().end() ? std::string() : owner->second};
    }
    if (starts_with(rel, "win16/")) {
        const Layer* best = nullptr;  // the longest folder that holds the file
        for (const Layer& layer : layers()) {
            const bool holds = starts_with(rel, "win16/" + layer.folder + "/");
            // Folders can lie inside each other: "win16/host/sdl/sdl_host.cpp" is under both
            // "host" and "host/sdl". The longer one wins, which makes it sdl and not
            // host_contract, whatever the order of the table.
            if (holds && (!best || layer.folder.size() > best->folder.size())) {
                best = &layer;
            }
        }
        if (best) return {Area::Kind::Layer, best->name};
        return {};
    }
    if (starts_with(rel, "app/")) return {Area::Kind::Program, "app"};
    if (starts_with(rel, "dlls/")) return {Area::Kind::Module, second_component(rel)};
    if (starts_with(rel, "tools/")) return {Area::Kind::Tool, second_component(rel)};
    if (starts_with(rel, "bench/")) return {Area::Kind::Bench, "bench"};
    if (starts_with(rel, "tests/")) return {Area::Kind::Tests, "tests"};
    return {};
}

// Null for a name that is no layer, such as "*" or an empty owner; callers have to test for it.
const Layer* find_layer(const std::string& name) {
    for (const Layer& layer : layers()) {
        if (layer.name == name) return &layer;
    }
    return nullptr;
}

// A layer may use itself without listing itself. Only its own row is read, so nothing is passed on
// through the layers it uses.
bool layer_may_use(const std::string& from, const std::string& owner) {
    if (owner == "*" || owner == from) return true;
    const Layer* layer = find_layer(from);
    return layer && layer->uses.contains(owner);
}

// What an include names: a system header, a public header, or a file of the tree.
struct Target {
    enum class Kind { System, Public, File, Missing } kind = Kind::System;
    std::string name;     // the public header, or the file relative to the root
    std::string spelled;  // as the include has it
};

Target resolve(const fs::path& root, const std::string& includer, const std::string& spelled, bool angled) {
    // Tested before the brackets are looked at, so <windows.h> counts as the tree's own public
    // header and not as a system one. A quoted name under win16/ that is not in win16/include goes
    // on to the search below.
    if (spelled == "windows.h" || (starts_with(spelled, "win16/") && fs::exists(root / "win16/include" / spelled))) {
        return {Target::Kind::Public, spelled, spelled};
    }
    if (angled) return {Target::Kind::System, spelled, spelled};
    // The order matters, as the first file that exists is taken. From win16/gdi/bitblt.cpp,
    // "gdi/surface.h" is not found as win16/gdi/gdi/surface.h, then is found as
    // win16/gdi/surface.h.
    std::vector<fs::path> candidates{fs::path(includer).parent_path() / spelled, fs::path("win16") / spelled};
    const Area area = area_of(includer);
    switch (area.kind) {
        case Area::Kind::Program: candidates.push_back(fs::path("app") / spelled); break;
        case Area::Kind::Module: candidates.push_back(fs::path("dlls") / area.name / spelled); break;
        case Area::Kind::Tool:
        case Area::Kind::Bench:
            if (area.kind == Area::Kind::Tool) {
                candidates.push_back(fs::path("tools") / area.name / spelled);
                // All of app/ is searched, also for headers that tools may not have. That way
                // "shell/app_state.h" is refused as belonging to the program instead of being
                // reported as not found.
                candidates.push_back(fs::path("app") / spelled);  // the program's libraries
            } else {
                candidates.push_back(fs::path("bench") / spelled);
                // The tests' helper libraries (photos, hostile inputs), from their own folders.
                if (fs::is_directory(root / "tests")) {
                    for (const auto& dir : fs::recursive_directory_iterator(root / "tests")) {
                        // Each folder below tests/ is a place to look, so "test_photos.h" is found
                        // in tests/dlls/sorndec/. Candidates are kept relative to the root,
                        // because the root is put in front of them below.
                        if (dir.is_directory()) candidates.push_back(fs::relative(dir.path(), root) / spelled);
                    }
                }
            }
            // The modules' own headers, through their core libraries.
            for (const auto& module : fs::directory_iterator(root / "dlls")) {
                if (module.is_directory()) candidates.push_back(fs::path("dlls") / module.path().filename() / spelled);
            }
            break;
        default: break;
    }
    for (const fs::path& candidate : candidates) {
        // The path is normalised here because refusal hands it to area_of, which would misplace
        // one that still holds "..".
        if (fs::is_regular_file(root / candidate)) return {Target::Kind::File, generic(candidate), spelled};
    }
    return {Target::Kind::Missing, spelled, spelled};
}

std::string where(const Area& area) {
    switch (area.kind) {
        case Area::Kind::Layer: return "the " + area.name + " layer";
        case Area::Kind::PublicHeader: return "a public header of " + area.name;
        case Area::Kind::Program: return "the program";
        case Area::Kind::Module: return "the module " + area.name;
        case Area::Kind::Tool: return "the tool " + area.name;
        case Area::Kind::Bench: return "the benchmarks";
        case Area::Kind::Tests: return "the tests";
        case Area::Kind::Other: break;
    }
    return "no known part";
}

// Why `from` may not include `target`, or nullopt when it may.
std::optional<std::string> refusal(const Area& from, const Target& target) {
    using K = Area::Kind;
    // The order of these tests counts: the first two kinds carry only a spelling, not a path, and
    // must be dealt with before area_of is asked about the target.
    if (target.kind == Target::Kind::System) return std::nullopt;
    if (target.kind == Target::Kind::Missing) {
        return "\"" + target.name + "\" is neither beside the file, nor in win16/, nor a public header";
    }
    if (target.kind == Target::Kind::Public) {
        const auto owner = public_header_owners().find(target.name);
        // Stops tools and benchmarks as well, which may otherwise include any public header. A new
        // one therefore needs its row before anything can use it.
        if (owner == public_header_owners().end()) return target.name + " is a public header missing from the table";
        switch (from.kind) {
            case K::Layer:
            case K::PublicHeader:
                // For a public header from.name is its owner, so it answers for that layer:
                // win16/presentation.h belongs to gdi, which does not use user, and may not
                // include win16/user.h.
                if (layer_may_use(from.name, owner->second)) return std::nullopt;
                return target.name + " belongs to " + owner->second + ", which " + from.name + " may not use";
            case K::Program:
                if (program_headers().contains(target.name)) return std::nullopt;
                return "the program sees only <windows.h>, win16/module.h and win16/entry.h, not " + target.name;
            case K::Module:
                if (module_headers().contains(target.name)) return std::nullopt;
                return "a module sees only <windows.h>, win16/module.h, win16/runtime.h and win16/host.h, not " +
                       target.name;
            case K::Tool:
            case K::Bench: return std::nullopt;
            default: return "nothing outside the known parts includes " + target.name;
        }
    }
    const Area to = area_of(target.name);
    if (to.kind == K::Layer) {
        // Comes before the test for the same layer: a public header may not include even its
        // owner's private headers, or all who include it would get them too.
        if (from.kind == K::PublicHeader) return "\"" + target.spelled + "\" is a layer's own header, not a public one";
        if (from.kind == K::Layer && to.name == from.name) return std::nullopt;
        const auto shared = shared_headers().find(to.name);
        const bool handed = shared != shared_headers().end() &&
                            (shared->second.contains("*") || shared->second.contains(from.name));
        // Being handed out is not enough. The base headers are open to "*", yet host_contract
        // lists no uses and is refused them.
        if (from.kind == K::Layer && handed && layer_may_use(from.name, to.name)) return std::nullopt;
        if (from.kind == K::Tool && (to.name == "base" || to.name == "help_format")) return std::nullopt;
        return "\"" + target.spelled + "\" is a header of the " + to.name + " layer, private to it (" + target.name +
               "); " + where(from) + " may use that layer only through win16/include";
    }
    // The name counts as well as the kind, so one module or tool cannot include another's files. A
    // public header spelled without its win16/ prefix also arrives here as a file, and passes only
    // from a public header with the same owner.
    const bool same = to.kind == from.kind && to.name == from.name;
    if (same) return std::nullopt;
    if (to.kind == K::Module && (from.kind == K::Tool || from.kind == K::Bench)) return std::nullopt;
    if (to.kind == K::Program && from.kind == K::Tool && program_files_for_tools().contains(target.name)) {
        return std::nullopt;
    }
    if (to.kind == K::Tests && from.kind == K::Bench) return std::nullopt;
    return "\"" + target.spelled + "\" (" + target.name + ") belongs to " + where(to) + ", not to " + where(from);
}

bool is_source(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".c" || ext == ".cc" || ext == ".cpp";
}

}  // namespace

std::vector<Violation> check_tree(const fs::path& root) {
    // Group 1 is the opening bracket or quote, group 2 the name. An include commented out with //
    // does not match, but one inside an #if counts whatever its condition.
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> files;
    // tests/ is not among them, so test files are never checked. A missing folder is skipped,
    // which lets the tests use small trees.
    for (const char* top : {"win16", "app", "dlls", "tools", "bench"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && is_source(entry.path())) {
                files.push_back(generic(fs::relative(entry.path(), root)));
            }
        }
    }
    // Directory order is unspecified; sorting gives the same report on every run.
    std::sort(files.begin(), files.end());
    std::vector<Violation> out;
    for (const std::string& file : files) {
        const Area from = area_of(file);
        std::ifstream in(root / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch m;
            // Lines that are passed over still count, as the loop steps the number each time.
            if (!std::regex_search(text, m, include_line)) continue;
            const Target target = resolve(root, file, m[2].str(), m[1].str() == "<");
            // The loop goes on after a violation, so a file is reported once for each bad include.
            if (const auto why = refusal(from, target)) out.push_back({file, line, *why});
        }
    }
    return out;
}

}  // namespace include_check
