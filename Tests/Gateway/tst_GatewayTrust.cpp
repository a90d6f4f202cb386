#include "Tests/Gateway/GatewayBench.hpp"
#include "Tests/Support/FileTools.hpp"
#include "Tests/Support/SampleContent.hpp"
#include "Tests/Support/ScopedVariable.hpp"
#include "Tests/Support/TestMain.hpp"

#include <QTemporaryDir>

namespace Varnholt::TestSupport {

namespace {

using Kind = FetchProblem::Type;

QByteArray const c_Path = "game/files/a";
QByteArray const c_Version = "game/version.json";
QByteArray const c_Basic = "Basic " + QByteArray("player:s3cret").toBase64();

} // namespace

/// Whom the door tells a password, where it lets itself be sent, and through whom it goes.
class GatewayTrustTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void TheContentServerAloneIsToldThePassword();
    void ThePasswordIsNotCarriedToOtherHosts();
    void ThePasswordStaysWithAServerThatRedirectsToItself();
    void NetrcIsReadForEveryServer();
    void TheUsersOwnNetrcIsRead();
    void NoProblemTellsThePassword_data();
    void NoProblemTellsThePassword();

    void RedirectsAreFollowed_data();
    void RedirectsAreFollowed();
    void ARangeOutlivesARedirect();
    void RedirectsAreFollowedToALimit();
    void OtherProtocolsAreNotFollowed_data();
    void OtherProtocolsAreNotFollowed();

    void ARedirectionToADeadServerIsTold();
    void AProxyIsUsed();
    void ADeadProxyIsNamedWithoutItsPassword();
    void TheProxyOfTheEnvironmentIsUsed();

private:
    /// Headers of that name that a server has got; a request without it counts as an empty one.
    static QSet<QByteArray> Authorizations(ScriptedServer const& p_Server)
    {
        QSet<QByteArray> values;
        for (RecordedRequest const& request : p_Server.Requests())
            values += request.Header("Authorization");
        return values;
    }

    std::unique_ptr<GatewayBench> Bench;
    QByteArray const Bytes = SampleContent::Bytes(100000);
    QTemporaryDir Folder;
};

void GatewayTrustTest::init()
{
    Bench = std::make_unique<GatewayBench>(1);
    Bench->Serve(c_Path, Bytes);
}

void GatewayTrustTest::cleanup()
{
    Bench.reset();
}

void GatewayTrustTest::TheContentServerAloneIsToldThePassword()
{
    Bench->Serve("game/files/own", "own");
    Bench->Options.User = "player";
    Bench->Options.Password = "s3cret";
    Bench->Open();
    Bench->Door->Plan({Planned(c_Path), {"game/files/own", 0, true}});
    QCOMPARE(Bench->Document(c_Version).Status, 200);
    QCOMPARE(Bench->Content(c_Path).Body, Bytes);
    QCOMPARE(AskDoor({Bench->DocumentUrl("game/files/own")}).Body, QByteArray("own"));
    QCOMPARE(Authorizations(*Bench->Server), QSet<QByteArray>{c_Basic});
    QCOMPARE(Authorizations(*Bench->Mirrors[0]), QSet<QByteArray>{{}});
}

void GatewayTrustTest::ThePasswordIsNotCarriedToOtherHosts()
{
    ScriptedServer elsewhere("127.0.0.2");
    elsewhere.Serve('/' + c_Version, "elsewhere");
    ScriptedServer otherPort;
    otherPort.Serve("/game/builds/b/info.json", "other port");
    Bench->Options.User = "player";
    Bench->Options.Password = "s3cret";
    Bench->Server->Script('/' + c_Version)
        .Always(Answer::Redirect(elsewhere.Url('/' + c_Version).toLatin1()));
    Bench->Server->Script("/game/builds/b/info.json")
        .Always(Answer::Redirect(otherPort.Url("/game/builds/b/info.json").toLatin1()));
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, QByteArray("elsewhere"));
    QCOMPARE(Bench->Document("game/builds/b/info.json").Body, QByteArray("other port"));
    QCOMPARE(Authorizations(elsewhere), QSet<QByteArray>{{}});
    QCOMPARE(Authorizations(otherPort), QSet<QByteArray>{{}});
}

void GatewayTrustTest::ThePasswordStaysWithAServerThatRedirectsToItself()
{
    Bench->Options.User = "player";
    Bench->Options.Password = "s3cret";
    Bench->Server->Serve("/moved", "moved");
    Bench->Server->Script('/' + c_Version).Always(Answer::Redirect("/moved"));
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, QByteArray("moved"));
    QCOMPARE(Authorizations(*Bench->Server), QSet<QByteArray>{c_Basic});
}

void GatewayTrustTest::NetrcIsReadForEveryServer()
{
    ScriptedServer named("127.0.0.2");
    ScriptedServer unnamed("127.0.0.3");
    QString const netrc = Folder.filePath("netrc");
    QVERIFY(WriteFile(netrc, "machine 127.0.0.1 login player password s3cret\n"
                             "machine 127.0.0.2 login mirror password other\n"));
    for (ScriptedServer* const server : {&named, &unnamed})
        server->Serve('/' + c_Path, Bytes);
    Bench->Server->Serve("/cdns.info", (named.Host() + ' ' + unnamed.Host()).toLatin1());
    Bench->Options.NetrcFile = netrc.toStdString();
    Bench->Open();
    for (ScriptedServer const* const server : {&named, &unnamed}) {
        std::atomic<bool> answered{false};
        Bench->Door->Ask({server->BaseUrl().toStdString(), c_Path.toStdString(), {}},
                         [&](Gateway::Reply const&) { answered = true; });
        QVERIFY(Becomes([&] { return answered.load(); }));
    }
    QCOMPARE(Bench->Content(c_Path).Body, Bytes);
    QCOMPARE(Authorizations(*Bench->Server), QSet<QByteArray>{c_Basic});
    QCOMPARE(Authorizations(named),
             QSet<QByteArray>{"Basic " + QByteArray("mirror:other").toBase64()});
    QCOMPARE(Authorizations(unnamed), QSet<QByteArray>{{}});
}

void GatewayTrustTest::TheUsersOwnNetrcIsRead()
{
    QVERIFY(
        WriteFile(Folder.filePath(".netrc"), "machine 127.0.0.1 login player password s3cret\n"));
    ScopedVariable const home("HOME", Folder.path().toLocal8Bit());
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Status, 200);
    QCOMPARE(Authorizations(*Bench->Server), QSet<QByteArray>{c_Basic});
}

void GatewayTrustTest::NoProblemTellsThePassword_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("401") << Answer::Status(401).With("WWW-Authenticate", "Basic realm=\"x\"");
    QTest::newRow("closed") << Answer::ClosedBeforeHeaders();
    QTest::newRow("redirect") << Answer::Redirect("http://player:s3cret@127.0.0.1:1/a");
    QTest::newRow("redirect to nonsense") << Answer::Redirect("gopher://player:s3cret@x/a");
}

void GatewayTrustTest::NoProblemTellsThePassword()
{
    QFETCH(Answer, answer);
    Bench->Options.User = "player";
    Bench->Options.Password = "s3cret";
    Bench->Options.RetryFor = std::chrono::seconds{1};
    Bench->Open();
    Bench->ScriptForEver("*", answer);
    for (QByteArray const& url : {Bench->DocumentUrl(c_Version), Bench->ContentUrl(c_Path)}) {
        DoorReply const reply = AskDoor({url});
        QVERIFY(reply.Status != 200);
        QVERIFY2(!reply.Body.contains("s3cret"), reply.Body);
    }
    auto const snapshot = Bench->Door->Snapshot();
    for (auto const& problem :
         {Bench->Door->ProblemOf(c_Version.toStdString()), Bench->Door->LatestProblem(),
          Bench->Door->ProblemOf(c_Path.toStdString())}) {
        QVERIFY(problem);
        for (std::string const& text : {problem->Detail, problem->Peer})
            QVERIFY2(text.find("s3cret") == std::string::npos, text.c_str());
        QVERIFY2(problem->Url.find("s3cret") == std::string::npos, problem->Url.c_str());
    }
}

void GatewayTrustTest::RedirectsAreFollowed_data()
{
    QTest::addColumn<int>("status");
    for (int const status : {301, 302, 303, 307, 308})
        QTest::newRow(QByteArray::number(status)) << status;
}

void GatewayTrustTest::RedirectsAreFollowed()
{
    QFETCH(int, status);
    ScriptedServer other;
    other.Serve("/moved", Bytes);
    Answer const answer = Answer::Redirect(other.Url("/moved").toLatin1(), status);
    Bench->Server->Script('/' + c_Version).Always(answer);
    Bench->ScriptMirrorsForEver('/' + c_Path, answer);
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, Bytes);
    QCOMPARE(Bench->Content(c_Path).Body, Bytes);
    QCOMPARE(Bench->Server->Count('/' + c_Path), 0);
}

void GatewayTrustTest::ARangeOutlivesARedirect()
{
    ScriptedServer other;
    other.Serve("/moved", Bytes);
    Bench->ScriptMirrorsForEver('/' + c_Path, Answer::Redirect(other.Url("/moved").toLatin1()));
    Bench->Open();
    QCOMPARE(Bench->Content(c_Path, "bytes=90000-").Body, Bytes.mid(90000));
    QCOMPARE(other.BodyBytes("/moved"), qint64{10000});
}

void GatewayTrustTest::RedirectsAreFollowedToALimit()
{
    constexpr int c_Chain = 60;
    for (int i = 0; i < c_Chain; ++i)
        Bench->Server->Script(QString("/game/%1").arg(i))
            .Always(Answer::Redirect("/game/" + QByteArray::number(i + 1)));
    Bench->Server->Serve(QString("/game/%1").arg(c_Chain), "the end");
    Bench->Server->Script('/' + c_Version)
        .Then(Answer::Redirect("/game/" + QByteArray::number(c_Chain - 3)))
        .Always(Answer::Redirect("/game/0"));
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, QByteArray("the end"));
    QVERIFY(Bench->Document(c_Version).Status >= 500);
    QVERIFY(Bench->Door->ProblemOf(c_Version.toStdString()));
    QCOMPARE(Bench->Server->Count(QString("/game/%1").arg(c_Chain)), 1);
}

void GatewayTrustTest::OtherProtocolsAreNotFollowed_data()
{
    QTest::addColumn<QByteArray>("location");
    for (char const* const location :
         {"file:///etc/passwd", "ftp://127.0.0.1/a", "gopher://127.0.0.1/a", "dict://127.0.0.1/a",
          "data:text/plain,a", "javascript:a"})
        QTest::newRow(location) << QByteArray(location);
}

void GatewayTrustTest::OtherProtocolsAreNotFollowed()
{
    QFETCH(QByteArray, location);
    Bench->Server->Script('/' + c_Version).Always(Answer::Redirect(location));
    Bench->Open();
    DoorReply const reply = Bench->Document(c_Version);
    QVERIFY(reply.Status >= 400);
    QVERIFY(!reply.Body.contains("root:"));
    QVERIFY(Bench->Door->ProblemOf(c_Version.toStdString()));
}

void GatewayTrustTest::ARedirectionToADeadServerIsTold()
{
    QString const dead = ScriptedServer::RefusingUrl("/a");
    Bench->Server->Script('/' + c_Version).Always(Answer::Redirect(dead.toLatin1()));
    Bench->Open();
    QVERIFY(Bench->Document(c_Version).Status >= 500);
    FetchProblem const problem = Bench->ProblemOf(c_Version);
    QCOMPARE(problem.Kind, Kind::Unreachable);
    QCOMPARE(problem.Url, (Bench->Server->BaseUrl() + c_Version).toStdString());
    QCOMPARE(problem.Why, FetchProblem::Cause::ConnectionRefused);
    QCOMPARE(problem.Peer, QUrl(dead).authority().toStdString());
}

void GatewayTrustTest::AProxyIsUsed()
{
    ScriptedServer proxy;
    QString const base = "http://content.example/";
    proxy.Serve(base + c_Version, "by proxy");
    proxy.Serve("http://mirror.example/" + c_Path, Bytes);
    proxy.Serve(base + "cdns.info", "mirror.example");
    Bench->Options.ContentServer = base.toStdString();
    Bench->Options.Proxy = proxy.BaseUrl().toStdString();
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, QByteArray("by proxy"));
    QCOMPARE(Bench->Content(c_Path).Body, Bytes);
}

void GatewayTrustTest::ADeadProxyIsNamedWithoutItsPassword()
{
    QString const proxy = QUrl(ScriptedServer::RefusingUrl("")).authority();
    Bench->Options.Proxy = ("http://player:s3cret@" + proxy).toStdString();
    Bench->Options.ContentServer = "http://content.example/";
    Bench->Open();
    DoorReply const reply = Bench->Document(c_Version);
    QVERIFY(reply.Status >= 500);
    FetchProblem const problem = Bench->ProblemOf(c_Version);
    QCOMPARE(problem.Kind, Kind::ProxyUnreachable);
    QCOMPARE(problem.Url, "http://content.example/" + c_Version.toStdString());
    QCOMPARE(problem.Why, FetchProblem::Cause::ConnectionRefused);
    QCOMPARE(problem.Peer, proxy.toStdString());
    QVERIFY2(!reply.Body.contains("s3cret"), reply.Body);
}

void GatewayTrustTest::TheProxyOfTheEnvironmentIsUsed()
{
    ScriptedServer proxy;
    proxy.Serve("http://content.example/" + c_Version, "by proxy");
    ScopedVariable const variable("http_proxy", proxy.BaseUrl().toLatin1());
    Bench->Options.ContentServer = "http://content.example/";
    Bench->Open();
    QCOMPARE(Bench->Document(c_Version).Body, QByteArray("by proxy"));
}

} // namespace Varnholt::TestSupport

VARNHOLT_TEST(Varnholt::TestSupport::GatewayTrustTest)
#include "tst_GatewayTrust.moc"
