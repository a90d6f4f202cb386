#include "Host/Cli/CommandParser.hpp"
#include "Host/Cli/ConfigCommand.hpp"
#include "Host/Cli/Reports.hpp"
#include "Signing/PublicKey.hpp"
#include "Tests/Support/FileTools.hpp"
#include "Tests/Support/ScopedVariable.hpp"
#include "Tests/Support/TestMain.hpp"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace Varnholt::TestSupport {

using namespace Host;

namespace {

using Getter = std::function<QString(Choice const&)>;

/// An option, a value, another value, and what becomes of them.
struct Row {
    QString Name;
    QString Value;
    QString Other;
    Getter Get;
};

template <typename Member>
Getter Number(Member HostOptions::*p_Member)
{
    return
        [p_Member](Choice const& p_Choice) { return QString::number(p_Choice.Options.*p_Member); };
}

Getter Text(QString HostOptions::*p_Member)
{
    return [p_Member](Choice const& p_Choice) { return p_Choice.Options.*p_Member; };
}

Getter Flag(bool HostOptions::*p_Member)
{
    return [p_Member](Choice const& p_Choice) {
        return QVariant(p_Choice.Options.*p_Member).toString();
    };
}

QString KeyText(char p_Byte)
{
    constexpr int c_IdBytes = 8;
    constexpr int c_KeyBytes = 32;

    return Signing::PublicKey(QByteArray(c_IdBytes, p_Byte), QByteArray(c_KeyBytes, p_Byte))
        .ToText();
}

} // namespace

/// Where the options of a session come from.
class HostOptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void TheSettingsStandBelowTheEnvironmentBelowTheCommandLine();
    void EveryOptionIsLookedAt();
    void AValueKeptThatIsNoneIsToldAndLeftOut_data();
    void AValueKeptThatIsNoneIsToldAndLeftOut();
    void AFailureOfOneLeavesTheOthers();
    void ThePasswordOfTheEnvironmentStandsAboveTheOneKept();
    void ThePasswordGoesOutOfTheEnvironment();
    void AQuickCheckIsOne();
    void FilesThatWereGivenUpAreListedUpToAPoint();
    void AQuickCheckSaysWhatItHasNotLookedAt();

private:
    std::vector<Row> Rows() const;
    Choice Completed(QStringList const& p_Arguments);
    void Keep(QString const& p_Key, QString const& p_Value) const
    {
        Settings->SetValue("options/" + p_Key, p_Value);
    }

    std::unique_ptr<QTemporaryDir> Folder;
    std::unique_ptr<HostSettings> Settings;
    std::optional<Failure> Fault; ///< of the latest completion
};

void HostOptionsTest::init()
{
    Folder = std::make_unique<QTemporaryDir>();
    Settings = std::make_unique<HostSettings>(Folder->filePath("host.ini"));
    for (char const* const name : {"one.pem", "two.pem", "three.pem"})
        QVERIFY(WriteFile(Folder->filePath(name), "-----BEGIN CERTIFICATE-----\n"));
}

void HostOptionsTest::cleanup()
{
    Settings.reset();
    Folder.reset();
}

std::vector<Row> HostOptionsTest::Rows() const
{
    QString const one = Folder->filePath("one.pem");
    QString const two = Folder->filePath("two.pem");
    using O = HostOptions;
    return {
        {"module", "/a.so", "/b.so", Text(&O::ModuleFile)},
        {"content-url", "http://a/", "http://b/", Text(&O::ContentUrl)},
        {"content-user", "ann", "bob", Text(&O::ContentUser)},
        {"netrc-file", one, two, Text(&O::NetrcFile)},
        {"limit-rate", "512000", "1048576", Number(&O::BytesPerSecond)},
        {"connections", "8", "16", Number(&O::Connections)},
        {"retry-for", "90", "120",
         [](Choice const& p_Choice) {
             return QString::number(p_Choice.Options.RetryForMilliseconds / 1000);
         }},
        {"connect-timeout", "5", "7",
         [](Choice const& p_Choice) {
             return QString::number(p_Choice.Options.ConnectMilliseconds / 1000);
         }},
        {"ca-file", one, two, Text(&O::CaFile)},
        {"proxy", "http://a:3128", "b:1080", Text(&O::Proxy)},
        {"https-mirrors", "true", "false", Flag(&O::HttpsMirrors)},
        {"offline", "true", "false", Flag(&O::Offline)},
        {"dev-channel", "true", "false", Flag(&O::UseDevChannel)},
        {"trust-key", KeyText('a'), KeyText('b'), Text(&O::TrustKey)},
        {"wrapper", "wine -x", "'/opt/w 2'",
         [](Choice const& p_Choice) {
             QStringList const words = p_Choice.Options.Wrapper;
             return words == QStringList("/opt/w 2") ? "'/opt/w 2'" : words.join(' ');
         }},
        {"log-file", "/a.log", "/b.log", [](Choice const& p_Choice) { return p_Choice.LogFile; }},
        {"color", "always", "never",
         [](Choice const& p_Choice) {
             QStringList const names{"auto", "always", "never"};
             return names[static_cast<int>(p_Choice.Colors)];
         }},
    };
}

Choice HostOptionsTest::Completed(QStringList const& p_Arguments)
{
    std::vector<QByteArray> words{"varnholt-host"};
    for (QString const& argument : p_Arguments)
        words.push_back(argument.toUtf8());
    std::vector<char const*> pointers;
    for (QByteArray const& word : words)
        pointers.push_back(word.constData());
    CommandParser parser;
    Choice choice = parser.Parse(static_cast<int>(pointers.size()), pointers.data());
    Fault = ConfigCommand::TakeEnvironment(choice);
    auto const faults = ConfigCommand::Complete(choice, Settings->All());
    if (!Fault && !faults.empty())
        Fault = faults.front();
    return choice;
}

void HostOptionsTest::TheSettingsStandBelowTheEnvironmentBelowTheCommandLine()
{
    for (Row const& row : Rows()) {
        QByteArray const variable = "VARNHOLT_" + row.Name.toUpper().replace('-', '_').toUtf8();
        QStringList const option{QStringLiteral("--%1=%2").arg(row.Name, row.Value)};
        QString const name = row.Name + ": ";
        QVERIFY(row.Get(Completed({"status"})) != row.Value);
        QCOMPARE(name + row.Get(Completed(option + QStringList("status"))), name + row.Value);
        Keep(row.Name, row.Value);
        QCOMPARE(name + row.Get(Completed({"status"})), name + row.Value);
        {
            ScopedVariable const scoped(variable.constData(), row.Other.toUtf8());
            QCOMPARE(name + row.Get(Completed({"status"})), name + row.Other);
            QCOMPARE(name + row.Get(Completed(option + QStringList("status"))), name + row.Value);
        }
        Keep(row.Name, row.Other);
        QCOMPARE(name + row.Get(Completed(option + QStringList("status"))), name + row.Value);
        QVERIFY(!Fault);
    }
}

void HostOptionsTest::EveryOptionIsLookedAt()
{
    QStringList looked;
    for (Row const& row : Rows())
        looked += row.Name;
    looked += "content-password"; // below
    QStringList keys = ConfigCommand::Keys();
    keys.sort();
    looked.sort();
    QCOMPARE(looked, keys);
}

void HostOptionsTest::AValueKeptThatIsNoneIsToldAndLeftOut_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    auto const row = [](char const* p_Key, char const* p_Value, char const* p_Reason) {
        QTest::newRow(p_Key) << p_Key << p_Value << p_Reason;
    };
    row("limit-rate", "fast", "is no rate");
    row("connections", "65", "is no number from 1 to 64");
    row("retry-for", "soon", "is no time");
    row("connect-timeout", "0", "is no time above 0");
    row("ca-file", "/no such file", "cannot be read");
    row("netrc-file", "/no such file", "cannot be read");
    row("proxy", "ftp://p", "is no proxy");
    row("content-url", "http://ann:S3cret@content.example/", "holds no user and no password");
    row("content-user", "ann:S3cret", "no colon");
    row("wrapper", "'wine", "a quote in it does not end");
    row("offline", "maybe", "is neither true");
    row("color", "pink", "is none of: auto, always, never");
}

void HostOptionsTest::AValueKeptThatIsNoneIsToldAndLeftOut()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    for (Row const& row : Rows()) {
        if (row.Name != key)
            continue;
        QString const plain = row.Get(Completed({"status"}));
        Keep(key, value);
        QCOMPARE(row.Get(Completed({"status"})), plain);
        QVERIFY(Fault.has_value());
        QCOMPARE(Fault->Identifier(), QString("option-invalid"));
        QCOMPARE(Fault->Subject, key);
        QVERIFY2(Fault->Sentence().contains(reason), qPrintable(Fault->Sentence()));
        QVERIFY2(!Fault->Sentence().contains("S3cret"), qPrintable(Fault->Sentence()));
        // What is given instead is not the fault of what is kept.
        QCOMPARE(row.Get(Completed({"status", "--" + key + '=' + row.Value})), row.Value);
        QVERIFY(!Fault.has_value());
    }
}

void HostOptionsTest::AFailureOfOneLeavesTheOthers()
{
    Keep("limit-rate", "fast");
    Keep("connections", "many");
    Keep("proxy", "p:1");
    QCOMPARE(Completed({"status"}).Options.Proxy, QString("p:1"));
    QCOMPARE(Fault->Subject, QString("limit-rate"));
}

void HostOptionsTest::ThePasswordOfTheEnvironmentStandsAboveTheOneKept()
{
    Settings->SetValue(HostSettings::c_PasswordKey, "kept");
    QCOMPARE(Completed({"status"}).Options.ContentPassword, QString("kept"));
    ScopedVariable const variable("VARNHOLT_CONTENT_PASSWORD", QByteArray("gïven"));
    QCOMPARE(Completed({"status"}).Options.ContentPassword, QString::fromUtf8("gïven"));
}

void HostOptionsTest::ThePasswordGoesOutOfTheEnvironment()
{
    ScopedVariable const variable("VARNHOLT_CONTENT_PASSWORD", "given");
    Completed({"status"});
    QVERIFY(!qEnvironmentVariableIsSet("VARNHOLT_CONTENT_PASSWORD"));
}

void HostOptionsTest::AQuickCheckIsOne()
{
    QVERIFY(!Completed({"check"}).Request.Quick);
    QVERIFY(Completed({"check", "--quick"}).Request.Quick);
    ScopedVariable const variable("VARNHOLT_QUICK", "true");
    QVERIFY(Completed({"check"}).Request.Quick);
}

void HostOptionsTest::FilesThatWereGivenUpAreListedUpToAPoint()
{
    FileFinding finding;
    finding.Path = "a.MPQ";
    finding.Problem = {FailureKind::FilesWrong, "a.MPQ", "5.4.8"};
    RunResult result;
    result.Findings.assign(1, finding);
    QCOMPARE(Reports::Findings({}, result), QStringList()); // the failure tells all
    result.Findings.assign(23, finding);
    QStringList const lines = Reports::Findings({}, result);
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[19],
             QString("a.MPQ: the game differs from build 5.4.8 in a.MPQ; run \"repair\""));
    QCOMPARE(lines[20], QString("and 3 more"));
}

void HostOptionsTest::AQuickCheckSaysWhatItHasNotLookedAt()
{
    RunRequest request;
    request.Kind = RunRequest::Type::Check;
    RunResult result;
    result.Build = "5.4.8";
    result.Totals.Milliseconds = 449;
    QCOMPARE(
        Reports::Success(request, result, "Game"),
        QStringList("Game, build 5.4.8, is up to date (no file had to be compared; it took 0:00)"));
    request.Quick = true;
    QCOMPARE(Reports::Success(request, result, "Game"),
             QStringList("Game, build 5.4.8, is the current build; its files were not looked at"));
}

} // namespace Varnholt::TestSupport

VARNHOLT_TEST(Varnholt::TestSupport::HostOptionsTest)
#include "tst_HostOptions.moc"
