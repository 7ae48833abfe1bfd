// What the help window shows, for tests and the state report.
#pragma once

#include <optional>
#include <string>

namespace win16::help {

// The id of the topic the help window shows, or nullopt when no help window is open.
std::optional<std::string> shown_topic();

}  // namespace win16::help
