// Built without exceptions, libc++'s operator new answers null when memory
// runs out, and address 0 is ordinary memory in WebAssembly: whatever was
// then written through that pointer would overwrite the module's own data,
// and later calls would answer wrongly. A new-handler that traps ends the
// call instead, and the page makes the module anew.
#include <new>

namespace {

[[noreturn]] void Trap()
{
    __builtin_trap();
}

// Installed when the module starts (_initialize runs the static initialisers).
[[maybe_unused]] const std::new_handler noHandlerBefore = std::set_new_handler(Trap);

}  // namespace
