// The soak's session script: one episode after another, each a blanking period that ends
// in a wake through the password dialog and a `state` report.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace soak {

struct SoakScript {
    std::string text;
    std::uint32_t episodes = 0;       // `state` reports after the first, one an episode
    std::uint32_t at_decode = 0;      // inputs armed for a decode
    std::uint32_t at_transition = 0;  // inputs armed for a transition
    std::uint32_t wrong_passwords = 0;
};

// Enough episodes for at least `photos` decodes (the cycle puts up one photo about every
// two seconds of virtual time), their choices drawn from `random`. An episode:
//  - now and then, a click on the other cycling mode or on colour or grayscale;
//  - input armed for the next decode or the Nth transition (a key, a pointer move or a
//    click clear of the password dialog), which may wake the display at once or, inside
//    the input grace, be lost;
//  - blanking, by the pointer in the top-right corner or now and then by the blanker delay;
//  - a wait of some seconds while photos cycle, then perhaps a key or a wrong password;
//  - the wake: rounds of a key to wake, the edit box emptied, the password and Enter,
//    enough to get through the dialogs that input on the way may have stacked up;
//  - `state`.
SoakScript soak_script(std::uint32_t photos, std::mt19937& random);

}  // namespace soak
