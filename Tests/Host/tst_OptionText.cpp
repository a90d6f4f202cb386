#include "Host/Cli/OptionText.hpp"
#include "Tests/Support/FileTools.hpp"
#include "Tests/Support/OrdinaryUser.hpp"
#include "Tests/Support/TestMain.hpp"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace Varnholt::TestSupport {

using namespace Host;

/// What the values of options mean.
class OptionTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ARateIsReadWithItsUnit_data();
    void ARateIsReadWithItsUnit();
    void WhatIsNoRateIsRefused_data();
    void WhatIsNoRateIsRefused();
    void ATimeIsReadWithItsUnit_data();
    void ATimeIsReadWithItsUnit();
    void WhatIsNoTimeIsRefused_data();
    void WhatIsNoTimeIsRefused();
    void ATimeoutOfNothingIsRefused();
    void ThereAreOneTo64Connections();
    void AServerIsAnAddressWithoutPassword_data();
    void AServerIsAnAddressWithoutPassword();
    void AProxyIsAnAddressWithoutPassword_data();
    void AProxyIsAnAddressWithoutPassword();
    void AUserHasNoPasswordBehindAColon();
    void ACommandIsSplitAsByAShell_data();
    void ACommandIsSplitAsByAShell();
    void ACommandNamesAProgram_data();
    void ACommandNamesAProgram();
    void FilesAreThereAndReadable();
    void CertificatesAreInAFileOfThem();
    void YesAndNoHaveFiveWordsEach();
    void WhatMayBeAPasswordIsHidden_data();
    void WhatMayBeAPasswordIsHidden();
};

void OptionTextTest::ARateIsReadWithItsUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("rate");
    AddRow("none", "0", quint64(0));
    AddRow("none with a unit", "0k", quint64(0));
    AddRow("bytes", "500", quint64(500));
    AddRow("bytes by name", "500B", quint64(500));
    AddRow("k", "500k", quint64(500 * 1024));
    AddRow("K", "500K", quint64(500 * 1024));
    AddRow("KiB", "500KiB", quint64(500 * 1024));
    AddRow("kB", "500kB", quint64(500 * 1024));
    AddRow("M", "2M", quint64(2 * 1024 * 1024));
    AddRow("m", "2m", quint64(2 * 1024 * 1024));
    AddRow("a part", "1.5MiB", quint64(1536 * 1024));
    AddRow("a part of a byte", "1.9", quint64(1));
    AddRow("G", "3G", quint64(3) * 1024 * 1024 * 1024);
    AddRow("much", "900000G", quint64(900'000) * 1024 * 1024 * 1024);
}

void OptionTextTest::ARateIsReadWithItsUnit()
{
    QFETCH(QString, text);
    QVERIFY(OptionText::Rate(text).has_value());
    QTEST(*OptionText::Rate(text), "rate");
    QCOMPARE(OptionText::WhyNotRate(text), QString());
}

void OptionTextTest::WhatIsNoRateIsRefused_data()
{
    QTest::addColumn<QString>("text");
    for (char const* const text :
         {"",     "fast",  "-1",   "+1",  " 1",   "1 ",  "1k ",      "1 k",
          "1kk",  "1iB",   "1T",   "1kb", "1k/s", "k",   ".5k",      "1.",
          "1,5M", "1e3",   "0x10", "nan", "inf",  "0.5", "1000000G", "99999999999999999999999999",
          "1k\n", "\u0661"})
        AddRow(text, QString::fromUtf8(text));
}

void OptionTextTest::WhatIsNoRateIsRefused()
{
    QFETCH(QString, text);
    QVERIFY(!OptionText::Rate(text).has_value());
    QVERIFY(OptionText::WhyNotRate(text).startsWith('"' + text + "\" is no rate "));
}

void OptionTextTest::ATimeIsReadWithItsUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("milliseconds");
    AddRow("none", "0", 0);
    AddRow("seconds", "90", 90'000);
    AddRow("seconds by name", "90s", 90'000);
    AddRow("minutes", "10m", 600'000);
    AddRow("hours", "2h", 7'200'000);
    AddRow("a part", "0.25", 250);
    AddRow("a part of an hour", "1.5h", 5'400'000);
    AddRow("much", "500h", 1'800'000'000);
}

void OptionTextTest::ATimeIsReadWithItsUnit()
{
    QFETCH(QString, text);
    QVERIFY(OptionText::Milliseconds(text).has_value());
    QTEST(*OptionText::Milliseconds(text), "milliseconds");
    QCOMPARE(OptionText::WhyNotTime(text), QString());
}

void OptionTextTest::WhatIsNoTimeIsRefused_data()
{
    QTest::addColumn<QString>("text");
    for (char const* const text : {"", "soon", "-1", " 1", "1 ", "1 m", "1M", "1ms", "1d", "m",
                                   "1m30s", "1:30", "0.0001", "501h", "99999999999999999999"})
        AddRow(text, QString::fromUtf8(text));
}

void OptionTextTest::WhatIsNoTimeIsRefused()
{
    QFETCH(QString, text);
    QVERIFY(!OptionText::Milliseconds(text).has_value());
    QVERIFY(OptionText::WhyNotTime(text).startsWith('"' + text + "\" is no time "));
    QVERIFY(OptionText::WhyNotTimeout(text).startsWith('"' + text + "\" is no time "));
}

void OptionTextTest::ATimeoutOfNothingIsRefused()
{
    QCOMPARE(OptionText::WhyNotTimeout("0.5"), QString());
    QVERIFY(OptionText::WhyNotTimeout("0").startsWith("\"0\" is no time above 0 "));
    QVERIFY(!OptionText::WhyNotTimeout("0h").isEmpty());
}

void OptionTextTest::ThereAreOneTo64Connections()
{
    for (int number = 0; number < 1000; ++number)
        QCOMPARE(OptionText::WhyNotConnections(QString::number(number)).isEmpty(),
                 number >= 1 && number <= 64);
    for (char const* const text : {"", "-1", "+4", "04", "4.0", " 4", "four"})
        QVERIFY2(!OptionText::WhyNotConnections(text).isEmpty(), text);
}

void OptionTextTest::AServerIsAnAddressWithoutPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QString const password = "they belong in --content-user and \"config content-password\"";
    AddRow("http", "http://content.example/", "");
    AddRow("https", "https://content.example:8443/a/", "");
    AddRow("@ in the path", "http://content.example/@a/", "");
    AddRow("no scheme", "content.example", "is no server address like http://");
    AddRow("another scheme", "ftp://content.example/", "is no server address");
    AddRow("user", "http://ann@content.example/", password);
    AddRow("password", "http://ann:S3cret@content.example/", password);
    AddRow("empty user", "http://:S3cret@content.example/", password);
    AddRow("slash in it", "http://ann:S3/cret@content.example/", password);
    AddRow("no scheme, password", "ann:S3cret@content.example", password);
    AddRow("no server", "http://ann:S3cret@/", password);
}

void OptionTextTest::AServerIsAnAddressWithoutPassword()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString const why = OptionText::WhyNotServer(text);
    QCOMPARE(why.isEmpty(), reason.isEmpty());
    QVERIFY2(why.contains(reason), qPrintable(why));
    QVERIFY2(!why.contains("S3"), qPrintable(why));
}

void OptionTextTest::AProxyIsAnAddressWithoutPassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    for (char const* const good :
         {"proxy.example", "proxy.example:3128", "http://proxy.example:3128/",
          "https://proxy.example", "socks4://p:1080", "socks4a://p", "socks5://[::1]:1080",
          "socks5h://p", "127.0.0.1:8080"})
        AddRow(good, QString(good), "");
    for (char const* const bad :
         {"ftp://proxy.example", "socks6://p", "http://", "http:///a", "http://p/a", "http://p/?a",
          "http://p/#a", "p:99999", "p q", "://p"})
        AddRow(bad, QString(bad), '"' + QString(bad) + "\" is no proxy like ");
    for (char const* const secret : {"http://ann:S3cret@p:3128", "ann:S3cret@p", "ann:S3/cret@p"})
        AddRow(secret, QString(secret), "belong in the environment, such as all_proxy");
}

void OptionTextTest::AProxyIsAnAddressWithoutPassword()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString const why = OptionText::WhyNotProxy(text);
    QCOMPARE(why.isEmpty(), reason.isEmpty());
    QVERIFY2(why.contains(reason), qPrintable(why));
    QVERIFY2(!why.contains("S3"), qPrintable(why));
}

void OptionTextTest::AUserHasNoPasswordBehindAColon()
{
    QCOMPARE(OptionText::WhyNotUser("ann@example.net"), QString());
    QString const why = OptionText::WhyNotUser("ann:S3cret");
    QVERIFY2(why.contains("\"config content-password\""), qPrintable(why));
    QVERIFY2(!why.contains("S3"), qPrintable(why));
}

void OptionTextTest::ACommandIsSplitAsByAShell_data()
{
    QTest::addColumn<QString>("text");
    for (char const* const text :
         {"wine", "  wine  -x\t--y\n z ", "'/a b/wine' 'c  d'", R"("/a b/wine" "c 'd'")",
          R"(a\ b c\\d \' \")", R"('a\b' '"' 'x'y"z")", R"("a\"b" "\$c" "\\d" "e\f")",
          R"("" '' a"" "")", R"(env 'A=1' "B=2"'C')"})
        AddRow(text, QString(text));
}

/// The shell of the system is asked; there is nothing in these texts that it would replace.
void OptionTextTest::ACommandIsSplitAsByAShell()
{
    QFETCH(QString, text);
    QProcess shell;
    shell.start("sh", {"-c", "printf '%s\\n' " + QString(text).replace('\n', ' ')});
    QVERIFY(shell.waitForFinished());
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split('\n');
    words.removeLast();
    QVERIFY(!words.isEmpty());
    QCOMPARE(OptionText::Words(text).value_or(QStringList("no words")), words);
}

void OptionTextTest::ACommandNamesAProgram_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    AddRow("a name", "wine $HOME ~ * | ; (a)", "");
    AddRow("a path", "'/opt/my wine/bin/wine' -x", "");
    AddRow("an open quote", "wine 'a", "a quote in it does not end");
    AddRow("an open double quote", R"(wine "a\")", "a quote in it does not end");
    AddRow("half an escape", R"(wine a\)", "a quote in it does not end");
    AddRow("blanks", " \t", "it names no program");
    AddRow("an empty program", "'' wine", "it names no program");
    AddRow("in the current folder", "./wine -x",
           R"("./wine" is neither a name nor an absolute path)");
}

void OptionTextTest::ACommandNamesAProgram()
{
    QFETCH(QString, text);
    QTEST(OptionText::WhyNotCommand(text), "reason");
}

void OptionTextTest::FilesAreThereAndReadable()
{
    QTemporaryDir const folder;
    QString const file = folder.filePath("netrc");
    QCOMPARE(OptionText::WhyNotReadable(file),
             "the file " + file + " cannot be read (No such file or directory)");
    QCOMPARE(OptionText::WhyNotReadable(folder.path()), folder.path() + " is a folder, not a file");
    QVERIFY(WriteFile(file, ""));
    QCOMPARE(OptionText::WhyNotReadable(file), QString());
    QVERIFY(SetMode(file, 0));
    QVERIFY(SetMode(folder.path(), 0755));
    VARNHOLT_AS_ORDINARY_USER();
    QVERIFY(OptionText::WhyNotReadable(file).contains("cannot be read (Permission denied)"));
}

void OptionTextTest::CertificatesAreInAFileOfThem()
{
    QTemporaryDir const folder;
    QString const file = folder.filePath("ca.pem");
    QVERIFY(OptionText::WhyNotCertificates(file).contains("cannot be read"));
    for (char const* const words : {"", "CERTIFICATE", "-----BEGIN PRIVATE KEY-----\n"}) {
        QVERIFY(WriteFile(file, words));
        QCOMPARE(OptionText::WhyNotCertificates(file),
                 "the file " + file + " holds no certificate in PEM form");
    }
    for (char const* const words :
         {"-----BEGIN CERTIFICATE-----\n", "# one\n-----BEGIN TRUSTED CERTIFICATE-----\n"}) {
        QVERIFY(WriteFile(file, words));
        QCOMPARE(OptionText::WhyNotCertificates(file), QString());
    }
}

void OptionTextTest::YesAndNoHaveFiveWordsEach()
{
    for (char const* const word : {"true", "yes", "y", "on", "1", "TRUE", "Yes"})
        QCOMPARE(OptionText::YesOrNo(word), std::optional(true));
    for (char const* const word : {"false", "no", "n", "off", "0", "False", "NO"})
        QCOMPARE(OptionText::YesOrNo(word), std::optional(false));
    for (char const* const word : {"", "2", "enable", "t", "f", "+", "maybe", "yes "})
        QCOMPARE(OptionText::YesOrNo(word), std::optional<bool>());
}

void OptionTextTest::WhatMayBeAPasswordIsHidden_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    auto const row = [](char const* p_Text, char const* p_Shown) {
        AddRow(p_Text, p_Text, p_Shown);
    };
    row("http://ann:S3cret@host/a", "http://***@host/a");
    row("--content-url=https://S3cret@host/", "--content-url=https://***@host/");
    row("--proxy=ann:S3/c r\ne:t@host:80", "--proxy=***@host:80");
    row("not expected: http://a:S3@b/ --x socks5h://c:S4@d:1", "not expected: http://***@d:1");
    row("ann:S3@cret@host", "***@host");
    for (char const* const plain :
         {"", "--account=me@example.net", "http://host:80/a:b", "[::1]:80", "~/a: b@c"})
        row(plain, plain);
}

void OptionTextTest::WhatMayBeAPasswordIsHidden()
{
    QFETCH(QString, text);
    QTEST(OptionText::Hidden(text), "shown");
}

} // namespace Varnholt::TestSupport

VARNHOLT_TEST(Varnholt::TestSupport::OptionTextTest)
#include "tst_OptionText.moc"
