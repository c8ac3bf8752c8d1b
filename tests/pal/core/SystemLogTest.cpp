/*
 * Checks the log file on disk: it stays within two parts of bounded size, and a message cannot
 * start a line of its own. Each test writes through kdLogFormatMessage and reads the files back
 * while the host still runs.
 */
#include "pal/core/Log.h"
#include "tests/support/Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SystemLog, ALongLifeKeepsItBoundedWithTheLatestLinesWhole)
{
    constexpr std::uintmax_t PART_BYTES = 1024 * 1024;
    // At roughly 211 bytes a line this writes about four parts' worth, so older parts must be
    // dropped more than once.
    constexpr int LINES = 20000;
    const Testing::Host host;
    const std::filesystem::path log = host.folder() / "system.log";
    const std::filesystem::path previous = host.folder() / "system.log.1";
    const std::string filler(200, 'x');
    for (int line = 0; line < LINES; ++line)
        kdLogFormatMessage("line %d %s", line, filler.c_str());

    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_LE(std::filesystem::file_size(log), PART_BYTES);
    EXPECT_LE(std::filesystem::file_size(previous), PART_BYTES);
    // The previous part holds the older lines, so it goes first.
    std::vector<std::string> kept = linesOf(previous);
    const std::vector<std::string> latest = linesOf(log);
    kept.insert(kept.end(), latest.begin(), latest.end());
    ASSERT_FALSE(kept.empty());
    // The two parts hold the last lines in order, each whole, and more than one part's worth.
    const int first = LINES - static_cast<int>(kept.size());
    // A line takes at most 212 bytes with its number and newline, so one part holds at least
    // 1048576 / 212 = 4946 lines, and more than that must remain.
    EXPECT_GT(kept.size(), PART_BYTES / (filler.size() + 12));
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i], "line " + std::to_string(first + static_cast<int>(i)) + " " + filler) << i;
}

TEST(SystemLog, AControlCharacterInALineWritesNoLineOfItsOwn)
{
    const Testing::Host host;
    const std::filesystem::path log = host.folder() / "system.log";
    kdLogFormatMessage("offline maps: %s is refused: two entries of one name", "a.zip\noffline maps: b.zip\r\x7f\tc");

    const std::vector<std::string> lines = linesOf(log);
    ASSERT_FALSE(lines.empty());
    // The line feed becomes the four characters \x0a, while the tab stays as it is. Finding the
    // whole message in the last line shows that it was not split.
    EXPECT_EQ(lines.back(),
              "offline maps: a.zip\\x0aoffline maps: b.zip\\x0d\\x7f\tc is refused: two entries of one name");
}

} // namespace
