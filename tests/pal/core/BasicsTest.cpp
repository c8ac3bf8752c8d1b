/*
 * Checks the small tools that the rest builds on: bounded string copies, number parsing and
 * formatting, the clocks, and the listener lists. The clock tests hand over a block of memory that
 * stops time at known values. The list tests share one kind of listener, which writes its letter
 * into a string and may then change or destroy the list, so the string shows who was called and in
 * what order.
 */
#include "pal/core/Arithmetic.h"
#include "pal/core/Clock.h"
#include "pal/core/ListenerList.h"
#include "pal/core/Text.h"
#include "tests/support/Checkout.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <clocale>
#include <cmath>

namespace {

TEST(Text, BoundedCopiesEmptyTheDestinationWhenItIsTooSmall)
{
    // The size is that of the whole destination, with the terminator: "abc" fills 4 bytes and
    // "abcd" would need 5. Likewise "ab" and "cde" just fit into 6, and one more letter empties
    // the text.
    char text[10] = "";
    EXPECT_EQ(kdStrcpy_s(text, 4, "abc"), 0);
    EXPECT_EQ(kdStrcpy_s(text, 4, "abcd"), 26);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(kdStrncpy_s(text, 10, "abcdef", 2), 0);
    EXPECT_EQ(kdStrncat_s(text, 6, "cde", 5), 0);
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(kdStrncat_s(text, 6, "f", 5), 26);
    EXPECT_STREQ(text, "");
}

TEST(Text, NumbersIgnoreTheProcessLocale)
{
    // Has to be set before setlocale, which looks there for the German locale.
    setenv("LOCPATH", (Testing::buildFolder() / "locales").c_str(), 1);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Without a decimal comma in force, the checks below would pass without proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(Text::format("%.1f %s", 1.5, std::string(300, 'x').c_str()), "1.5 " + std::string(300, 'x'));
    EXPECT_EQ(kdStrtof("2.25", nullptr), 2.25F);
    // The comma ends the number even where the locale would take it for the decimal point.
    EXPECT_EQ(Text::parseDouble("3.5,1"), 3.5);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(Text, NumbersSaturateAndAreFinite)
{
    EXPECT_EQ(kdStrtol("-99999999999", nullptr, 10), INT_MIN);
    EXPECT_EQ(kdStrtoul("99999999999", nullptr, 10), UINT_MAX);
    EXPECT_EQ(Text::parseInt(" +99999999999px"), INT_MAX);
    // Too small for a float becomes 0, while 1e60, too large for one, is no number at all.
    EXPECT_EQ(Text::parseFloat("1e-80"), 0);
    for (const char* text : {"", "x1", "+-1", "nan", "-inf", "1e60"})
        EXPECT_EQ(Text::parseFloat(text), std::nullopt) << text;

    EXPECT_EQ(Pal::saturate(-2.9F), -2);
    // This is 2^31, one more than an int can hold.
    EXPECT_EQ(Pal::saturate(2147483648.F), INT_MAX);
    EXPECT_EQ(Pal::saturate(-INFINITY), INT_MIN);
    EXPECT_EQ(Pal::saturate(NAN), 0);
}

TEST(Clock, BreaksMicrosecondsDown)
{
    // 951782401.5 seconds are 29 February 2000, 00:00:01.5 UTC. Years count from 1900 and months
    // from 0, hence 100 and 1.
    const KDtimeVRL time = 951'782'401'500'000;
    KDTmVRL parts;
    ASSERT_NE(kdGmtimeVRL_r(&time, &parts), nullptr);
    EXPECT_EQ(std::tuple(parts.tm_year, parts.tm_mon, parts.tm_mday, parts.tm_sec, parts.tm_usec),
              std::tuple(100, 1, 29, 1, 500'000));
}

TEST(Clock, AHostMayShareTheWallTimeAloneOrWithTheMonotonicTime)
{
    constexpr KDust WALL = 1'000;
    constexpr KDust MONOTONIC = 2'000;
    // The bytes are used as a ClockControl, so they need its alignment. They also have to outlive
    // their use as the clock's control, which ends with the empty span below.
    alignas(Pal::ClockControl) std::array<std::uint8_t, sizeof(Pal::ClockControl)> memory{};
    *reinterpret_cast<Pal::ClockControl*>(memory.data()) = {
        .shift = 0, .stoppedAt = WALL, .monotonicShift = 0, .monotonicStoppedAt = MONOTONIC};
    const struct {
        std::size_t size;
        bool wall;
        bool monotonic;
    } cases[] = {
        {2 * sizeof(KDust), true, false}, {sizeof(Pal::ClockControl), true, true}, {sizeof(KDust), false, false}};
    // Two values cover the wall time alone, the whole block covers both clocks, and a single value
    // is too short to control either.
    for (const auto& [size, wall, monotonic] : cases) {
        Pal::setClockControl(std::span(memory).first(size));
        EXPECT_EQ(kdGetTimeUST() == WALL, wall) << size;
        EXPECT_EQ(Pal::monotonicNow().count() == MONOTONIC, monotonic) << size;
    }
    Pal::setClockControl({});
    EXPECT_NE(kdGetTimeUST(), WALL);
}

struct Listener {
    void hear(std::string* heard)
    {
        *heard += name;
        // The reaction is moved out before it runs, so it happens once, and it may even destroy
        // this listener, which is not touched afterwards.
        if (reaction)
            std::exchange(reaction, nullptr)();
    }

    char name;
    std::function<void()> reaction;
};

TEST(ListenerList, ListenersMayChangeOrDestroyItDuringAPass)
{
    Listener a{'a'}, b{'b'}, c{'c'}, d{'d'};
    auto list = std::make_unique<Pal::ListenerList<Listener*>>();
    // The second a is ignored, so the list starts as a, b, c.
    for (Listener* listener : {&a, &b, &a, &c})
        list->addOnce(listener);
    // In the first pass b is gone before its turn and d waits for the next one: "ac", then "acd".
    a.reaction = [&] {
        list->remove(&b);
        list->add(&d);
    };
    std::string heard;
    list->notify(&Listener::hear, &heard);
    list->notify(&Listener::hear, &heard);
    // Destroys the list in the middle of its own pass, which must end there without reaching d.
    c.reaction = [&] { list.reset(); };
    list->notify(&Listener::hear, &heard);
    EXPECT_EQ(heard, "ac"
                     "acd"
                     "ac");
}

TEST(ListenerList, AListenerAddedTwiceIsCalledTwiceUntilRemovedAsOften)
{
    Listener a{'a'}, b{'b'};
    Pal::ListenerList<Listener*> list;
    std::string heard;
    const auto pass = [&] {
        list.notify(&Listener::hear, &heard);
        return std::exchange(heard, {});
    };
    for (Listener* listener : {&a, &b, &a})
        list.add(listener);
    EXPECT_EQ(pass(), "aba");
    // Takes the earliest entry: a, b, a becomes b, a. Further down, remove drops both entries of a
    // at once, and addOnce leaves b single.
    list.removeFirst(&a);
    EXPECT_EQ(pass(), "ba");
    list.add(&a);
    list.addOnce(&b);
    list.remove(&a);
    EXPECT_EQ(pass(), "b");
}

TEST(ListenerList, APassLetsGoOfTheListenersThatHaveDied)
{
    // The deleter lives as long as anything refers to the listener, weakly or not.
    auto token = std::make_shared<int>();
    const std::weak_ptr<int> referred = token;
    // The token moves into the deleter, so its end shows when the last weak reference to the
    // listener has gone.
    vboost::shared_ptr<Listener> a(new Listener{'a'},
                                   [token = std::exchange(token, {})](Listener* dead) { delete dead; });
    Pal::SnapshotWeakListenerList<Listener> list;
    list.add(a);
    a.reset();
    // The listener is already deleted here; the list's weak reference still keeps the deleter. The
    // pass has to drop that entry.
    EXPECT_FALSE(referred.expired());
    std::string heard;
    list.notify(&Listener::hear, &heard);
    EXPECT_TRUE(referred.expired());
    EXPECT_EQ(heard, "");
}

TEST(ListenerList, ASnapshotPassCallsEachListenerItBeganWithThatIsStillAlive)
{
    const auto named = [](char name) { return vboost::make_shared<Listener>(Listener{name}); };
    auto a = named('a'), b = named('b'), c = named('c'), d = named('d'), e = named('e');
    auto list = std::make_unique<Pal::SnapshotWeakListenerList<Listener>>();
    for (const auto& listener : {a, b, c})
        list->add(listener);
    // The pass works on the entries it began with: b is still called though removed, d is not yet,
    // and c is skipped because it has died. That gives "ab".
    a->reaction = [&] {
        list->remove(b.get());
        list->add(d);
        c.reset();
    };
    std::string heard;
    list->notify(&Listener::hear, &heard);
    list->add(e);
    // The list now holds e after d, but its destruction ends the pass first, so the result is
    // "ad".
    d->reaction = [&] { list.reset(); };
    list->notify(&Listener::hear, &heard);
    EXPECT_EQ(heard, "ab"
                     "ad");
}

TEST(ListenerList, TellsCallbacksApartByObjectAndDropsExpiredListeners)
{
    auto a = vboost::make_shared<Listener>(Listener{'a'});
    auto b = vboost::make_shared<Listener>(Listener{'b'});
    std::string heard;

    Pal::CallbackList<void(std::string*)> callbacks;
    callbacks.add(vboost::bind<&Listener::hear>(a.get()));
    callbacks.add(vboost::bind<&Listener::hear>(b.get()));
    // A newly made callback equals the stored one if method and object match, so a goes and b,
    // with the same method, stays.
    callbacks.remove(vboost::bind<&Listener::hear>(a.get()));
    callbacks.call(&heard);

    Pal::WeakListenerList<Listener> listeners;
    listeners.add(a);
    listeners.add(b);
    // Both listeners die during a's call, so b is skipped and the pass leaves the list empty.
    a->reaction = [&] { a.reset(), b.reset(); };
    listeners.notify(&Listener::hear, &heard);
    EXPECT_EQ(heard, "ba");
    EXPECT_TRUE(listeners.empty());
}

} // namespace
