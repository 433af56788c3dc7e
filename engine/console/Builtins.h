#pragma once
// The commands every console has: echo, help, cvarlist, reset, exec, log_tail, expect, quit.

namespace dl {

class Console;

void addBuiltins(Console& console);

}  // namespace dl
