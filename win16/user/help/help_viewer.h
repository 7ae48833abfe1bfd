// What the help window shows, for tests and the state report.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace win16::help {

// The id of the topic the help window shows, or nullopt when no help window is open.
std::optional<std::string> shown_topic();

struct ViewState {
    int scroll = 0;        // pixels of the topic scrolled above the text area
    int scroll_limit = 0;  // the most it scrolls: the topic's height less the text area's
    bool scroll_bar = false;
    std::size_t back_depth = 0;  // how many places Back returns through
};
std::optional<ViewState> view_state();

}  // namespace win16::help
