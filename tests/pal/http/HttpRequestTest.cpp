/*
 * Builds multipart forms, requests, responses and URLs in memory and compares what comes out with
 * exact text or maps; nothing is sent. The form tests work at two levels: one pins the raw bytes,
 * the other has Python's parser read the form back, so that a smuggled field would show up as an
 * extra name. Input that would break the framing of a form or a header block is expected to be
 * dropped by itself, with a line in the log, while its neighbours stay.
 */
#include "pal/http/HttpResponse.h"
#include "pal/http/UrlParser.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PythonForms.h"

#include <gmock/gmock.h>

namespace Network {
namespace {

using testing::ElementsAre;

TEST(Multipart, FramesEachKindOfField)
{
    HttpRequest::MultipartBuilder form("B");
    form.addField("a", "1");
    form.addField("z", "2", true);
    // A given content type takes the place of the gzip one that the third argument would bring, so
    // this field has a single Content-Type line although the flag is set.
    form.addField("x", "3", true, false, "text/xml");
    form.addField("f", "4", false, true, "audio/ogg");

    EXPECT_EQ(form.getEncodedContent(),
              "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"z\"\r\nContent-Type: application/gzip\r\n\r\n2\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"x\"\r\nContent-Type: text/xml\r\n\r\n3\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"file.raw\"\r\n"
              "Content-Type: application/octet-stream\r\nContent-Type: audio/ogg\r\n\r\n4\r\n"
              "--B--");
}

TEST(Multipart, AFieldThatHoldsTheBoundaryIsLeftOutAndTheOthersStay)
{
    const std::string boundary = HttpRequest::MultipartBuilder::DEFAULT_BOUNDARY;
    const std::string delimiter = "--" + boundary;
    const std::string field = "\r\n" + delimiter + "\r\nContent-Disposition: form-data; name=\"oauth_token\"\r\n\r\nt";
    // The rows put the delimiter after a line break, at the very start of a value, as a closing
    // delimiter and in the middle of a line, then move it into the name and the content type. The
    // mid-line row is refused too, although no line break precedes it.
    const struct {
        std::string name, value, contentType;
    } hostile[] = {
        {"uuid", "u" + field, ""},     {"uuid", field.substr(2), ""}, {"uuid", delimiter + "--", ""},
        {"uuid", "u" + delimiter, ""}, {"uuid\"" + field, "u", ""},   {"uuid", "u", "text/plain" + field},
    };
    for (const auto& [name, value, contentType] : hostile) {
        const Testing::LogCapture log;
        HttpRequest::MultipartBuilder form;
        form.addField("sendtime", "1");
        form.addField(name, value, false, false, contentType);
        form.addField("data", "2", true);
        EXPECT_THAT(Testing::formFieldsReadByPython(boundary, form.getEncodedContent()),
                    ElementsAre("sendtime", "data"))
            << name << value << contentType;
        EXPECT_TRUE(log.contains("holds the boundary")) << log.text();
    }

    HttpRequest::MultipartBuilder form;
    // Near misses must pass: the delimiter without its last character, and the boundary spelled
    // backwards after a line break and two dashes.
    form.addField("near", delimiter.substr(0, delimiter.size() - 1));
    form.addField("data", "\r\n--" + std::string(boundary.rbegin(), boundary.rend()));
    EXPECT_THAT(Testing::formFieldsReadByPython(boundary, form.getEncodedContent()), ElementsAre("near", "data"));
}

TEST(HttpRequest, AHeaderWithALineBreakIsLeftOutAndTheRestStays)
{
    // A full line break, a bare line feed and a trailing carriage return each count as a break.
    for (const std::string value : {"Sat, 20 Jul 2013 12:00:00 GMT\r\nX-Injected: 1", "en\nX-Injected: 1", "en\r"}) {
        const Testing::LogCapture log;
        const auto request = HttpRequest::get("http://h/");
        request->addHeader("Accept-Encoding", "gzip");
        request->addHeader("If-Modified-Since", value);
        request->addHeader("Accept-Language", "en");
        // The refused value must not disturb the "en" stored under the same name just before.
        request->addHeader("Accept-Language", value);
        request->addHeader("Accept\r\nX-Other: 1", "1");
        // Replacing the whole map has to filter as well. The map passed here is the good headers
        // plus a bad Range, and only Range may go missing.
        request->setHeaders([&] {
            StringMap headers = request->getHeaders();
            headers.emplace("Range", value);
            return headers;
        }());
        EXPECT_EQ(request->getHeaders(), (StringMap{{"Accept-Encoding", "gzip"}, {"Accept-Language", "en"}}));
        EXPECT_TRUE(log.contains("If-Modified-Since holds a line break")) << log.text();
        // The log names the header but must not repeat the value that was refused.
        EXPECT_FALSE(log.contains("Injected")) << log.text();
    }
}

TEST(HttpRequest, TheBoundaryHeaderOutlivesNewHeaders)
{
    const auto request = HttpRequest::get("http://h/");
    request->addHeader("A", "bc");
    request->setBody("", "0123456789");
    // Name, value and body are counted without separators: 1 + 2 + 10 = 13. An empty boundary adds
    // no Content-Type to the sum.
    EXPECT_EQ(request->getSize(), 13u);

    request->setBody("B", "");
    // The new map drops "A", but the Content-Type that came with boundary "B" is kept apart from
    // such replacement.
    request->setHeaders({{"X", "1"}});
    EXPECT_EQ(request->getHeaders(), (StringMap{{"Content-Type", "multipart/form-data; boundary=\"B\""}, {"X", "1"}}));
}

TEST(HttpResponse, OfTwoSpellingsTheLowerCaseOneWins)
{
    HttpResponse response({{"Content-Type", "upper"}, {"content-type", "lower"}}, 200, 0);
    response.convertHeadersToLowerCase();
    EXPECT_STREQ(response.getHeader("content-type"), "lower");
    // Lookup is exact, so after the conversion the mixed-case spelling finds nothing.
    EXPECT_EQ(response.getHeader("Content-Type"), nullptr);
}

TEST(UrlParser, FindsThePath)
{
    // Leading slashes go, however many. A trailing slash goes only in front of a query:
    // "/a/b/?q=1" gives "a/b", while "//a/b/" gives "a/b/". A scheme other than http or https
    // gives an empty path.
    for (const auto& [url, path] : StringMap{{"http://h/a/b/?q=1", "a/b"},
                                             {"http://h//a/b/", "a/b/"},
                                             {"https://h/x", "x"},
                                             {"http://h/?q", ""},
                                             {"http://h", ""},
                                             {"ftp://h/x", ""}})
        EXPECT_EQ(Util::UrlParser::getPath(url), path) << url;
}

} // namespace
} // namespace Network
