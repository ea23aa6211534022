/*
 * Supplies the rich-text layer with pictures and page text through Qt. FetchPicture turns an
 * address into picture bytes by HTTP download, data-URL decoding or a local file read, and every
 * successful route ends in AsPicture, which keeps bytes only when Qt can read them as an image.
 * InstallRichTextHost hands the host a loader that goes through one shared cache, which
 * ClearFetchedPictures empties. GetBrowserBodyText detects HTML in a reply and flattens it through
 * the HTML importer.
 */
#include "platform/qt/RichTextHostQt.h"

#include "platform/qt/QtText.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/PlainText.h"
#include "platform/sys/TextCase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace lf::qt
{

namespace
{

lf::RichPictureCache& FetchedPictures()
{
    // Function-local static, built on first use and shared by every loader InstallRichTextHost
    // installs and by ClearFetchedPictures.
    static lf::RichPictureCache cache;
    return cache;
}

// The bytes as a picture, with the format they really have; empty when they are none.
lf::SRichPicture AsPicture(const QByteArray& bytes)
{
    // QBuffer needs a non-const QByteArray, so the reader works on a copy while the returned
    // picture holds the original bytes; a reported "jpg" is stored as "jpeg".
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || reader.read().isNull())
        return {};
    return {bytes.toStdString(), format == "jpg" ? "jpeg" : format.toStdString()};
}

QByteArray ReadLocal(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::string PictureFileSuffix(const std::string& address)
{
    std::string path = address.substr(0, address.find_first_of("?#"));
    const std::size_t scheme = path.find("://");
    if (scheme != std::string::npos)
    {
        const std::size_t pathStart = path.find('/', scheme + 3);
        path = pathStart == std::string::npos ? std::string() : path.substr(pathStart);
    }
    // With no separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole path is
    // the segment.
    const std::string segment = path.substr(path.find_last_of("/\\") + 1);
    const std::size_t dot = segment.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    const std::string suffix = lf::sys::AsciiLower(segment.substr(dot));
    static const char* const kPictureSuffixes[] = {".png", ".jpg", ".jpeg", ".gif", ".bmp",
                                                   ".ico", ".svg", ".webp", ".tif", ".tiff"};
    for (const char* known : kPictureSuffixes)
        if (suffix == known)
            return suffix;
    return {};
}

lf::SRichPicture FetchPicture(const std::string& source, int timeoutMs)
{
    if (source.empty())
        return {};
    if (lf::sys::StartsWithAsciiNoCase(source, "http://") ||
        lf::sys::StartsWithAsciiNoCase(source, "https://"))
    {
        const SHttpReply reply = HttpGetAndWait(source, timeoutMs, kMaxPictureBytes);
        if (!reply.ok)
            return {};
        // The download is kept in a file of our own, made exclusively, named by the address's extension
        // alone, and read back as the picture it holds.
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/lernfold-XXXXXX") +
                            ToQString(PictureFileSuffix(source)));
        // A failed open or a short write gives no picture; flush and seek(0) let readAll return
        // the written bytes through the same handle.
        if (!file.open() || file.write(reply.body.data(), static_cast<qint64>(reply.body.size())) !=
                                static_cast<qint64>(reply.body.size()))
            return {};
        file.flush();
        file.seek(0);
        return AsPicture(file.readAll());
    }
    if (lf::sys::StartsWithAsciiNoCase(source, "www."))
        return FetchPicture("http://" + source, timeoutMs);
    if (lf::sys::StartsWithAsciiNoCase(source, "data:"))
    {
        const std::size_t comma = source.find(',');
        if (comma == std::string::npos)
            return {};
        const std::string header = source.substr(0, comma);
        const QByteArray payload = QByteArray::fromStdString(source.substr(comma + 1));
        // Only a header ending in ";base64", in any case, is Base64-decoded, as in
        // "data:image/png;base64,..."; any other payload is percent-decoded.
        const bool base64 =
            header.size() >= 7 && lf::sys::SameTextAsciiNoCase(header.substr(header.size() - 7), ";base64");
        return AsPicture(base64 ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload));
    }
    // A file address or a path: as written, else with its percent escapes decoded, else with the ".."
    // steps taken out.
    QString path = ToQString(source);
    if (lf::sys::StartsWithAsciiNoCase(source, "file:"))
    {
        const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(source), QUrl::TolerantMode);
        // A URL that does not parse or is not local falls back to the text after the
        // five-character "file:" prefix.
        path = url.isValid() && url.isLocalFile() ? url.toLocalFile() : path.mid(5);
    }
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The first candidate that is an existing regular file is read; "/.." is removed literally, so
    // "a/b/../c.png" becomes "a/b/c.png".
    for (const QString& candidate :
         {path, QUrl::fromPercentEncoding(path.toUtf8()), QString(path).remove(QStringLiteral("/.."))})
        if (QFileInfo(candidate).isFile())
            return AsPicture(ReadLocal(candidate));
    return {};
}

void InstallRichTextHost(const lf::SRichFieldFont& fieldFont)
{
    lf::RichTextHost().fieldFont = fieldFont;
    lf::RichTextHost().requestPicture = [](const std::string& source, int width, int height, bool fetch)
    {
        // Width, height and fetch go to the cache; the lambda lets it call FetchPicture with the
        // default 10000 ms timeout.
        return FetchedPictures().Get(source, width, height, fetch,
                                     [](const std::string& name) { return FetchPicture(name); });
    };
}

void ClearFetchedPictures()
{
    FetchedPictures().Clear();
}

std::string GetBrowserBodyText(const SHttpReply& reply)
{
    if (!reply.ok)
        return {};
    std::size_t start = 0;
    // Leading whitespace is skipped so a body starting with blank lines still matches the
    // "<!doctype html" or "<html" test on its first 64 characters; the unsigned char cast keeps
    // std::isspace defined for negative chars.
    while (start < reply.body.size() && std::isspace(static_cast<unsigned char>(reply.body[start])))
        ++start;
    const std::string head = reply.body.substr(start, 64);
    const bool html = lf::sys::FindAsciiNoCase(reply.contentType, "html") != std::string::npos ||
                      lf::sys::StartsWithAsciiNoCase(head, "<!doctype html") ||
                      lf::sys::StartsWithAsciiNoCase(head, "<html");
    if (!html)
        return reply.body;
    lf::RichDocument page;
    lf::ImportHtml(reply.body, page, {});
    return lf::RichPlainText(page.content);
}

} // namespace lf::qt
