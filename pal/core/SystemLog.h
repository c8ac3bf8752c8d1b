#pragma once

/// The system log, as a phone keeps it: every line of the engine's log goes there once the platform has started, to the
/// file that the Java side names (`CoreApplication.getSystemLog`), which lies among the application's own files as a
/// phone's log is private to the application. None where it names none. A sink that a caller sets replaces it.
void palSystemLogInit();
void palSystemLogDone();
