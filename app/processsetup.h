#pragma once

// What the program's process sets up before anything else runs.
namespace processsetup {

// A write beyond the file size limit (ulimit -f) fails with the error the
// write paths report ("File too large") instead of a signal ending the
// program, and the unsaved work of the run with it.
void prepare();

} // namespace processsetup
