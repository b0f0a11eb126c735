#pragma once
// Ends a tool's process at the end of its run without tearing the world down: freeing every object,
// system and worker one by one is time spent on what the process gives back anyway. What a teardown
// would have written is written first.
namespace app {

// Raises the quit event (a changed record is written), checkpoints the store, waits for the analytics
// events still on their way, flushes the output streams, then ends the process with `code`.
[[noreturn]] void EndProcessNow(int code);

}  // namespace app
