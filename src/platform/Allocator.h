#pragma once

namespace q58 {

// Large buffers (synthesised speech, rendered MIDI) go straight to their own
// mappings, so memory freed after an announcement returns to the system
// instead of piling up in a worker thread's heap over a long day.
void tuneAllocator();

} // namespace q58
