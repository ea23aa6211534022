// The end of a test program. The leak checker of the sanitizer build runs after main has returned, once
// the global objects are gone, and stops every thread of the process to look at its memory; a thread that
// starts or ends just then may crash it. So every test program reaches the check with its main thread
// alone, and says which threads were left when it does not.
#pragma once

namespace lf::test
{

// Called first in main (in the sanitizer build; elsewhere it does nothing). At exit, after the global
// objects made during the run are destroyed and right before the leak check, waits up to two seconds for
// every other thread to end: Qt ends some of its own threads only there, with its global objects (the
// D-Bus connection manager, the pools of its services), and a thread Qt has joined may still be on its way
// out. A thread still there after that is named, and the program ends with a failure without the check.
void CheckThreadsAtExit();

} // namespace lf::test
