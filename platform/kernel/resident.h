// What of the program itself stays in memory through a day minimized.
#pragma once

namespace kv {

// The read-only parts of the executable (its code, its constants, the
// program's own resources) and of every library it loaded leave the
// resident set: the start-up and a break touched far more of them than a
// minimized day reads, and what is read again comes back from the page
// cache as it is used. The writable parts, which hold what was changed at
// start (relocations among them), are never touched.
void LetGoOfProgramPages();

// The pages of the calling thread's stack below the caller's frame, which
// the deepest calls of a break touched, leave the resident set; they come
// back as zeros when the stack grows there again.
void LetGoOfStackBelow();

}  // namespace kv
