// What the executable carries, as the header of the program's file did: its module name and
// description, its exported procedures, its imports and its resources.
#include "win16/entry.h"

#include "blanking/full_screen_window.h"
#include "render/peek_input.h"
#include "resources/resource_table.h"
#include "settings/password_control.h"
#include "settings/password_entry.h"
#include "settings/settings_box.h"
#include "shell/imports.h"
#include "shell/main_window.h"

namespace {

const ModuleExport program_exports[] = {
    {1, "WND_PROC", WIN16_EXPORT_FN(WND_PROC)},
    {2, "FULL_SCREEN_PROC", WIN16_EXPORT_FN(FULL_SCREEN_PROC)},
    {3, "ABOUT", WIN16_EXPORT_FN(ABOUT)},
    {4, "PASSWORD_ENTRY", WIN16_EXPORT_FN(PASSWORD_ENTRY)},
    {5, "PEEK_INPUT", WIN16_EXPORT_FN(PEEK_INPUT)},
    {6, "SETTINGS_BOX", WIN16_EXPORT_FN(SETTINGS_BOX)},
    {7, "PASSWORD_CONTROL", WIN16_EXPORT_FN(PASSWORD_CONTROL)},
};

}  // namespace

extern const ProgramImage win16_program_image = {
    "QUILN",
    "Screen Saver",
    "VMR.EXE",
    program_exports,
    sizeof program_exports / sizeof program_exports[0],
    program_imports,
    program_import_count,
    &vmr_resource_table,
    WinMain,
};
