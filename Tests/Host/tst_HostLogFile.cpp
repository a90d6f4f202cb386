#include "Host/Core/Session/MessageLog.hpp"
#include "Tests/Host/HostProcess.hpp"
#include "Tests/Host/JsonReport.hpp"
#include "Tests/Support/FileTools.hpp"
#include "Tests/Support/LoadedPlugin.hpp"
#include "Tests/Support/TestMain.hpp"

#include <QtTest>

#include <thread>

namespace Varnholt::TestSupport {

/// The module's log in a file of the user's.
class HostLogFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { Game.reset(); }

    void EveryLineHasItsTimeAndItsCategory();
    void ItIsItsOwnersAlone();
    void ItTellsWhatHelpNeeds();
    void RetriesAndNoticesAreToldWithTheirReason();
    void PasswordsAreNotWritten_data();
    void PasswordsAreNotWritten();
    void ASecondRunAppends();
    void TheLogIsShownOnlyToWhoAsks();
    void AFileThatCannotBeWrittenIsToldAndTheRunGoesOn();
    void StandardOutputStaysJsonWithoutTheFile();
    void AddressesAreWrittenAsPeopleKnowThem();
    void WhatOtherThreadsSayArrivesAsValues();
    void NamesMayChangeWhileTheLogIsWritten();

private:
    Outcome Locales(QStringList const& p_Options) const
    {
        return HostProcess(*Game, QStringList("locales") + p_Options).Finish();
    }
    QStringList Lines() const
    {
        return QString::fromUtf8(ReadFile(Game->Base + "host.log")).split('\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<HostGame> Game;
};

void HostLogFileTest::init()
{
    Game = std::make_unique<HostGame>();
    Game->AddFiles().Publish();
}

void HostLogFileTest::EveryLineHasItsTimeAndItsCategory()
{
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    QVERIFY(!Lines().isEmpty());
    QRegularExpression const form(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z \\[[^\\]]+\\] .");
    for (QString const& line : Lines())
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    QVERIFY(!Lines().filter("[varnholt.").isEmpty());
}

void HostLogFileTest::ItIsItsOwnersAlone()
{
    QFile::Permissions const alone =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QString const file = Game->Base + "host.log";
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    QCOMPARE(QFile::permissions(file), alone);
    QVERIFY(QFile::setPermissions(file, alone | QFile::ReadOther | QFile::ReadGroup));
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    QCOMPARE(QFile::permissions(file), alone);
}

void HostLogFileTest::ItTellsWhatHelpNeeds()
{
    Game->Server.Stop();
    QCOMPARE(Locales({"--log-file", "host.log", "--retry-for=1"}).Status, 5);
    QStringList lines;
    for (QString const& line : Lines())
        lines += line.section(' ', 1);
    QCOMPARE(lines.mid(0, 5),
             (QStringList{"[varnholt.host] command: varnholt-host --settings " +
                              Game->SettingsFile + " --content-url " + Game->Server.BaseUrl() +
                              " locales --log-file host.log --retry-for=1",
                          "[varnholt.host] version: " VARNHOLT_PROJECT_VERSION,
                          "[varnholt.host] module: " + LoadedPlugin::Path(),
                          "[varnholt.host] server: " + Game->Server.BaseUrl(),
                          "[varnholt.host] settings: " + Game->SettingsFile}));
    QString const address = Game->Server.BaseUrl() + "pelmora_app/version.json";
    QVERIFY(
        lines.filter("[varnholt.network] a try has failed: " + address + " (connection refused)")
            .size() >= 1);
    QString const failure = "[varnholt.host] server-unreachable: " + address +
                            " cannot be fetched (connection refused); check the network ";
    QVERIFY2(lines[lines.size() - 2].startsWith(failure), qPrintable(lines[lines.size() - 2]));
    QCOMPARE(lines.last(), QString("[varnholt.host] exit status: 5"));
}

void HostLogFileTest::RetriesAndNoticesAreToldWithTheirReason()
{
    QString const path = Game->Content.VersionPath();
    Game->Server.Script(path).Then(Answer::Status(503)).Then(Answer::Status(500));
    Game->Server.Serve("/cdns.info", "<html>");
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    QStringList const lines = Lines();
    QStringList const failures = lines.filter("a try has failed: " + Game->Server.BaseUrl());
    QCOMPARE(failures.filter("version.json (HTTP status 503)").size(), 1);
    QCOMPARE(failures.filter("version.json (HTTP status 500)").size(), 1);
    QCOMPARE(
        lines.filter("[varnholt.host] warning: mirrors-unknown: The list of mirrors is damaged")
            .size(),
        1);
    QVERIFY2(lines.last().endsWith("exit status: 0"), qPrintable(lines.last()));
}

void HostLogFileTest::PasswordsAreNotWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    auto const row = [](QStringList const& p_Arguments) {
        QTest::newRow(qPrintable(p_Arguments.join(' '))) << p_Arguments;
    };
    row({"config", "content-password", "S3cret"});
    row({"config", "content-pasword", "S3cret"});
    row({"config", "content-user", "ann:S3cret"});
    row({"config", "content-url", "http://ann:S3cret@127.0.0.1/"});
    row({"config", "proxy", "ann:S3/c ret@127.0.0.1"});
    row({"play", "--account", "ann:S3cret@127.0.0.1"});
    row({"play", "--account=http://ann:S3cret@127.0.0.1/a@b"});
}

void HostLogFileTest::PasswordsAreNotWritten()
{
    QFETCH(QStringList, arguments);
    Outcome const outcome =
        HostProcess(*Game, QStringList{"--log-file", "host.log"} + arguments).Finish();
    QVERIFY(outcome.Status != 0);
    QVERIFY(Lines()[0].contains("***"));
    QVERIFY2(!Lines()[0].contains("S3"), qPrintable(Lines()[0]));
}

void HostLogFileTest::ASecondRunAppends()
{
    QVERIFY(WriteFile(Game->Base + "host.log", "the user's\n"));
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    int const first = Lines().size();
    QVERIFY(first > 1);
    QCOMPARE(Lines()[0], QString("the user's"));
    QStringList const before = Lines();
    QCOMPARE(Locales({"--log-file", "host.log"}).Status, 0);
    QVERIFY(Lines().size() > first);
    QCOMPARE(QStringList(Lines().mid(0, first)), before);
}

void HostLogFileTest::TheLogIsShownOnlyToWhoAsks()
{
    Outcome const plain = Locales({"--log-file", "host.log"});
    QVERIFY2(!plain.Err.contains("[varnholt."), qPrintable(plain.Err));
    QStringList const written = Lines().filter("[varnholt.");
    Outcome const verbose = Locales({"--log-file", "host.log", "--verbose"});
    for (QString const& line : written) // but for what the host tells it alone
        if (!line.contains("[varnholt.host]"))
            QVERIFY2(verbose.Err.contains(line.section(' ', 1).section(' ', 0, 0)),
                     qPrintable(line));
    QVERIFY(Lines().filter("[varnholt.").size() > written.size());
}

void HostLogFileTest::AFileThatCannotBeWrittenIsToldAndTheRunGoesOn()
{
    Outcome const outcome = Locales({"--log-file", "no such folder/host.log"});
    QVERIFY2(outcome.Err.contains("The log file " + Game->Base +
                                  "no such folder/host.log cannot be written ("),
             qPrintable(outcome.Err));
    QVERIFY(outcome.Out.contains("frFR"));
    QCOMPARE(outcome.Status, 0);
    QCOMPARE(Locales({"-q", "--log-file", "no such folder/host.log"}).Err, QString());
}

void HostLogFileTest::StandardOutputStaysJsonWithoutTheFile()
{
    Outcome const outcome = Locales({"--json", "--log-file", "no such folder/host.log"});
    QCOMPARE(JsonReport(outcome.Out).Foreign, QStringList());
    QCOMPARE(JsonReport(outcome.Out).Last()["type"].toString(), QString("result"));
    QVERIFY(outcome.Err.contains("The log file "));
}

void HostLogFileTest::AddressesAreWrittenAsPeopleKnowThem()
{
    QString const file = Game->Base + "host.log";
    QString const door = "http://127.0.0.1:4711/6f1c/";
    auto const names = std::make_shared<Host::AddressNames>();
    {
        Host::MessageLog const log(file, names);
        qWarning("%s", qPrintable("first " + door + "d/a"));
        names->Set({{door + "d/", "https://content.example/"}, {door + "m/", "mirror:/"}});
        qWarning("%s", qPrintable("from " + door + "d/pelmora_app/version.json, " + door +
                                  "m/a%20b and " + door + "m/"));
        qWarning().noquote() << QUrl(door + "d/x y");
        qWarning("nothing of the kind");
        names->Set({});
        qWarning("%s", qPrintable("last " + door + "d/a"));
    }
    QStringList said;
    for (QString const& line : Lines())
        said += line.section(' ', 2);
    QCOMPARE(said, (QStringList{"first " + door + "d/a",
                                "from https://content.example/pelmora_app/version.json, "
                                "mirror:/a%20b and mirror:/",
                                "QUrl(https://content.example/x y)", "nothing of the kind",
                                "last " + door + "d/a"}));
}

void HostLogFileTest::WhatOtherThreadsSayArrivesAsValues()
{
    auto const names = std::make_shared<Host::AddressNames>();
    names->Set({{"http://door/", "https://content.example/"}});
    std::vector<Host::LogEntry> entries;
    Host::MessageLog const log({}, names);
    QVERIFY(log.Problem().isEmpty());
    connect(&log, &Host::MessageLog::Logged, this, [&](Host::LogEntry const& p_Entry) {
        QCOMPARE(QThread::currentThread(), thread());
        entries.push_back(p_Entry);
    });
    QLoggingCategory const category("varnholt.trial");
    std::thread([&] { qCCritical(category, "from http://door/a"); }).join();
    QVERIFY(entries.empty());
    QTRY_COMPARE(entries.size(), std::size_t(1));
    QCOMPARE(entries[0].Type, QtCriticalMsg);
    QCOMPARE(entries[0].Category, QString("varnholt.trial"));
    QCOMPARE(entries[0].Text, QString("from https://content.example/a"));
    QCOMPARE(entries[0].Line(), QString("[varnholt.trial] from https://content.example/a"));
}

void HostLogFileTest::NamesMayChangeWhileTheLogIsWritten()
{
    constexpr int c_Turns = 2000;

    Host::AddressNames names;
    std::thread other([&] {
        for (int i = 0; i < c_Turns; ++i)
            names.Set({{"door", QString::number(i)}});
    });
    for (int i = 0; i < c_Turns; ++i) {
        QString const text = names.Replace("at door/");
        QVERIFY2(text == "at door/" || QRegularExpression("^at \\d+/$").match(text).hasMatch(),
                 qPrintable(text));
    }
    other.join();
    QCOMPARE(names.Replace("door"), QString::number(c_Turns - 1));
}

} // namespace Varnholt::TestSupport

VARNHOLT_TEST(Varnholt::TestSupport::HostLogFileTest)
#include "tst_HostLogFile.moc"
