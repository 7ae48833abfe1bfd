// The `state` command's report: one line of JSON with what a person or another program
// could observe of the session.
#pragma once

#include <string>

namespace win16::headless {

class JsonWriter;

std::string state_json();

// Open dialogs, top first, with their controls.
void write_dialogs(JsonWriter& json);

}  // namespace win16::headless
