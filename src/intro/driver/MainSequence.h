#pragma once

namespace driver {

// The program's entry: the start-up steps, then the three acts one after the other. It ends
// the program itself, with exit code 0 on every ordinary way out.
[[noreturn]] void RunIntro();

}  // namespace driver
