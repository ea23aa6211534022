/*
 * Tests the Qt helpers that rich text uses to reach outside data. GetBrowserBodyText turns an HTTP
 * reply into plain text. FetchPicture reads PNG bytes from a path, a file address, a data address
 * or a local HTTP server, and PictureFileSuffix takes a suffix from an address. The picture
 * fetcher installed by InstallRichTextHost caches fetched pictures until ClearFetchedPictures is
 * called. Local QTcpServer instances answer each connection with a fixed reply once the request
 * arrives. The host test saves the global RichTextHost and restores it at the end, so later tests
 * see it unchanged.
 */
#include "platform/qt/RichTextHostQt.h"
#include "platform/richtext/HtmlImport.h"
#include "tests/platform/qt/RichTestDocs.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Returns the encoded bytes of a size×size solid blue PNG from the test support helper. Different
// sizes give different bytes, so a test can tell two pictures apart.
std::string Png(int size)
{
    return lf::test::SolidPng(size, size, Qt::blue).data;
}

TEST(BrowserBodyText, HtmlRepliesBecomeTheirBodyTextOthersStayAsTheyAre)
{
    // HTML is recognised by its content type, or by a body that starts with a doctype after spaces
    // even when the content type is empty. Paragraphs become lines joined by CRLF, and title and
    // script text drop out. A text/plain body is kept as it is, tags included. A reply that is not
    // ok gives empty text whatever its body holds.
    const struct
    {
        bool ok;
        const char* contentType;
        std::string body;
        std::string text;
    } cases[] = {
        {true, "text/html; charset=utf-8",
         "<html><head><title>T</title><script>x=1;</script></head><body><p>MAJOR_VER=4;</p><p>MINOR_VER=9</p>"
         "</body></html>",
         "MAJOR_VER=4;\r\nMINOR_VER=9"},
        {true, "", "  <!DOCTYPE html><html><body>BUILD_NUM=611</body></html>", "BUILD_NUM=611"},
        {true, "text/plain", "MAJOR_VER=4;<b>MINOR_VER=9</b>", "MAJOR_VER=4;<b>MINOR_VER=9</b>"},
        {false, "text/html", "<html><body>Not Found</body></html>", ""},
    };
    for (const auto& c : cases)
    {
        lf::qt::SHttpReply reply;
        reply.ok = c.ok;
        reply.contentType = c.contentType;
        reply.body = c.body;
        // Printing the body identifies the failing case.
        EXPECT_EQ(lf::qt::GetBrowserBodyText(reply), c.text) << c.body;
    }
}

TEST(FetchPicture, ReadsFilesFileAddressesDataAddressesAndTheWeb)
{
    lf::test::TempDir dir;
    const std::string png = Png(3);
    lf::test::WriteFile(dir.file("p.png"), png);
    // This file has a picture name but no picture bytes, so fetching it must give an empty
    // picture.
    lf::test::WriteFile(dir.file("text.png"), "no picture");

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // Each connection is answered once its request has been read, then closed. Content-Length is
    // the PNG's size, and the PNG is copied into the inner lambda.
    QObject::connect(&server, &QTcpServer::newConnection,
                     [&]
                     {
                         QTcpSocket* socket = server.nextPendingConnection();
                         QObject::connect(
                             socket, &QTcpSocket::readyRead, socket,
                             [socket, png]
                             {
                                 socket->readAll();
                                 socket->write(
                                     "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                     QByteArray::number(static_cast<int>(png.size())) +
                                     "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(png));
                                 socket->disconnectFromHost();
                             });
                     });
    // The port is chosen when listen succeeds, so the address can only be built afterwards.
    const std::string web = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/p.png";
    const std::string data =
        "data:image/png;base64," + QByteArray::fromStdString(png).toBase64().toStdString();

    // All four kinds of source must give the same bytes and report the format as png.
    for (const std::string& source : {dir.file("p.png"), "file://" + dir.file("p.png"), data, web})
    {
        const lf::SRichPicture picture = lf::qt::FetchPicture(source);
        EXPECT_EQ(picture.format, "png") << source;
        EXPECT_EQ(picture.data, png) << source;
    }
    // A file that is not a picture, a missing file, a data address holding no picture and an empty
    // string must each give an empty picture.
    for (const std::string& source :
         {dir.file("text.png"), dir.file("missing.png"), std::string("data:,x"), std::string("")})
        EXPECT_TRUE(lf::qt::FetchPicture(source).Empty()) << source;
}

TEST(RichTextHostQt, ImportedPagesGetTheirPicturesOnceUntilTheCacheIsCleared)
{
    // The global host is copied first and written back at the end. Only EXPECT checks run in
    // between, so the restore always happens.
    const lf::SRichTextHost saved = lf::RichTextHost();
    lf::test::TempDir dir;
    const std::string png = Png(4);
    lf::test::WriteFile(dir.file("p.png"), png);
    lf::SRichFieldFont font;
    font.name = "DejaVu Sans";
    lf::qt::InstallRichTextHost(font);
    EXPECT_EQ(lf::RichTextHost().fieldFont, font);

    // Imports a one-paragraph HTML page whose img points at the file address, fetching pictures
    // through the installed host. Returns the first picture item, or an empty picture if there is
    // none.
    const auto importedPicture = [&]
    {
        lf::SHtmlImportOptions options;
        options.requestPicture = lf::RichTextHost().requestPicture;
        options.fetchPictures = true;
        lf::RichDocument doc;
        lf::ImportHtml("<p>x<img src=\"file://" + dir.file("p.png") + "\"></p>", doc, options);
        for (const lf::SRichItem& item : doc.content.items)
            if (item.IsPicture())
                return item.picture;
        return lf::SRichPicture{};
    };
    EXPECT_EQ(importedPicture().data, png);
    std::filesystem::remove(dir.file("p.png"));
    // The file is gone, but the same bytes come back: the host serves the picture it fetched the
    // first time.
    EXPECT_EQ(importedPicture().data, png); // fetched once
    lf::qt::ClearFetchedPictures();
    // With the cache cleared and the file missing, the importer falls back to its placeholder,
    // whose format is svg.
    EXPECT_EQ(importedPicture().format, "svg"); // gone: the placeholder
    lf::RichTextHost() = saved;
}

} // namespace

// The suffix comes from the last path segment only and is lowercased (.PNG gives .png). The query
// and fragment are ignored (pic.jpg?size=2.gif#x.bmp gives .jpg). A dot in an earlier segment or
// in the host gives nothing, and .exe is refused. Encoded slashes do not split segments, so
// ..%2f..%2fpic.svg gives .svg. A trailing slash leaves an empty last segment and no suffix.
TEST(FetchPicture, DownloadsTakeTheirExtensionFromTheLastPathSegmentOnly)
{
    struct SCase
    {
        const char* address;
        const char* suffix;
    };
    const SCase cases[] = {
        {"http://h/a/pic.PNG", ".png"}, {"http://h/a/pic.jpg?size=2.gif#x.bmp", ".jpg"},
        {"http://h/a.gif/pic", ""},     {"http://h.png", ""},
        {"http://h/a/pic.exe", ""},     {"http://h/a/..%2f..%2fpic.svg", ".svg"},
        {"http://h/a/pic.png/", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(lf::qt::PictureFileSuffix(c.address), c.suffix) << c.address;
}

TEST(FetchPicture, ADownloadLongerThanTheCapIsNoPicture)
{
    // A valid PNG followed by kMaxPictureBytes of filler. The total exceeds the cap by the PNG's
    // size, so even though it starts as a picture the fetch must come back empty.
    const std::string big = Png(3) + std::string(static_cast<std::size_t>(lf::qt::kMaxPictureBytes), 'x');
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection,
                     [&]
                     {
                         QTcpSocket* socket = server.nextPendingConnection();
                         // big is captured by reference. It lives until the end of the test, after
                         // FetchPicture has returned.
                         QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                          [socket, &big]
                                          {
                                              socket->readAll();
                                              socket->write(
                                                  "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                                                  "Content-Length: " +
                                                  QByteArray::number(static_cast<qint64>(big.size())) +
                                                  "\r\nConnection: close\r\n\r\n");
                                              // The connection is not closed here. The header
                                              // announces the full length, so the client reads
                                              // until it has all of it or stops at the cap.
                                              socket->write(QByteArray::fromStdString(big));
                                          });
                     });
    const std::string web = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/big.png";
    EXPECT_TRUE(lf::qt::FetchPicture(web).Empty());
}
