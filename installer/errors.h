// How the installer's steps fail and how the program's end travels up to the window.
#pragma once

#include <stdexcept>

namespace setup {

// A failed step of the installation; the installation reports it with "Error de instalación".
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program ends here; whatever message belongs to the end has been shown already. Not a
// std::exception, so no trap for failures catches it.
struct EndProgram { };

}  // namespace setup
