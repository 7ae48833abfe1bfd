// The session desktop of a real run: the script acts on USER, GDI and KERNEL.
#pragma once

#include "host/headless/script_runner.h"

namespace win16::headless {

class RuntimeDesktop final : public SessionDesktop {
public:
    bool requests_waiting() override;
    POINT pointer() override;
    void inject(const host::InputEvent& event) override;
    std::optional<RECT> control_rect(int id) override;
    std::uint32_t transitions_begun() override;
    void run(const Command& command) override;
    void end_session() override;
    // Says what stopped the run on standard error and ends the process.
    [[noreturn]] void stop(int line, const std::string& message) override;
};

}  // namespace win16::headless
