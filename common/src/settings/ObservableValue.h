#pragma once

#include "pal/core/ListenerList.h"

#include <string>
#include <type_traits>

/// One setting. Its listeners run inside set(), and only when the value really changes.
template <class T>
class ObservableValue {
public:
    using Listener = vboost::callback<void(const T&)>;

    /// What the one-byte length of a text in the settings file can state.
    static constexpr std::size_t MAX_TEXT_BYTES = 255;

    [[nodiscard]] const T& get() const { return value_; }

    /// A text that the file could not hold is refused, and the old value stays.
    void set(const T& value)
    {
        if constexpr (std::is_same_v<T, std::string>) {
            if (value.size() > MAX_TEXT_BYTES)
                return;
        }
        if (value == value_)
            return;
        value_ = value;
        listeners_.call(value_);
    }

    /// Appends: a listener added twice is called twice. Removing it takes every entry of it off.
    void addListener(Listener listener) { listeners_.add(listener); }
    void removeListener(Listener listener) { listeners_.remove(listener); }

private:
    friend class Settings;

    T value_{};
    Pal::CallbackList<void(const T&)> listeners_;
};
