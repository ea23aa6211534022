// HTTP GET for the windows: no cache, a time limit for the whole request, and the answer delivered on
// the window thread. The new-version check and the pictures of imported pages use it. The time limit runs
// on the timer engine in force when the client is made (see Timer.h), so a test's manual clock decides
// when it comes.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace lf::qt
{

class TimerBackend;

struct SHttpReply
{
    bool ok = false;
    int status = 0;          // the HTTP status code; 0 when no answer came
    std::string body;        // the bytes of the answer (also of an error page)
    std::string contentType; // as the server names it
    std::string error;       // empty when ok
};

class HttpClient : public QObject
{
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Starts a GET; a running one is aborted first, without its callback. Later, exactly one of the
    // callbacks runs: finished with a successful reply, or error with the reply and its error text (a
    // refused connection, an HTTP error status, "Timeout" after timeoutMs in all; 0 or less: no limit).
    void Get(const std::string& url, int timeoutMs, std::function<void(const SHttpReply&)> finished,
             std::function<void(const SHttpReply&)> error);
    // Replies longer than this many bytes are stopped with the error "Too large" (0 or less: no limit);
    // for the requests started afterwards.
    void SetMaxBytes(std::int64_t maxBytes) { m_maxBytes = maxBytes; }
    // Stops a running request; no callback runs.
    void Abort();
    bool Busy() const { return m_reply != nullptr; }

private:
    // The request's end; stopped names why it was cut short (null: it finished).
    void Done(const char* stopped);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<TimerBackend> m_limit;
    std::int64_t m_maxBytes = 0;
    std::function<void(const SHttpReply&)> m_finished;
    std::function<void(const SHttpReply&)> m_error;
};

// Runs a GET to its end, pumping pending events meanwhile with user input excluded; maxBytes as SetMaxBytes.
SHttpReply HttpGetAndWait(const std::string& url, int timeoutMs, std::int64_t maxBytes = 0);

} // namespace lf::qt
