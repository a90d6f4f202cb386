#include "Tests/Host/HostProcess.hpp"
#include "Tests/Support/FileTools.hpp"
#include "Tests/Support/ScopedVariable.hpp"
#include "Tests/Support/TestMain.hpp"

#include <QtTest>

namespace Varnholt::TestSupport {

/// Command lines that cannot be understood, and what must not stand on one.
class HostUsageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void AUsageErrorIsToldInOneSentence_data();
    void AUsageErrorIsToldInOneSentence();
    void AMisspeltWordIsToldWithTheOneMeant_data();
    void AMisspeltWordIsToldWithTheOneMeant();
    void AnAddressWithAPasswordIsRefused_data();
    void AnAddressWithAPasswordIsRefused();
    void APasswordIsNoArgumentAndIsNotRepeated_data();
    void APasswordIsNoArgumentAndIsNotRepeated();
};

void HostUsageTest::AUsageErrorIsToldInOneSentence_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("names");
    QTest::newRow("no command") << QStringList() << "A command is required";
    QTest::newRow("unknown command") << QStringList("fly") << "fly";
    QTest::newRow("two commands") << QStringList{"status", "info"} << "info";
    QTest::newRow("unknown option") << QStringList{"--fly", "status"} << "--fly";
    QTest::newRow("unknown option behind") << QStringList{"status", "--fly"} << "--fly";
    QTest::newRow("option of another command")
        << QStringList{"update", "--delete-files"} << "--delete-files";
    QTest::newRow("no folder") << QStringList("install") << "folder";
    QTest::newRow("empty folder") << QStringList{"install", ""} << "folder";
    QTest::newRow("two folders") << QStringList{"install", "a", "b"} << "b";
    QTest::newRow("no value") << QStringList{"status", "--module"} << "--module";
    QTest::newRow("empty module") << QStringList{"--module", "", "status"} << "--module";
    QTest::newRow("unknown colour mode") << QStringList{"--color=pink", "status"} << "pink";
    QTest::newRow("a number for a colour mode") << QStringList{"--color=1", "status"} << "--color";
    QTest::newRow("empty language") << QStringList{"locale", ""} << "code";
    for (char const* const url : {"", "host.example", "ftp://host.example/", "http://",
                                  "http://host.example:99999/", "http://host.example/?a"})
        QTest::newRow(qPrintable(QStringLiteral("server \"%1\"").arg(url)))
            << QStringList{"--content-url", url, "status"} << "--content-url";
    for (char const* const option :
         {"--limit-rate=fast", "--connections=65", "--retry-for=soon", "--connect-timeout=0",
          "--ca-file=/no such file", "--netrc-file=/no such file", "--proxy=ftp://p",
          "--content-user=a:b", "--offline=maybe", "--https-mirrors=maybe",
          "--limit-rate=", "--connections=", "--wrapper=./wine", "--wrapper='wine"})
        QTest::newRow(option) << QStringList{option, "status"}
                              << QString(option).section('=', 0, 0);
    QTest::newRow("an argument of the game without a mark") << QStringList{"play", "x"} << "x";
    QTest::newRow("the mark elsewhere") << QStringList{"status", "--", "x"} << "x";
    QTest::newRow("empty account") << QStringList{"play", "--account", ""} << "--account";
}

void HostUsageTest::AUsageErrorIsToldInOneSentence()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, names);
    HostGame const game;
    Outcome const outcome = HostProcess(game, arguments).Finish();
    QCOMPARE(outcome.Out, QString());
    QCOMPARE(outcome.Err.count('\n'), 1);
    QVERIFY2(outcome.Err.startsWith("varnholt-host: "), qPrintable(outcome.Err));
    QVERIFY2(outcome.Err.contains(names), qPrintable(outcome.Err));
    QVERIFY2(outcome.Err.endsWith("; \"varnholt-host --help\" lists commands and options.\n"),
             qPrintable(outcome.Err));
    QCOMPARE(outcome.Status, 2);
    QCOMPARE(game.Server.Requests().size(), std::size_t(0));
}

void HostUsageTest::AMisspeltWordIsToldWithTheOneMeant_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("meant");
    auto const row = [](QStringList const& p_Arguments, char const* p_Meant) {
        QTest::newRow(qPrintable(p_Arguments.join(' '))) << p_Arguments << p_Meant;
    };
    row({"updte"}, "update");
    row({"isntall", "a"}, "install");
    row({"-q", "paly"}, "play");
    row({"help", "verfy"}, "verify");
    row({"--contnt-url=http://a/", "update"}, "--content-url");
    row({"update", "--conections", "4"}, "--connections");
    row({"play", "--acount", "me"}, "--account");
}

void HostUsageTest::AMisspeltWordIsToldWithTheOneMeant()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, meant);
    HostGame const game;
    Outcome const outcome = HostProcess(game, arguments).Finish();
    QVERIFY2(outcome.Err.endsWith("; did you mean \"" + meant + "\"?\n"), qPrintable(outcome.Err));
    QCOMPARE(outcome.Status, 2);
}

void HostUsageTest::AnAddressWithAPasswordIsRefused_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    for (char const* const name : {"CONTENT_URL", "PROXY", "CONTENT_BASE_URL"})
        for (char const* const value :
             {"http://ann:S3cret@127.0.0.1:1/", "http://ann:S3/cr@127.0.0.1/", "ann:S3c@127.0.0.1"})
            QTest::newRow(qPrintable(QString(name) + ' ' + value))
                << "VARNHOLT_" + QByteArray(name) << QByteArray(value);
}

void HostUsageTest::AnAddressWithAPasswordIsRefused()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    HostGame const game;
    ScopedVariable const scoped(variable.constData(), value);
    for (char const* const command : {"locales", "status"}) {
        Outcome const outcome =
            HostProcess(game, {"--settings", game.SettingsFile, "-v"}, {command}).Finish();
        QVERIFY2(outcome.Err.contains(" password"), qPrintable(outcome.Err));
        QVERIFY2(!(outcome.Err + outcome.Out).contains("S3"), qPrintable(outcome.Err));
        QCOMPARE(outcome.Status, 2);
    }
}

void HostUsageTest::APasswordIsNoArgumentAndIsNotRepeated_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("advice");
    QString const asks = "\"config content-password\"";
    QTest::newRow("option") << QStringList{"--content-password", "S3cret", "update"} << asks;
    QTest::newRow("with =") << QStringList{"update", "--content-password=S3cret"} << asks;
    QTest::newRow("in the address")
        << QStringList{"--content-url", "http://ann:S3cret@127.0.0.1/", "update"} << asks;
    QTest::newRow("in the proxy's address")
        << QStringList{"--proxy", "http://ann:S3cret@127.0.0.1/", "update"} << "all_proxy=";
    QTest::newRow("behind a misspelt option")
        << QStringList{"--contnt-url", "http://ann:S3cret@127.0.0.1/", "update"} << "did you mean";
    QTest::newRow("in the user") << QStringList{"--content-user", "ann:S3cret", "update"} << asks;
    QTest::newRow("kept") << QStringList{"config", "content-password", "S3cret"} << "asked for";
    QTest::newRow("kept in the address")
        << QStringList{"config", "content-url", "http://ann:S3cret@127.0.0.1/"} << asks;
}

void HostUsageTest::APasswordIsNoArgumentAndIsNotRepeated()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, advice);
    HostGame const game;
    Outcome const outcome =
        HostProcess(game, {"--settings", game.SettingsFile, "-v"}, arguments).Finish();
    QCOMPARE(outcome.Err.count('\n'), 1);
    QVERIFY2(outcome.Err.contains(advice), qPrintable(outcome.Err));
    QVERIFY2(!(outcome.Err + outcome.Out).contains("S3cret"), qPrintable(outcome.Err));
    QCOMPARE(outcome.Status, 2);
    QVERIFY(!ReadFile(game.SettingsFile).contains("S3cret"));
}

} // namespace Varnholt::TestSupport

VARNHOLT_TEST(Varnholt::TestSupport::HostUsageTest)
#include "tst_HostUsage.moc"
