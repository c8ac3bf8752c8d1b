// The locale-independent readers against the C library's own strtod in the "C" locale, which is the reference: the same
// value to the bit, the same end and the same errno, whatever the process locale.

#include "pal/core/Text.h"
#include "tests/support/Checkout.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Values are kept as bit patterns because comparing doubles would take -0 for 0 and no NaN for
// equal to itself.
struct Reading {
    std::uint64_t bits;
    std::uint32_t floatBits;
    std::ptrdiff_t length;
    int error;

    bool operator==(const Reading&) const = default;
};

// Lets a failed comparison print both readings; the bits are in hexadecimal, and the stream is put
// back to decimal for the length and errno.
std::ostream& operator<<(std::ostream& out, const Reading& reading)
{
    return out << std::hex << reading.bits << " " << reading.floatBits << std::dec << " length " << reading.length
               << " errno " << reading.error;
}

Reading referenceReading(const std::string& text)
{
    // Made once and kept for the life of the process. strtod_l takes the locale as an argument, so
    // the reference does not depend on setlocale.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // be taken for a result.
    errno = 0;
    const double value = strtod_l(text.c_str(), &end, plain);
    const int error = errno;
    // The expected float is the double narrowed, not what strtof would give. Rounding twice can
    // differ in the last bit, and kdStrtof is held to the narrowed value.
    return {std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint32_t>(static_cast<float>(value)),
            end - text.c_str(), error};
}

Reading engineReading(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = kdStrtodVRL(text.c_str(), &end);
    // Saved before kdStrtof runs, which may change errno. Only the double reader's errno is
    // compared.
    const int error = errno;
    char* floatEnd = nullptr;
    const float single = kdStrtof(text.c_str(), &floatEnd);
    EXPECT_EQ(floatEnd, end) << '"' << text << '"';
    return {std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint32_t>(single), end - text.c_str(), error};
}

/// Compares the readers with the reference under a locale whose decimal separator is a comma.
void expectReadAsTheCLibraryDoes(const std::vector<std::string>& texts)
{
    // All references are read before the process locale changes, which keeps the two sides apart.
    std::vector<Reading> expected;
    expected.reserve(texts.size());
    for (const std::string& text : texts)
        expected.push_back(referenceReading(text));

    // The C library looks for locales in this folder, so it has to be set before setlocale is
    // called.
    setenv("LOCPATH", (Testing::buildFolder() / "locales").c_str(), 1);
    // If the locale cannot be loaded the check stops here; going on with a decimal point would
    // prove nothing about the comma.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(engineReading(texts[i]), expected[i]) << '"' << texts[i] << '"';
    // Puts the decimal point back for whatever runs later in this process.
    std::setlocale(LC_NUMERIC, "C");
}

// A count of zero gives an empty string, and the first digit may be 0, so leading zeros turn up
// here as well.
std::string digitsOf(std::mt19937_64& random, size_t count)
{
    std::string digits;
    for (size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Each entry is equally likely, so a table repeats an entry to make it more frequent: three empty
// strings among seven SPACES leave out the space in 3 of 7 texts. The result refers into the
// table, which must outlive its use.
template <class Item, size_t N>
const Item& pick(std::mt19937_64& random, const Item (&items)[N])
{
    return items[random() % N];
}

/// Text shaped like a decimal number, often slightly wrong: signs, runs of digits from none to hundreds, points,
/// exponents of every size, and what may follow a number.
std::string decimalLike(std::mt19937_64& random)
{
    static const char* const SPACES[] = {"", "", "", " ", "\t", "\n ", "\v\f\r"};
    static const char* const SIGNS[] = {"", "", "-", "+", "+-", "--"};
    // The lengths gather round the limits of a reader: 17 digits identify any double, 19 always
    // fit an unsigned 64-bit integer, and 20 may not. 800 is more than the 767 significant digits
    // that an exact double can need.
    static const size_t RUNS[] = {0, 1, 1, 2, 3, 5, 8, 15, 16, 17, 19, 20, 25, 40, 330, 800};
    static const char* const POINTS[] = {"", ".", ".", "..", ","};
    static const char* const EXPONENTS[] = {"", "", "e", "E", "e+", "e-", "E-", "e+-"};
    // Twelve digits usually exceed a 32-bit int, so the exponent itself must not overflow while it
    // is read.
    static const size_t EXPONENT_RUNS[] = {0, 1, 1, 2, 3, 3, 4, 12};
    static const char* const TAILS[] = {"", "", " ", " 12.5", ",", "x", "e", ".", "-3", "f", "\t"};
    std::string text = pick(random, SPACES);
    text += pick(random, SIGNS);
    if (random() % 4 == 0)
        text += std::string(random() % 30, '0');
    text += digitsOf(random, pick(random, RUNS));
    text += pick(random, POINTS);
    // Zeros after the point lower the value without an exponent. With more than about 323 of them
    // and nothing before the point, it falls below the smallest double.
    if (random() % 4 == 0)
        text += std::string(random() % 330, '0');
    text += digitsOf(random, pick(random, RUNS));
    text += pick(random, EXPONENTS);
    text += digitsOf(random, pick(random, EXPONENT_RUNS));
    return text + pick(random, TAILS);
}

/// Any double, NaNs, infinities and subnormals included, printed in the ways that files and replies print them.
std::string printedDouble(std::mt19937_64& random)
{
    static const char* const FORMATS[] = {"%.17g", "%.9g", "%g", "%.3e", "%f", "%a", "%.20e"};
    // Half of the values are random bit patterns, which spread over all exponents and include
    // NaNs. The other half are 64-bit integers divided by 1e9, so they stay within about 9.2e9 in
    // size.
    const double value =
        random() % 2 ? std::bit_cast<double>(random()) : static_cast<double>(static_cast<std::int64_t>(random())) / 1e9;
    // The longest text comes from %f with the largest doubles: a sign, 309 digits, a point and 6
    // places, 317 characters in all.
    char text[400];
    std::snprintf(text, sizeof text, pick(random, FORMATS), value);
    return text;
}

/// A coordinate as replies and markup print it: a few places before the point and from none to two dozen after it.
std::string coordinate(std::mt19937_64& random)
{
    const double value = std::uniform_real_distribution<double>(-180, 180)(random);
    char text[64];
    // Draws 0 to 24 places; with a sign, three digits and the point that is at most 29 characters.
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 25), value);
    return text;
}

// Draws from the letters of numbers, hexadecimal forms, inf and nan, so that broken beginnings of
// each turn up.
std::string scrambled(std::mt19937_64& random)
{
    static constexpr std::string_view LETTERS = "0123456789.eE+-xXpPaAfFinINFtyY() \t";
    std::string text;
    // The length, 1 to 12, is drawn once in the loop's first part and not again on each round.
    for (size_t length = 1 + random() % 12; text.size() < length;)
        text += LETTERS[random() % LETTERS.size()];
    return text;
}

TEST(NumberReading, EdgeCasesReadAsTheCLibraryReadsThem)
{
    // Many entries sit on a rounding limit. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles, and goes to the even 9007199254740992; with .0000000001 added it must go up to
    // 9007199254740994. Likewise 2.4703282292062328e-324 is just over half the smallest double and
    // rounds up to it, while the same number ending in 7 rounds to zero and sets ERANGE.
    expectReadAsTheCLibraryDoes({
        "",
        " ",
        "+",
        "-",
        ".",
        "+.",
        "-.",
        "e5",
        ".e5",
        "-.5",
        "+.5",
        "+-1",
        "-+1",
        "--1",
        " \t\n\v\f\r1.5",
        "1.5e",
        "1.5e+",
        "1.5e-x",
        "1e+5x",
        "1.e5",
        ".5",
        "5.",
        "1,5",
        "1.5.5",
        "1..5",
        "12 34",
        "-0",
        "+0",
        "-0.0e-7",
        "0x1p3",
        "0X1.8P1",
        "-0x10",
        "+0xA",
        "0x",
        "0xg",
        "00x1",
        "0x1p-1075",
        "inf",
        "-Infinity",
        "+INF",
        "infinit",
        "nan",
        "-NaN",
        "nan(123)",
        "nan(",
        "NAN(0x7)x",
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.8e308",
        "-1e400",
        "1e99999999999",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "1e-310",
        "-1e-320",
        "4.9406564584124654e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "1e-400",
        "0e99999999999",
        "0.0000e-99999999999",
        "1e-99999999999",
        "9007199254740993",
        "9007199254740992",
        "0.9007199254740992",
        "-0.9007199254740993",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "1234567890123456789",
        "0.1234567890123456789",
        "20.000010 52.000137",
        "9007199254740993.0000000001",
        "0.1",
        "0.30000000000000004",
        "123456789012345678901234567890",
        "00000000000000000000000000001.5",
        "3.4028234663852886e38",
        "3.4028235677973366e38",
        "3.4028235677973367e38",
        "1e39",
        "-1e39",
        "1e-46",
        "1.17549435e-38",
        "1.4e-45",
        "7.006492321624085e-46",
        "37.6175 55.7522",
        "-122.4194,37.7749",
        "1e-5 ",
        "1E2",
        "+1e+2",
        "0." + std::string(400, '0') + "1e400",
        "1" + std::string(310, '0'),
        "2." + std::string(800, '5'),
        "4.4501477170144022721148195934182639518696390927032912960468522194496444440421538910330590478162701758282983"
        "178260792422137401728773891892910553144148156412434867599762821265346585071045737627442980259622449029037796"
        "981144446145705102663115100318287949527959668236039986479250965780342141637013812613333119898765515451440315"
        "261253813266652951306000184917766328660755595837392240989947807556594098101021612198814605258742579179000071"
        "675999344145086087205681577915435923018910334964869420614052182892431445797605163650903606514140377217442262"
        "561590244668525767372446430075513332450079650686719491377688478005309963967709758965844137894433796621993967"
        "316936280457084866613206797017728916080020698679408551343728867675409720757232455434770912461317493580281734"
        "466552734375e-308",
    });
}

TEST(NumberReading, GeneratedTextReadsAsTheCLibraryReadsIt)
{
    constexpr int TEXTS_OF_EACH_KIND = 40'000;
    // A fixed seed makes a failing text come back on the next run. The four kinds share the
    // generator, so changing one kind changes the texts of the others too.
    std::mt19937_64 random(20261229);
    std::vector<std::string> texts;
    for (int i = 0; i < TEXTS_OF_EACH_KIND; ++i) {
        texts.push_back(decimalLike(random));
        texts.push_back(printedDouble(random));
        texts.push_back(scrambled(random));
        texts.push_back(coordinate(random));
    }
    expectReadAsTheCLibraryDoes(texts);
}

} // namespace
