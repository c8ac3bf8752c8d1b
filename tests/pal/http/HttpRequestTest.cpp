#include "pal/http/HttpResponse.h"
#include "pal/http/UrlParser.h"

#include <gtest/gtest.h>

namespace Network {
namespace {

TEST(Multipart, FramesEachKindOfField)
{
    HttpRequest::MultipartBuilder form("B");
    form.addField("a", "1");
    form.addField("z", "2", true);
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

TEST(HttpRequest, TheBoundaryHeaderOutlivesNewHeaders)
{
    const auto request = HttpRequest::get("http://h/");
    request->addHeader("A", "bc");
    request->setBody("", "0123456789");
    EXPECT_EQ(request->getSize(), 13u);

    request->setBody("B", "");
    request->setHeaders({{"X", "1"}});
    EXPECT_EQ(request->getHeaders(), (StringMap{{"Content-Type", "multipart/form-data; boundary=\"B\""}, {"X", "1"}}));
}

TEST(HttpResponse, OfTwoSpellingsTheLowerCaseOneWins)
{
    HttpResponse response({{"Content-Type", "upper"}, {"content-type", "lower"}}, 200, 0);
    response.convertHeadersToLowerCase();
    EXPECT_STREQ(response.getHeader("content-type"), "lower");
    EXPECT_EQ(response.getHeader("Content-Type"), nullptr);
}

TEST(UrlParser, FindsThePath)
{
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
