// A program whose import cannot be bound: its start must stop with a clear message.
#include <windows.h>

#include "win16/entry.h"

namespace {

FARPROC missing_entry = nullptr;
const ModuleImport kImports[] = {{"NOSUCHMOD", 7, nullptr, &missing_entry}};

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }

}  // namespace

extern const ProgramImage win16_program_image = {
    "ORPHAN", "a program with a missing import", "ORPHAN.EXE", nullptr, 0, kImports, 1, nullptr, WinMain,
};
