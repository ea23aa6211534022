// The desktop portal's global shortcuts as the keys of a Wayland desktop: a bus daemon of the test's
// own with a stand-in portal on it, which answers the requests the way the portal does (a Request
// object's Response signal), turns down the keys it is told to, and sends Activated. What goes out
// (sessions, the shortcuts with their triggers, the closing of a session) and what comes back (a key
// pressed, a key refused) is checked.
#include "platform/qt/GlobalKeys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// The well-known portal bus name, object path and shortcuts interface. The program under test must
// find the portal under these for the fake below to answer.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// One shortcut as the portal reads and answers it: (sa{sv}).
struct SShortcut
{
    // The shortcut's name, for example "capture-key-2". The portal reads its trigger from options
    // under "preferred_trigger".
    QString id;
    QVariantMap options;
};

// Marshals one shortcut as the D-Bus structure (sa{sv}). Together with the operator>> below, it
// lets QList<SShortcut> travel as a(sa{sv}).
QDBusArgument& operator<<(QDBusArgument& argument, const SShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

} // namespace

// Needed so QVariant::fromValue and qDBusRegisterMetaType accept SShortcut and lists of it.
Q_DECLARE_METATYPE(SShortcut)

namespace
{

// A bus daemon for the test alone, gone with the object.
class CPrivateBus
{
public:
    // Starts a session bus daemon in the foreground with its socket in the temporary folder. The
    // folder is declared before the daemon, so its path already exists here.
    CPrivateBus()
    {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address"),
                                                     QStringLiteral("--address=unix:dir=") + folder.path()});
        // The daemon prints its address as its first line. If it does not start within 5 s or
        // print within 10 s, address stays empty and PortalKeys::SetUp stops the test.
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(10000))
            address = daemon.readLine().trimmed().toStdString();
    }
    ~CPrivateBus()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    QTemporaryDir folder;
    QProcess daemon;
    std::string address;
};

// The portal's side: answers CreateSession and BindShortcuts through Response signals, records Close.
class CFakePortal final : public QDBusVirtualObject
{
public:
    // Registers the shortcut types with Qt D-Bus so that BindShortcuts arguments can be read and
    // results can be sent back.
    explicit CFakePortal(QDBusConnection bus) : m_bus(std::move(bus))
    {
        qDBusRegisterMetaType<SShortcut>();
        qDBusRegisterMetaType<QList<SShortcut>>();
    }

    // An empty introspection is enough, because callers here call methods directly.
    QString introspect(const QString&) const override { return {}; }

    // Runs on the portal's own thread: a blocking call of the program under test is answered meanwhile.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QMutexLocker lock(&m_mutex);
        const QString member = message.member();
        // Every property Get is answered with the unsigned value 1, whatever property is asked
        // for.
        if (message.interface() == QStringLiteral("org.freedesktop.DBus.Properties") &&
            member == QStringLiteral("Get"))
        {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(1U))));
            return true;
        }
        // Close arrives on a session path below kPath. It is recorded with that path so a test can
        // check which session was closed.
        if (message.interface() == QStringLiteral("org.freedesktop.portal.Session") &&
            member == QStringLiteral("Close"))
        {
            calls.push_back("Close " + message.path().toStdString());
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != kShortcuts)
            return false;
        // Each shortcuts call carries its options map as its last argument. The handle_token in it
        // names the Request object.
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().constLast());
        // The caller's unique bus name loses its leading colon and has its dots replaced. For
        // example ":1.42" becomes "1_42", giving the request path kPath + "/request/1_42/" +
        // handle_token.
        const QString sender = message.service().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') +
                                options.value("handle_token").toString();
        // The method reply carries only the request handle. The real answer, a Response signal on
        // that path, is held in m_pending until Answer(), so the test decides when the results
        // arrive.
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        if (member == QStringLiteral("CreateSession"))
        {
            session = kPath + QStringLiteral("/session/") + sender + QLatin1Char('/') +
                      options.value("session_handle_token").toString();
            calls.push_back("CreateSession");
            results.insert(QStringLiteral("session_handle"), session);
        }
        else if (member == QStringLiteral("BindShortcuts"))
        {
            // Builds one line per bind, listing each id with its trigger in the order asked, so
            // tests can compare whole calls as text.
            std::string line = "BindShortcuts";
            QList<SShortcut> asked;
            message.arguments().at(1).value<QDBusArgument>() >> asked;
            QList<SShortcut> bound;
            for (const SShortcut& shortcut : asked)
            {
                line += " " + shortcut.id.toStdString() + "=" +
                        shortcut.options.value("preferred_trigger").toString().toStdString();
                // A refused shortcut is still recorded as asked for, but it is left out of the
                // shortcuts the response reports as bound.
                if (!refuse.contains(shortcut.id))
                    bound.push_back(shortcut);
            }
            calls.push_back(line);
            // A bind naming any session other than the last one created adds an extra entry. That
            // breaks the exact call lists the tests expect.
            if (message.arguments().at(0).value<QDBusObjectPath>().path() != session)
                calls.push_back("(another session)");
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
        }
        QDBusMessage response = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        // The response code is 0 unless AnswerWith changed it. For CreateSession the results hold
        // session_handle; for BindShortcuts they hold the bound shortcuts.
        response << answer << results;
        m_pending.push_back(response);
        return true;
    }

    // Sends the answers the portal owes, as it would after the user confirmed.
    void Answer()
    {
        // Answer runs on the test's thread while handleMessage runs on the portal's thread, so
        // m_pending is only touched under the lock.
        const QMutexLocker lock(&m_mutex);
        for (const QDBusMessage& response : m_pending)
            m_bus.send(response);
        m_pending.clear();
    }
    void Activate(const QString& inSession, const QString& id)
    {
        QDBusMessage activated = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("Activated"));
        // Activated carries the session path, the shortcut id, a timestamp and an empty options
        // map. The session path lets a test send presses for sessions that are stale or belong to
        // someone else.
        activated << QVariant::fromValue(QDBusObjectPath(inSession)) << id << qulonglong(1) << QVariantMap();
        m_bus.send(activated);
    }

    std::vector<std::string> Calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return calls;
    }
    QString Session() const
    {
        const QMutexLocker lock(&m_mutex);
        return session;
    }
    void Refuse(const QString& id)
    {
        const QMutexLocker lock(&m_mutex);
        refuse.insert(id);
    }
    void AnswerWith(uint response)
    {
        const QMutexLocker lock(&m_mutex);
        answer = response;
    }

private:
    // Mutable so that the const accessors Calls and Session can lock it too.
    mutable QMutex m_mutex;
    std::vector<std::string> calls;
    QString session;
    QSet<QString> refuse;
    uint answer = 0;

    QDBusConnection m_bus;
    std::vector<QDBusMessage> m_pending;
};

class PortalKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address.empty()) << "no bus daemon";
        // The portal gets its own named connection to the private bus, separate from the one the
        // program under test opens.
        portalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(bus.address), QStringLiteral("fake portal")));
        ASSERT_TRUE(portalBus->isConnected());
        portal = std::make_unique<CFakePortal>(*portalBus);
    }
    void TearDown() override
    {
        // The keys go first, while the portal is still on the bus and its thread still runs, so
        // any Close they send can still be answered.
        keys.reset();
        if (portalBus)
        {
            portalBus->unregisterObject(kPath, QDBusConnection::UnregisterTree);
            portalBus->unregisterService(kService);
        }
        // The thread must stop before the portal it hosts is deleted.
        portalThread.quit();
        portalThread.wait();
        // The connection closes once nothing refers to it any more.
        portal.reset();
        portalBus.reset();
        // Removes the named connection so that the next test can connect anew under the same name.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake portal"));
    }
    void OfferPortal()
    {
        // SubPath makes calls on paths below kPath, such as a session's Close, reach handleMessage
        // too.
        ASSERT_TRUE(portalBus->registerVirtualObject(kPath, portal.get(), QDBusConnection::SubPath));
        ASSERT_TRUE(portalBus->registerService(kService));
        // Moving the object makes its messages arrive on portalThread. Calls from the program that
        // block the test thread can therefore still be answered.
        portal->moveToThread(&portalThread);
        portalThread.start();
    }
    void MakeKeys()
    {
        keys = lf::qt::MakePortalGlobalKeys(bus.address);
        ASSERT_NE(keys, nullptr);
        // The handlers only record ids in order. Tests wait on these vectors because the signals
        // arrive through the event loop.
        keys->SetPressedHandler([this](int id) { pressed.push_back(id); });
        keys->SetRefusedHandler([this](int id) { refused.push_back(id); });
    }
    // Lets the requests reach the portal and its answers come back.
    void RoundTrip(std::size_t callsExpected)
    {
        // Waits until the program's request is recorded, then checks that nothing extra was sent
        // before releasing the held Response signals.
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal->Calls().size() >= callsExpected; }, 10000));
        ASSERT_EQ(portal->Calls().size(), callsExpected);
        portal->Answer();
    }

    CPrivateBus bus;
    QThread portalThread;
    std::unique_ptr<QDBusConnection> portalBus;
    std::unique_ptr<CFakePortal> portal;
    std::unique_ptr<lf::qt::GlobalKeys> keys;
    std::vector<int> pressed;
    std::vector<int> refused;
};

TEST_F(PortalKeys, NoneAreMadeWhereTheBusHasNoPortal)
{
    // OfferPortal was not called, so nobody owns the portal name and no keys are made.
    EXPECT_EQ(lf::qt::MakePortalGlobalKeys(bus.address), nullptr);
}

TEST_F(PortalKeys, TheKeysAreBoundInOneSessionAndThoseTheDesktopTurnsDownAreReported)
{
    OfferPortal();
    portal->Refuse(QStringLiteral("capture-key-2"));
    ASSERT_NO_FATAL_FAILURE(MakeKeys());
    // Each id takes its letter, and the trigger is CTRL+ALT plus the lower-case letter, for
    // example id 1 with 'W' gives capture-key-1=CTRL+ALT+w.
    const char letters[] = "DWCR";
    for (int id = 0; id <= 3; ++id)
        EXPECT_TRUE(keys->Grab(id, letters[id]));
    // First CreateSession is answered. Only then does the single BindShortcuts for all four keys
    // arrive, answered by the second round trip.
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    ASSERT_NO_FATAL_FAILURE(RoundTrip(2));
    EXPECT_EQ(portal->Calls(),
              (std::vector<std::string>{"CreateSession",
                                        "BindShortcuts capture-key-0=CTRL+ALT+d capture-key-1=CTRL+ALT+w "
                                        "capture-key-2=CTRL+ALT+c capture-key-3=CTRL+ALT+r"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused == (std::vector<int>{2}); }, 10000));
    EXPECT_EQ(refused, (std::vector<int>{2}));
    EXPECT_FALSE(keys->Holds(2));
    EXPECT_TRUE(keys->Holds(3));

    // Presses of the bound keys come through; the refused one and another session's do not.
    portal->Activate(portal->Session(), QStringLiteral("capture-key-2"));
    // Key 2 was refused and key 0 is pressed in another session, so only key 3 may come through
    // before key 0 is pressed in the right session.
    portal->Activate(kPath + QStringLiteral("/session/other/x"), QStringLiteral("capture-key-0"));
    portal->Activate(portal->Session(), QStringLiteral("capture-key-3"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == (std::vector<int>{3}); }, 10000));
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    portal->Activate(portal->Session(), QStringLiteral("capture-key-0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == (std::vector<int>{3, 0}); }, 10000));
    EXPECT_EQ(pressed, (std::vector<int>{3, 0}));

    // A new Edit session gives the held keys back and takes them again: the desktop is not asked anew.
    for (const int id : {0, 1, 3})
        keys->Release(id);
    for (const int id : {0, 1, 3})
        keys->Grab(id, letters[id]);
    portal->Activate(portal->Session(), QStringLiteral("capture-key-1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == (std::vector<int>{3, 0, 1}); }, 10000));
    // Releasing and taking back keys that are still held sends nothing: no Close and no new bind.
    EXPECT_EQ(portal->Calls().size(), 2U);
}

TEST_F(PortalKeys, ReleasingThemClosesTheSessionAndPressesStop)
{
    OfferPortal();
    ASSERT_NO_FATAL_FAILURE(MakeKeys());
    keys->Grab(0, 'D');
    keys->Grab(1, 'W');
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    ASSERT_NO_FATAL_FAILURE(RoundTrip(2));
    const QString first = portal->Session();
    keys->Release(0);
    keys->Release(1);
    EXPECT_FALSE(keys->Holds(0));
    // Releasing the last held key closes the session, recorded as the third call with the first
    // session's path.
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->Calls().size() == 3U; }, 10000));
    EXPECT_EQ(portal->Calls()[2], "Close " + first.toStdString());
    // A press in the closed session must not count; the later check expects only key 1.
    portal->Activate(first, QStringLiteral("capture-key-0"));

    // Taken again: a new session, and only its presses count.
    keys->Grab(1, 'W');
    // Taking a key again starts over with CreateSession (call 4) and then a bind of that key alone
    // (call 5).
    ASSERT_NO_FATAL_FAILURE(RoundTrip(4));
    ASSERT_NO_FATAL_FAILURE(RoundTrip(5));
    EXPECT_EQ(portal->Calls()[4], "BindShortcuts capture-key-1=CTRL+ALT+w");
    EXPECT_NE(portal->Session(), first);
    portal->Activate(portal->Session(), QStringLiteral("capture-key-1"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == (std::vector<int>{1}); }, 10000));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    EXPECT_TRUE(refused.empty());
}

TEST_F(PortalKeys, ASessionTheUserDeclinesRefusesEveryKey)
{
    OfferPortal();
    portal->AnswerWith(1); // the user cancelled
    ASSERT_NO_FATAL_FAILURE(MakeKeys());
    keys->Grab(0, 'D');
    keys->Grab(3, 'R');
    ASSERT_NO_FATAL_FAILURE(RoundTrip(1));
    // With response code 1 to CreateSession, every key asked for is reported refused, in the order
    // they were grabbed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused == (std::vector<int>{0, 3}); }, 10000));
    EXPECT_EQ(refused, (std::vector<int>{0, 3}));
}

} // namespace
