#include "varnoke.h"

#include <cstdlib>
#include <memory>

#include "win16/host.h"
#include "win16/module.h"
#include "win16/runtime.h"
#include "desktop_watch.h"

namespace {

bool hook_installed = false;
// Input in other programs, where the host shows on an X display.
std::unique_ptr<varnoke::DesktopWatch> desktop;

void drain_desktop() {
    if (desktop) desktop->drain();
}

void stop_watching_desktop() {
    win16::set_activity_drain(nullptr);
    desktop.reset();
}

// VARNOKE_SOURCE=idle or =none chooses a lesser source than the best the display offers.
void start_watching_desktop() {
    stop_watching_desktop();
    if (!win16::host::installed()) return;
    const std::string display = win16::host::current().x_display_name();
    if (display.empty()) return;
    desktop = varnoke::open_desktop_watch(display, varnoke::source_named(std::getenv("VARNOKE_SOURCE")));
    if (desktop) win16::set_activity_drain(&drain_desktop);
}

}  // namespace

extern "C" {

// Installing forgets whatever happened before, so the first report covers only input
// made while the hook was in place.
WORD varnoke_install_hook() {
    win16::take_activity();
    start_watching_desktop();
    hook_installed = true;
    return 1;
}

WORD varnoke_remove_hook() {
    hook_installed = false;
    stop_watching_desktop();
    return 1;
}

// Without a hook there is nothing to report: the caller sees no activity. Input the host
// handed to our own windows counts as well as what the desktop reports.
WORD varnoke_activity_since_last_call() {
    if (!hook_installed) {
        return 0;
    }
    const bool elsewhere = desktop && desktop->take();
    const bool ours = win16::take_activity();
    return elsewhere || ours ? 1 : 0;
}

const ModuleExportTable* win16_module_exports() {
    static const ModuleExport entries[] = {
        {kVarnokeInstallOrdinal, "VARNOKEINSTALL", WIN16_EXPORT_FN(varnoke_install_hook)},
        {kVarnokeRemoveOrdinal, "VARNOKEREMOVE", WIN16_EXPORT_FN(varnoke_remove_hook)},
        {kVarnokeActivityOrdinal, "VARNOKEACTIVITY", WIN16_EXPORT_FN(varnoke_activity_since_last_call)},
    };
    static const ModuleExportTable table = {"VARNOKE", entries, sizeof entries / sizeof entries[0]};
    return &table;
}
}
