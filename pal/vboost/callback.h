#pragma once

#include <type_traits>
#include <utility>

namespace vboost {

template <class Signature>
class callback;

/// A member function bound to an object that it does not own; made with `vboost::bind<&Class::method>(object)`.
/// Unlike `std::function` it never allocates and compares equal by object and function, so it can be taken off a
/// list again. Calling an empty one does nothing and gives the result type's zero value.
template <class Result, class... Args>
class callback<Result(Args...)> {
public:
    constexpr callback() = default;

    template <auto Method, class Object>
    [[nodiscard]] static callback bind(Object* object)
    {
        return callback(const_cast<std::remove_const_t<Object>*>(object), [](void* self, Args... args) -> Result {
            return (static_cast<Object*>(self)->*Method)(std::forward<Args>(args)...);
        });
    }

    template <Result (*Function)(Args...)>
    [[nodiscard]] static callback bind()
    {
        return callback(nullptr, [](void*, Args... args) -> Result { return Function(std::forward<Args>(args)...); });
    }

    Result operator()(Args... args) const { return thunk_(object_, std::forward<Args>(args)...); }

    explicit operator bool() const { return thunk_ != &fake_func; }
    bool operator==(const callback&) const = default;

private:
    using Thunk = Result (*)(void*, Args...);

    callback(void* object, Thunk thunk) : object_(object), thunk_(thunk) {}

    static Result fake_func(void*, Args...) { return Result(); }

    void* object_ = nullptr;
    Thunk thunk_ = &fake_func;
};

namespace detail {

template <class Result, class Class, class... Args>
callback<Result(Args...)> callbackFor(Result (Class::*)(Args...));
template <class Result, class Class, class... Args>
callback<Result(Args...)> callbackFor(Result (Class::*)(Args...) const);

} // namespace detail

template <auto Method, class Object>
[[nodiscard]] auto bind(Object* object)
{
    return decltype(detail::callbackFor(Method))::template bind<Method>(object);
}

} // namespace vboost
