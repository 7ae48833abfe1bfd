// The window classes USER itself provides: the controls and the dialog manager's class.
#pragma once

namespace win16::controls {

// Registers them once; later calls do nothing.
void register_system_classes();

}  // namespace win16::controls
