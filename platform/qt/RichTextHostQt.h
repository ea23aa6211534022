// What the rich-text layer asks of the program, answered with Qt: the pictures that imported pages
// name, and the page text of a web reply.
#pragma once

#include "platform/qt/HttpClient.h"
#include "platform/richtext/RichTextOps.h"

#include <cstdint>
#include <string>

namespace lf::qt
{

// The largest picture a page may name: a longer download is stopped and the picture left out.
inline constexpr std::int64_t kMaxPictureBytes = 20 * 1024 * 1024;

// The bytes of a picture an imported page names: "http://", "https://" and "www." addresses through an
// HTTP GET (limited to timeoutMs and kMaxPictureBytes), "file:" addresses and paths ("\" or "/") from
// disk (as written, else percent-decoded, else without ".." steps), "data:" addresses decoded. Empty when
// there is none or the bytes are no picture.
lf::SRichPicture FetchPicture(const std::string& source, int timeoutMs = 10000);

// The extension a downloaded picture's file takes: that of the address's last path segment (query and
// fragment dropped, lower case, with the dot) when it names a picture type; else empty.
std::string PictureFileSuffix(const std::string& address);

// Fills the rich-text host: the field font given, and a picture loader over FetchPicture that fetches
// each source once until ClearFetchedPictures.
void InstallRichTextHost(const lf::SRichFieldFont& fieldFont);
void ClearFetchedPictures();

// The plain text of a web page as a browser shows its body: an HTML reply through the HTML importer,
// any other reply unchanged; empty for a failed reply.
std::string GetBrowserBodyText(const SHttpReply& reply);

} // namespace lf::qt
