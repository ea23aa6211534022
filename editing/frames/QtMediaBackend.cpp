// The media back-end of the program: playback through QMediaPlayer (sound to the default output, video
// into the display it is given) and recording through QAudioSource into memory, written out as a PCM
// wave file by the SAVE command.
#include "editing/frames/MediaDevices.h"
#include "editing/rules/WaveCommands.h"

#include "model/support/Log.h"
#include "platform/qt/QtText.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

// The interfaces' virtual destructors get their one definition here.
IMediaPlayer::~IMediaPlayer() = default;
IWaveDevice::~IWaveDevice() = default;
MediaBackend::~MediaBackend() = default;

namespace
{

using lf::qt::ToQString;

// Opening waits this long at most for the file to be read, so a length is known when Open returns.
constexpr int kOpenTimeoutMs = 3000;

class CQtMediaPlayer final : public IMediaPlayer
{
public:
    // Sound goes to the QAudioOutput member, which is created with its default output device.
    CQtMediaPlayer() { m_player.setAudioOutput(&m_output); }
    ~CQtMediaPlayer() override
    {
        m_player.stop();
        // The display is detached from the player before the members are destroyed.
        m_player.setVideoOutput(static_cast<QObject*>(nullptr));
    }

    void SetFileName(const std::string& path) override { m_fileName = path; }
    std::string FileName() const override { return m_fileName; }

    bool Open() override
    {
        // Cleared first, so a failed Open leaves Play, Pause and Stop refusing and Length
        // returning 0.
        m_open = false;
        // A missing file fails without touching the QMediaPlayer.
        if (m_fileName.empty() || !QFileInfo::exists(ToQString(m_fileName)))
            return false;
        m_player.setSource(QUrl::fromLocalFile(QFileInfo(ToQString(m_fileName)).absoluteFilePath()));
        // Reading the file's header runs on Qt's side; wait for it, with user input held back, so that
        // the caller sees the length and the video size at once.
        QElapsedTimer waited;
        waited.start();
        // Polls in 10 ms nested event loops, at most about 300 of them within the 3000 ms limit.
        while (m_player.mediaStatus() == QMediaPlayer::LoadingMedia && waited.elapsed() < kOpenTimeoutMs)
        {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        // A file still loading when the wait ends counts as open, as long as it is not invalid or
        // empty and has no error.
        m_open = m_player.mediaStatus() != QMediaPlayer::InvalidMedia &&
                 m_player.mediaStatus() != QMediaPlayer::NoMedia && m_player.error() == QMediaPlayer::NoError;
        return m_open;
    }
    bool Close() override
    {
        m_player.stop();
        m_player.setSource(QUrl());
        m_open = false;
        // Always succeeds; closing an already closed player only repeats the stop.
        return true;
    }
    bool Play() override
    {
        if (!m_open)
            return false;
        m_player.play();
        return true;
    }
    bool Pause() override
    {
        if (!m_open)
            return false;
        m_player.pause();
        return true;
    }
    bool Stop() override
    {
        if (!m_open)
            return false;
        m_player.stop();
        return true;
    }
    EPlayerMode Mode() const override
    {
        // This player never reports EPlayerMode::Open; an open player that is not playing or
        // paused reports Stopped.
        if (!m_open || m_player.mediaStatus() == QMediaPlayer::InvalidMedia)
            return EPlayerMode::NotReady;
        switch (m_player.playbackState())
        {
        case QMediaPlayer::PlayingState:
            return EPlayerMode::Playing;
        case QMediaPlayer::PausedState:
            return EPlayerMode::Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return EPlayerMode::Stopped;
    }
    // Times are QMediaPlayer's milliseconds, and both are 0 while the player is closed.
    std::int64_t Length() const override { return m_open ? m_player.duration() : 0; }
    std::int64_t Position() const override { return m_open ? m_player.position() : 0; }
    QSize VideoSize() const override
    {
        if (!m_open || !m_player.hasVideo())
            return {};
        // The size comes from the Resolution metadata; when that entry is missing or invalid, an
        // empty QSize is returned.
        const QSize size = m_player.metaData().value(QMediaMetaData::Resolution).toSize();
        return size.isValid() ? size : QSize();
    }
    void SetDisplay(QObject* videoOutput) override { m_player.setVideoOutput(videoOutput); }

private:
    QMediaPlayer m_player;
    QAudioOutput m_output;
    std::string m_fileName;
    bool m_open = false;
};

// One alias at a time, as the recorder uses it; the samples gather in memory until SAVE.
class CQtWaveDevice final : public IWaveDevice
{
public:
    int SendString(const std::string& command) override
    {
        using V = SWaveCommand::EVerb;
        // Open needs a free device; every other verb needs the alias that was opened, otherwise
        // kWaveNotOpen is returned.
        const SWaveCommand parsed = ParseWaveCommand(command);
        if (parsed.verb == V::Unknown)
            return kWaveUnknownCommand;
        if (parsed.verb == V::Open)
        {
            if (!m_alias.empty())
                return kWaveAliasInUse;
            m_alias = parsed.alias;
            // Each Open starts again from the default format, so the settings of an earlier
            // session do not carry over.
            m_format = SWaveFormat();
            return kWaveOk;
        }
        if (m_alias.empty() || parsed.alias != m_alias)
            return kWaveNotOpen;
        switch (parsed.verb)
        {
        case V::Set:
            // SET changes only m_format; the format takes effect at the next RECORD.
            return ApplyWaveSettings(parsed.words, m_format) ? kWaveOk : kWaveBadSettings;
        case V::Record:
            return StartRecording();
        case V::Save:
            return Save(parsed.words[0]);
        // CLOSE drops unsaved samples and frees the alias, and it succeeds even when no recording
        // ran.
        case V::Close:
            StopSource();
            m_samples.close();
            m_samples.setData(QByteArray());
            m_alias.clear();
            return kWaveOk;
        default:
            return kWaveUnknownCommand;
        }
    }

    std::string ErrorString(int code) const override { return WaveErrorText(code); }

private:
    int StartRecording()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return kWaveNoRecorder;
        QAudioFormat format;
        format.setSampleRate(static_cast<int>(m_format.samplesPerSec));
        format.setChannelCount(m_format.channels);
        // Any sample size other than 8 bits is recorded as 16-bit; the recorder's SET gives 8000
        // Hz, one channel and 8 bits, which makes UInt8.
        format.setSampleFormat(m_format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return kWaveBadSettings;
        // A running source is stopped and the buffer emptied, so a second RECORD starts from
        // silence instead of appending.
        StopSource();
        m_samples.close();
        m_samples.setData(QByteArray());
        m_samples.open(QIODevice::WriteOnly);
        m_source = std::make_unique<QAudioSource>(device, format);
        // The source writes into the QBuffer as samples arrive, until StopSource runs.
        m_source->start(&m_samples);
        if (m_source->error() != QAudio::NoError)
        {
            StopSource();
            return kWaveNoRecorder;
        }
        return kWaveOk;
    }

    int Save(const std::string& path)
    {
        // Saving fails only when nothing ever recorded; samples left from a stopped source can
        // still be saved again.
        if (!m_source && m_samples.data().isEmpty())
            return kWaveNotRecording;
        // The source is stopped before the buffer is read so that no samples arrive while the file
        // is written.
        StopSource();
        const QByteArray& data = m_samples.data();
        std::string error;
        if (!WriteWaveFile(path, m_format,
                           std::string_view(data.constData(), static_cast<std::size_t>(data.size())), &error))
        {
            WriteLog("wave device - cannot save " + path + ": " + error);
            return kWaveCannotSave;
        }
        return kWaveOk;
    }

    void StopSource()
    {
        if (m_source)
        {
            m_source->stop();
            m_source.reset();
        }
    }

    std::string m_alias;
    SWaveFormat m_format;
    QBuffer m_samples;
    std::unique_ptr<QAudioSource> m_source;
};

class CQtMediaBackend final : public MediaBackend
{
public:
    std::unique_ptr<IMediaPlayer> CreatePlayer() override { return std::make_unique<CQtMediaPlayer>(); }
    // Made on first use and then shared, so every caller, including one dialog after another,
    // talks to the same device and the same alias state.
    IWaveDevice& WaveDevice() override
    {
        if (!m_wave)
            m_wave = std::make_unique<CQtWaveDevice>();
        return *m_wave;
    }

private:
    std::unique_ptr<CQtWaveDevice> m_wave;
};

MediaBackend* g_backend = nullptr;

} // namespace

MediaBackend& CurrentMediaBackend()
{
    static CQtMediaBackend real;
    // A backend set through SetMediaBackend takes precedence, and the Qt one serves whenever none
    // is set.
    return g_backend != nullptr ? *g_backend : real;
}

void SetMediaBackend(MediaBackend* backend)
{
    // Passing nullptr returns to the Qt backend.
    g_backend = backend;
}
