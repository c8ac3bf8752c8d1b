#pragma once

namespace Util {

class SingletonBase {
public:
    SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;
    virtual ~SingletonBase() = default;
};

/// Owns the singletons and destroys them, newest first, when the platform shuts down. Takes no lock.
class SingletonStorage {
public:
    /// Takes ownership.
    static void addSingleton(SingletonBase* singleton);

    /// The platform's shutdown hook.
    static void deleteSingletonStorage();
};

/// Base of a process-wide service `T`. The first `getInstance` creates it and takes no lock, so that call must not race
/// with another; in practice it comes from the main thread. A `T` with a private constructor befriends this class.
template <typename T>
class Singleton : public SingletonBase {
public:
    /// Never null.
    static T* getInstance()
    {
        if (!instance_) {
            T* created = new T();
            SingletonStorage::addSingleton(created);
            instance_ = created;
        }
        return static_cast<T*>(instance_);
    }

    /// Null unless the service is alive: for destructors, which must not bring it back during shutdown.
    static T* existingInstance() { return static_cast<T*>(instance_); }

    ~Singleton() override
    {
        if (instance_ == this)
            instance_ = nullptr;
    }

private:
    static inline Singleton* instance_ = nullptr;
};

} // namespace Util
