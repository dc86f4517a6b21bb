#pragma once

namespace platform {

// Keeps the memory that the program frees for its next use instead of giving
// it back to the system at once: each page of the catalogue frees and takes
// again the same megabytes, and memory given back is faulted in and zeroed
// again by the system at the next page. Call once, at the start.
void keepFreedMemory();

} // namespace platform
