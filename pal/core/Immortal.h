#pragma once

namespace Pal {

/// The process's one T: made on first use, so static initialisers may fill it in any order, and never destroyed,
/// because the platform can shut down from `atexit`, after other statics are gone.
template <class T>
T& immortal()
{
    static T* const instance = new T;
    return *instance;
}

} // namespace Pal
