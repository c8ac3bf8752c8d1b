#pragma once

#include "common/src/view/Interpolators.h"
#include "common/src/view/Switch.h"

#include <optional>

/// An animated value that is stored directly.
template <class T>
class MemberValue {
public:
    using Type = T;

    explicit MemberValue(T* value) : value_(value) {}

    [[nodiscard]] T get() const { return *value_; }
    void set(const T& value) const { *value_ = value; }

private:
    T* value_;
};

/// An animated value that is read and written through its owner, so that the setter's checks and notifications apply.
template <class T, class Object, T (Object::*Getter)() const, void (Object::*Setter)(T)>
class PropertyValue {
public:
    using Type = T;

    explicit PropertyValue(Object* object) : object_(object) {}

    [[nodiscard]] T get() const { return (object_->*Getter)(); }
    void set(const T& value) const { (object_->*Setter)(value); }

private:
    Object* object_;
};

/// A curve that speeds up from its start to the midpoint and slows down from there to its target.
template <class T, class Interpolator>
class SmoothModel {
public:
    static constexpr int STEPS = 1000;

    SmoothModel() = default;
    SmoothModel(const T& start, const T& target)
        : start_(start)
        , mid_(Interpolator::lerp(start, target, 1, 2))
        , target_(target)
    {}

    [[nodiscard]] const T& getTarget() const { return target_; }

    /// `step` runs from 0 to STEPS, where the value is exactly the target.
    [[nodiscard]] T valueAt(int step) const
    {
        constexpr int HALF = STEPS / 2;
        if (step < HALF)
            return Interpolator::lerp(start_, mid_, step * step / HALF, HALF);
        const int left = STEPS - step;
        return left == 0 ? target_ : Interpolator::lerp(target_, mid_, left * left / HALF, HALF);
    }

private:
    T start_{};
    T mid_{};
    T target_{};
};

/// Moves one value toward a target along a SmoothModel. An idle animator leaves the value alone.
/// A copy still writes to the original's value. Main thread only.
template <class Value, class Interpolator>
class Animator {
public:
    using T = typename Value::Type;

    template <class Location>
    explicit Animator(Location* location) : value_(location)
    {}

    /// A running animation finishes first; of the targets asked for meanwhile only the last is kept.
    void animateToImpl(const T& target, int durationMs = Switch::DEFAULT_DURATION_MS)
    {
        queued_.reset();
        if (switch_.isMoving()) {
            if (target != model_.getTarget())
                queued_ = Target{target, durationMs};
        } else if (target != value_.get()) {
            model_ = Model(value_.get(), target);
            switch_ = Switch(durationMs);
            switch_.toggle();
        }
    }

    void update(int ms)
    {
        if (!switch_.isMoving() && queued_) {
            const Target next = *queued_;
            animateToImpl(next.value, next.durationMs);
        }
        if (!switch_.isMoving())
            return;
        switch_.update(ms);
        value_.set(model_.valueAt(switch_.getScaledPhase(Model::STEPS)));
    }

    /// The value stays where the last update put it.
    void stop()
    {
        queued_.reset();
        switch_.reset();
    }

    [[nodiscard]] bool isBusy() const { return switch_.isMoving() || queued_.has_value(); }

private:
    using Model = SmoothModel<T, Interpolator>;

    struct Target {
        T value;
        int durationMs;
    };

    Value value_;
    Switch switch_;
    Model model_;
    std::optional<Target> queued_;
};

using PointAnimator = Animator<MemberValue<Vertex<2, int>>, PointInterpolator>;
