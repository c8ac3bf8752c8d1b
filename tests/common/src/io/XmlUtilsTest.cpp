/*
 * Feeds small XML texts to the parser's guard and to the loading, reading and writing helpers
 * around TinyXML, and compares what comes back. Most guard tests go through loads(), which parses
 * into a fresh document and ties the result to the document's error state; one test builds guards
 * directly, because their padded buffers cannot be seen from outside. The limits are tried in
 * pairs, at the last value that passes and the first that fails. Later tests parse a text and then
 * read it through the accessors, or write hostile text and parse it again.
 */
#include "common/src/io/XmlUtils.h"

#include "common/src/io/Gzip.h"
#include "common/src/io/XmlGuard.h"
#include "pal/core/Text.h"
#include "tests/common/src/io/Fixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Texts.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

using Testing::repeated;

using namespace Util::XmlUtils;

// Besides passing the result on, each call checks that it is the opposite of document.Error(), so
// a text that the guard refuses must leave an error in the document just as a parse failure does.
bool loads(const std::string& text)
{
    TiXmlDocument document;
    const bool loaded = load(text, document);
    EXPECT_NE(loaded, document.Error());
    return loaded;
}

TEST(XmlGuard, AllowsExactly256Levels)
{
    EXPECT_TRUE(loads(repeated("<a>", 256) + repeated("</a>", 256)));
    EXPECT_FALSE(loads(repeated("<a>", 257) + repeated("</a>", 257)));
    // An element that closes itself counts as a level while it is read, so <b/> inside 256 open
    // elements is level 257.
    EXPECT_FALSE(loads(repeated("<a>", 256) + "<b/>" + repeated("</a>", 256)));
}

// Each piece comes 300 times side by side, more than the 256 levels allowed. A piece wrongly taken
// to leave an element open would push the depth over the limit and fail the load.
TEST(XmlGuard, CountsOnlyElementsThatStayOpen)
{
    const char* harmless[] = {
        "<b/>",   "<b c='>'>&#x41;&#66;</b >", "<!-- <b> -->", "<![CDATA[<br>]]>",
        "<?pi?>", "<b>\xD1\x8F</b>",           "<b c=d/>",
    };
    for (const char* piece : harmless)
        EXPECT_TRUE(loads("<?xml version='1.0'?><a>" + repeated(piece, 300) + "</a>")) << piece;
    // In windows-1251 the byte E0 is a whole letter. Read as UTF-8 it would lead a three-byte
    // character and swallow the "</" of the end tag, so the guard has to count by the declared
    // encoding.
    EXPECT_TRUE(loads("<?xml version='1.0' encoding='windows-1251'?><a>" + repeated("<b>\xE0</b>", 300) + "</a>"));
}

// Every piece leaves one element open for the parser, although it holds something that looks like
// a close. In UTF-8, F0 takes the three bytes "</a" with it and C2 takes the closing quote, while
// a character reference runs on to the next semicolon. TinyXML descends by recursion, so a guard
// that believed these closes would let 100,000 levels reach the stack.
TEST(XmlGuard, IsNotMisledByEndTagsThatTheParserPassesOver)
{
    const char* levels[] = {
        "<a>",
        "<\xC3\xA4>",
        "<a b='/>'>",
        "<a b=\"></a>\">",
        "<a><!-- > </a> -->",
        "<a><![CDATA[ > </a> ]]>",
        "<a><?xml version='> </a>'?>",
        "<a>&#x</a>x41;",
        "<a b='&#x'/>x41;'>",
        "<a>\xF0</a>",
        "<a b='\xC2'/>'>",
    };
    for (const char* level : levels) {
        // The pieces with a lone lead byte need the parser in UTF-8 mode. These prologues bring
        // that about by a declaration without an encoding, by a byte order mark, and by a late
        // declaration in another spelling.
        for (const char* prologue : {"<?xml version='1.0'?>", "\xEF\xBB\xBF", "<first/><?XML encoding='utf8'?>"})
            EXPECT_FALSE(loads(prologue + repeated(level, 100'000))) << level;
    }
}

// F0 promises three more bytes, E0 and EF two, and the text has none of them. A reader that steps
// by the promised length would step over the end of the text.
TEST(XmlGuard, TextThatEndsInsideACharacterIsAnError)
{
    for (const char* ending : {"<a>\xF0", "<a b='\xE0", "<a>\xEF"})
        EXPECT_FALSE(loads(std::string("<?xml version='1.0'?>") + ending));
}

TEST(XmlGuard, BoundsTheAttributesOfAnElementAndTheLengthOfTheText)
{
    // Gives, for two attributes with the value 1, <a n0='1' n1='1'/>. The names differ, so the
    // number of attributes is what decides.
    const auto element = [](int attributes, const char* value) {
        std::string text = "<a";
        for (int attribute = 0; attribute < attributes; ++attribute)
            text += Text::format(" n%d='%s'", attribute, value);
        return text + "/>";
    };
    // Equal signs inside a value must not be counted as attributes: "a=b=c" adds two of them to
    // each.
    for (const char* value : {"", "=", "a=b=c"}) {
        EXPECT_TRUE(loads(element(Util::XmlGuard::MAX_ATTRIBUTES, value))) << value;
        EXPECT_FALSE(loads(element(Util::XmlGuard::MAX_ATTRIBUTES + 1, value))) << value;
    }

    // Each element on its own: many attributes on many elements are fine.
    EXPECT_TRUE(loads("<r>" + repeated(element(Util::XmlGuard::MAX_ATTRIBUTES, ""), 20) + "</r>"));

    const Testing::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    // TinyXML looks up each new attribute among those before it, so 40,000 would cost about 800
    // million comparisons. The time limit shows that the refusal comes before that work.
    EXPECT_FALSE(loads("<startup>" + element(40'000, "1") + "</startup>"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(log.contains("XmlGuard::isSafeToParse()[too many attributes on one element: "));

    // "<a/>" takes four bytes, so the spaces fill the text to exactly the limit, and one more
    // space makes the 67108865 bytes in the log.
    std::string longest = "<a/>" + std::string(Util::XmlGuard::MAX_DOCUMENT_BYTES - 4, ' ');
    EXPECT_TRUE(loads(longest));
    EXPECT_FALSE(loads(longest + ' '));
    EXPECT_TRUE(log.contains("XmlGuard::isSafeToParse()[a document that is too long: 67108865 bytes]"));
}

TEST(XmlGuard, EachGuardHoldsItsOwnTextAndThenZeros)
{
    // A guard takes the room that the last one on its thread gave back, so what that room held must not show, and
    // a guard made while another lives must not share its room.
    const auto holds = [](const Util::XmlGuard& guard, const std::string& text) {
        // The comparison reaches PADDING_BYTES past the text, so a leftover byte there fails it as
        // surely as a wrong one in the text.
        const std::string padded = text + std::string(Util::XmlGuard::PADDING_BYTES, '\0');
        return std::string_view(guard.paddedText(), padded.size()) == padded;
    };
    const std::string longer = "<long>" + std::string(1000, 'x') + "</long>";
    {
        // The inner scope ends this guard before the next is made. Were its room reused without
        // clearing, "g>xxx" would follow the "<a/>" of the shorter text.
        const Util::XmlGuard first(longer);
        EXPECT_TRUE(holds(first, longer));
    }
    const Util::XmlGuard shorter("<a/>");
    const Util::XmlGuard beside("<b/>");
    EXPECT_TRUE(holds(shorter, "<a/>"));
    EXPECT_TRUE(holds(beside, "<b/>"));
    EXPECT_TRUE(shorter.isSafeToParse());
}

TEST(XmlUtils, LoadsPlainAndPackedBytesButNoBrokenSource)
{
    constexpr Pal::SizeCap CAP{"test document", 64};
    const IO::Bytes plain = IO::toBytes("<a/>");
    IO::Bytes packed = IO::Zip::gzip(plain);
    TiXmlDocument document;
    // With the flag set, plain and packed bytes both load, so it permits packing and does not
    // demand it.
    EXPECT_TRUE(load(plain, true, CAP, document));
    EXPECT_TRUE(load(plain, false, CAP, document));
    EXPECT_TRUE(load(packed, true, CAP, document));
    // The missing byte belongs to the size at the end of the gzip trailer. The packed data before
    // it is whole, yet the load must fail.
    packed.pop_back();
    EXPECT_FALSE(load(packed, true, CAP, document));

    // The cap holds for what the bytes unpack to.
    const std::string longest = "<a>" + std::string(CAP.bytes - 7, 'x') + "</a>";
    // The tags take 7 bytes and the filler 57, which makes 64. With the extra space the text has
    // 65 bytes and is refused, though its packed form is far below the cap.
    EXPECT_TRUE(load(IO::Zip::gzip(IO::asBytes(longest)), true, CAP, document));
    EXPECT_FALSE(load(IO::Zip::gzip(IO::asBytes(longest + ' ')), true, CAP, document));
    EXPECT_FALSE(load(IO::asBytes(longest + ' '), false, CAP, document));
    EXPECT_FALSE(load(IO::asBytes(longest + ' '), true, CAP, document));

    const auto in = streamOf("<a/>");
    EXPECT_TRUE(load(in.get(), document));
    // Position 9 lies behind the four bytes of the text.
    in->seek(9, KD_SEEK_SET);
    EXPECT_FALSE(load(in.get(), document));
}

TEST(XmlUtils, ReadersFallBackWhereThereIsNoValue)
{
    TiXmlDocument document;
    ASSERT_TRUE(load("<r i=' -12px' f='1.5e1' w='word' no='no' off='FaLsE' huge='1e300'>"
                     "<n>-3</n><e/><n>2.5</n><h>1e300</h></r>",
                     document));
    const TiXmlElement* root = child(&document, "r");
    // The leading space and the "px" behind the number are passed over.
    EXPECT_EQ(getIntAttr(root, "i", 9), -12);
    EXPECT_EQ(getIntAttr(root, "w", 9), 9);
    EXPECT_EQ(getFloatAttr(root, "f", 9), 15);
    EXPECT_EQ(findFloatAttr(root, "f"), 15);
    // Beyond a float's range is no number, though a double holds it.
    EXPECT_EQ(getFloatAttr(root, "huge", 9), 9);
    EXPECT_FALSE(findFloatAttr(root, "huge"));
    EXPECT_EQ(findDoubleAttr(root, "huge"), 1e300);
    EXPECT_EQ(getValueAsFloat(child(root, "h")), 0);
    EXPECT_EQ(getStringAttr(child(root, "missing"), "w", "fallback"), "fallback");
    // The text "no" counts as true, while "false" in any mix of letter cases and a missing
    // attribute give false.
    EXPECT_TRUE(getBoolAttr(root, "no"));
    EXPECT_FALSE(getBoolAttr(root, "off"));
    EXPECT_FALSE(getBoolAttr(root, "missing"));
    // An element without text gives an empty string, which a caller can tell from a missing
    // element.
    EXPECT_EQ(findChildText(root, "e"), "");
    EXPECT_FALSE(findChildText(root, "missing"));

    unsigned count = 9;
    // The first n holds -3, which is no unsigned number, so the call fails and leaves the 9 in
    // place.
    EXPECT_FALSE(getChildValueAsUInt(root, "n", count));
    EXPECT_EQ(count, 9u);
    std::vector<float> values;
    for (const TiXmlElement* number : children(root, "n"))
        values.push_back(getValueAsFloat(number));
    EXPECT_EQ(values, (std::vector{-3.0F, 2.5F}));
}

TEST(XmlUtils, WrittenTextCannotBecomeMarkup)
{
    // Holds both kinds of quotes, a tag, and an "&amp;" that must come back as five characters.
    // TinyXML's own encoder copies text from "&#x" to the next semicolon unescaped, which would
    // let the <b through.
    const std::string hostile = "&#x<b c=\"'\">; &amp;";
    TiXmlDocument written;
    setAttr(addTextElement(&written, "a", hostile), "v", hostile);
    for (const std::string& text : {print(written), "<a v=\"" + escape(hostile) + "\">" + escape(hostile) + "</a>"}) {
        TiXmlDocument document;
        ASSERT_TRUE(load(text, document)) << text;
        EXPECT_EQ(getText(child(&document)), hostile);
        EXPECT_EQ(getStringAttr(child(&document), "v"), hostile);
    }
}

TEST(XmlUtils, ASingleCollectionMayNotComeTwice)
{
    struct Counter : Util::SingleTagCollectionHelper {
        using SingleTagCollectionHelper::SingleTagCollectionHelper;
        // Returns false at the third item, which is how a handler stops the walk.
        bool onItemTag(const TiXmlElement*) override { return ++items < 3; }
        int items = 0;
    };
    const auto walk = [](const char* text, bool resultWhenMissing) {
        TiXmlDocument document;
        load(text, document);
        Counter counter(resultWhenMissing);
        const bool result = parseTagCollections("list", "item", child(&document), counter);
        return std::pair(result, counter.items);
    };
    EXPECT_EQ(walk("<r><list><item/><other/><item/></list></r>", false), std::pair(true, 2));
    // The third item ends the walk with false, so the fourth is never counted.
    EXPECT_EQ(walk("<r><list><item/><item/><item/><item/></list></r>", true), std::pair(false, 3));
    // The second list makes the result false before its item is handed over, so the count stays at
    // 1. Without a list the result is the value given to the constructor.
    EXPECT_EQ(walk("<r><list><item/></list><list><item/></list></r>", true), std::pair(false, 1));
    EXPECT_EQ(walk("<r/>", true), std::pair(true, 0));
    EXPECT_EQ(walk("<r/>", false), std::pair(false, 0));
}

} // namespace
