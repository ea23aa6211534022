// Global keys through the desktop portal (org.freedesktop.portal.GlobalShortcuts), the way a Wayland
// desktop hands out keys that work in every program. The portal answers asynchronously and may ask the
// user first: the keys wanted after a round of Grab and Release calls go out in one request, a new
// session each time (a session binds its shortcuts once), and the ones the desktop turns down are
// reported through the refused handler.
#include "platform/qt/GlobalKeys.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>
#include <QUuid>
#include <QVariantMap>

#include <map>
#include <set>

namespace lf::qt::portal
{

// One shortcut as the portal takes it: its id and its options (description, preferred trigger).
struct SPortalShortcut
{
    QString id;
    QVariantMap options;
};
using PortalShortcuts = QList<SPortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const SPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

} // namespace lf::qt::portal

Q_DECLARE_METATYPE(lf::qt::portal::SPortalShortcut)

namespace lf::qt
{

namespace
{

using portal::PortalShortcuts;
using portal::SPortalShortcut;

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

QString ShortcutId(int id)
{
    return QStringLiteral("capture-key-%1").arg(id);
}

// The portal's name of a trigger: "CTRL+ALT+d".
QString PreferredTrigger(char letter)
{
    return QStringLiteral("CTRL+ALT+") + QChar::fromLatin1(letter).toLower();
}

class PortalGlobalKeys final : public QObject, public GlobalKeys
{
    Q_OBJECT

public:
    // privateName: the name of a connection of our own to a bus other than the session bus, closed with us.
    PortalGlobalKeys(const QDBusConnection& bus, QString privateName)
        : m_bus(bus), m_privateName(std::move(privateName))
    {
        qDBusRegisterMetaType<SPortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), this,
                      SLOT(OnActivated(QDBusMessage)));
        m_sync.setSingleShot(true);
        m_sync.setInterval(0);
        connect(&m_sync, &QTimer::timeout, this, &PortalGlobalKeys::Sync);
    }
    ~PortalGlobalKeys() override
    {
        CloseSession();
        if (m_privateName.isEmpty())
            return;
        // The connection is closed once no object refers to it any more.
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_privateName);
    }

    bool Grab(int id, char letter) override
    {
        if (id < 0 || id > 3)
            return false;
        if (m_wanted.count(id) == 0)
        {
            m_wanted[id] = letter;
            m_sync.start();
        }
        return true;
    }
    void Release(int id) override
    {
        if (m_wanted.erase(id) > 0)
            m_sync.start();
    }
    bool Holds(int id) const override { return m_wanted.count(id) > 0; }

private slots:
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void OnActivated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 2 || arguments[0].value<QDBusObjectPath>().path() != m_session)
            return;
        const QString shortcut = arguments[1].toString();
        for (const auto& [id, letter] : m_wanted)
            if (ShortcutId(id) == shortcut && m_bound.count(id) > 0)
                Pressed(id);
    }

private:
    // The unique name of our connection as the portal writes it in request paths.
    QString SenderPart() const
    {
        QString sender = m_bus.baseService();
        if (sender.startsWith(QLatin1Char(':')))
            sender.remove(0, 1);
        return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // Calls a portal method that answers through a Request object; then runs with its Response.
    void Request(const QString& method, const QVariantList& arguments, QVariantMap options,
                 std::function<void(uint, const QVariantMap&)> then)
    {
        const QString token = QStringLiteral("lernfold_") + QUuid::createUuid().toString(QUuid::Id128);
        options.insert(QStringLiteral("handle_token"), token);
        m_request = kPortalPath + QStringLiteral("/request/") + SenderPart() + QLatin1Char('/') + token;
        m_then = std::move(then);
        // Listening starts before the call, so no answer can come first.
        m_bus.connect(kPortalService, m_request, kRequestInterface, QStringLiteral("Response"), this,
                      SLOT(OnRequestResponse(uint, QVariantMap)));
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface, method);
        QVariantList all = arguments;
        all.push_back(options);
        call.setArguments(all);
        m_bus.call(call, QDBus::NoBlock);
    }

    void Sync()
    {
        // The same keys again (a new Edit session) keep their session, so the desktop does not ask anew.
        std::set<int> wantedIds;
        for (const auto& [id, letter] : m_wanted)
            wantedIds.insert(id);
        if (!m_session.isEmpty() && m_request.isEmpty() && wantedIds == m_bound)
            return;
        CloseSession();
        if (m_wanted.empty())
            return;
        const std::map<int, char> wanted = m_wanted;
        QVariantMap options;
        options.insert(QStringLiteral("session_handle_token"),
                       QStringLiteral("lernfold_") + QUuid::createUuid().toString(QUuid::Id128));
        Request(QStringLiteral("CreateSession"), {}, options,
                [this, wanted](uint response, const QVariantMap& results)
                {
                    // A string as the portal documents it; some portals send an object path.
                    const QVariant handle = results.value(QStringLiteral("session_handle"));
                    m_session = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                                    ? handle.value<QDBusObjectPath>().path()
                                    : handle.toString();
                    if (response != 0 || m_session.isEmpty())
                    {
                        RefuseAll(wanted);
                        return;
                    }
                    Bind(wanted);
                });
    }

    void Bind(const std::map<int, char>& wanted)
    {
        PortalShortcuts shortcuts;
        for (const auto& [id, letter] : wanted)
        {
            QVariantMap options;
            const std::string description = Description(id);
            options.insert(QStringLiteral("description"),
                           description.empty() ? QStringLiteral("Ctrl+Alt+") + QChar::fromLatin1(letter)
                                               : QString::fromStdString(description));
            options.insert(QStringLiteral("preferred_trigger"), PreferredTrigger(letter));
            shortcuts.push_back({ShortcutId(id), options});
        }
        Request(QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()},
                {},
                [this, wanted](uint response, const QVariantMap& results)
                {
                    std::set<QString> bound;
                    if (response == 0)
                    {
                        PortalShortcuts given;
                        results.value(QStringLiteral("shortcuts")).value<QDBusArgument>() >> given;
                        for (const SPortalShortcut& shortcut : given)
                            bound.insert(shortcut.id);
                    }
                    for (const auto& [id, letter] : wanted)
                    {
                        if (bound.count(ShortcutId(id)) > 0)
                        {
                            m_bound.insert(id);
                        }
                        else
                        {
                            m_wanted.erase(id);
                            Refused(id);
                        }
                    }
                });
    }

    void RefuseAll(const std::map<int, char>& wanted)
    {
        for (const auto& [id, letter] : wanted)
        {
            m_wanted.erase(id);
            Refused(id);
        }
    }

    void CloseSession()
    {
        m_bound.clear();
        if (!m_request.isEmpty())
            m_bus.disconnect(kPortalService, m_request, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(OnRequestResponse(uint, QVariantMap)));
        m_request.clear();
        m_then = nullptr;
        if (m_session.isEmpty())
            return;
        m_bus.call(QDBusMessage::createMethodCall(kPortalService, m_session, kSessionInterface,
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
        m_session.clear();
    }

private slots:
    void OnRequestResponse(uint response, const QVariantMap& results)
    {
        m_bus.disconnect(kPortalService, m_request, kRequestInterface, QStringLiteral("Response"), this,
                         SLOT(OnRequestResponse(uint, QVariantMap)));
        m_request.clear();
        auto then = std::move(m_then);
        m_then = nullptr;
        if (then)
            then(response, results);
    }

private:
    QDBusConnection m_bus;
    QString m_privateName;
    QTimer m_sync;
    std::map<int, char> m_wanted;
    std::set<int> m_bound;
    QString m_session;
    QString m_request;
    std::function<void(uint, const QVariantMap&)> m_then;
};

} // namespace

std::unique_ptr<GlobalKeys> MakePortalGlobalKeys(const std::string& busAddress)
{
    const QString address = QString::fromStdString(busAddress);
    const QString privateName = address.isEmpty() ? QString() : QStringLiteral("global-keys ") + address;
    {
        const QDBusConnection bus = address.isEmpty() ? QDBusConnection::sessionBus()
                                                      : QDBusConnection::connectToBus(address, privateName);
        if (bus.isConnected())
        {
            QDBusMessage get = QDBusMessage::createMethodCall(
                kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"));
            get.setArguments({kShortcutsInterface, QStringLiteral("version")});
            if (bus.call(get, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage)
                return std::make_unique<PortalGlobalKeys>(bus, privateName);
        }
    }
    if (!privateName.isEmpty())
        QDBusConnection::disconnectFromBus(privateName);
    return nullptr;
}

} // namespace lf::qt

#include "GlobalKeysPortal.moc"
