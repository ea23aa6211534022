/*
 * Runs one HTTP GET at a time through a Qt network manager, with every cache bypassed, and tracks
 * it through the single pointer m_reply. The reply's finished signal, the optional size check and
 * the time-limit timer all end in Done. Done clears m_reply first, so only the first of them to
 * fire makes a callback. Abort clears the pointer in the same way but runs no callback.
 * HttpGetAndWait wraps a client in a nested event loop that returns once either callback has run.
 */
#include "platform/qt/HttpClient.h"

#include "platform/qt/QtText.h"
#include "platform/qt/Timer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace lf::qt
{

HttpClient::HttpClient(QObject* parent)
    : QObject(parent), m_manager(std::make_unique<QNetworkAccessManager>()),
      // A page that answers within its time limit is never cut off.
      m_limit(CurrentTimerEngine().CreatePrecise([this] { Done("Timeout"); }))
{
}

HttpClient::~HttpClient()
{
    Abort();
}

void HttpClient::Get(const std::string& url, int timeoutMs, std::function<void(const SHttpReply&)> finished,
                     std::function<void(const SHttpReply&)> error)
{
    // The previous request is disconnected and its timer stopped here, so its callbacks are
    // replaced below without ever running.
    Abort();
    m_finished = std::move(finished);
    m_error = std::move(error);
    QNetworkRequest request(QUrl(ToQString(url)));
    // Qt's own cache is neither read nor written, and the two headers ask servers and proxies not
    // to answer from theirs.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    m_reply = m_manager->get(request);
    // A null reason means the request ended normally. A refused connection or an HTTP error status
    // also arrives here and is sorted out by reply->error() in Done.
    connect(m_reply, &QNetworkReply::finished, this, [this] { Done(nullptr); });
    if (m_maxBytes > 0)
        connect(m_reply, &QNetworkReply::downloadProgress, this,
                [this](qint64 received, qint64 total)
                {
                    // Both counts are checked, so an announced length over the limit stops the
                    // download at its first progress report. For example, with a limit of 1000 and
                    // an announced total of 5000, it stops before 1000 bytes have arrived.
                    if (received > m_maxBytes || total > m_maxBytes)
                        Done("Too large");
                });
    if (timeoutMs > 0)
        m_limit->Start(timeoutMs);
}

void HttpClient::Abort()
{
    m_limit->Stop();
    if (m_reply == nullptr)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Disconnected before abort, because abort emits finished and that signal must not reach Done.
    reply->disconnect(this);
    reply->abort();
    // The reply is deleted later, not at once, because this may run inside one of the reply's own
    // signals.
    reply->deleteLater();
}

void HttpClient::Done(const char* stopped)
{
    // The timer, the size check and finished may each fire; only the first while a reply is
    // running counts, and none counts after Abort.
    if (m_reply == nullptr)
        return;
    m_limit->Stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);

    SHttpReply result;
    if (stopped != nullptr)
    {
        reply->abort();
        result.error = stopped;
    }
    else
    {
        // An invalid attribute converts to 0, so status stays 0 when no HTTP answer came.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.contentType = ToStdString(reply->header(QNetworkRequest::ContentTypeHeader).toString());
        const QByteArray body = reply->readAll();
        result.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
        // An HTTP error status such as 404 is not NoError: the error page's body is kept, but the
        // error callback runs.
        result.ok = reply->error() == QNetworkReply::NoError;
        if (!result.ok)
            result.error = ToStdString(reply->errorString());
    }
    reply->deleteLater();

    // The callback may start the next request or destroy this client; it runs from a copy.
    const auto callback = result.ok ? m_finished : m_error;
    // Cleared before the call, so callbacks that a Get inside the callback installs are not wiped
    // afterwards.
    m_finished = nullptr;
    m_error = nullptr;
    if (callback)
        callback(result);
}

SHttpReply HttpGetAndWait(const std::string& url, int timeoutMs, std::int64_t maxBytes)
{
    HttpClient client;
    client.SetMaxBytes(maxBytes);
    QEventLoop loop;
    SHttpReply result;
    const auto done = [&](const SHttpReply& reply)
    {
        result = reply;
        loop.quit();
    };
    client.Get(url, timeoutMs, done, done);
    // The loop is entered only while the request still runs. A quit called before exec would not
    // stop a later exec.
    if (client.Busy())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace lf::qt
