#include "Host/Cli/OptionText.hpp"

#include "Host/Core/Settings/HostOptions.hpp"
#include "Signing/PublicKey.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace Varnholt::Host::OptionText {

namespace {

/// The number of a match times the unit that its letter stands for; only valid if it has matched.
double Product(QRegularExpressionMatch const& p_Match, QString const& p_Letters, double p_Factor)
{
    double product = p_Match.captured(1).toDouble();
    int const place = p_Match.captured(2).isEmpty()
                          ? 0
                          : p_Letters.indexOf(p_Match.captured(2), 0, Qt::CaseInsensitive);
    for (int i = 0; i < place; ++i)
        product *= p_Factor;
    return product;
}

struct Reasons {
    Q_DECLARE_TR_FUNCTIONS(Varnholt::Host::OptionText)
};

/// In a text that is no valid address, a password may stand before any "@".
bool MayHoldPassword(QString const& p_Text)
{
    return p_Text.contains(QLatin1Char('@'));
}

bool IsProxy(QString const& p_Text)
{
    static QRegularExpression const scheme(
        QRegularExpression::anchoredPattern(QStringLiteral("https?|socks(4a?|5h?)")));

    bool const hasScheme = p_Text.contains(QLatin1String("://"));
    QUrl const url(hasScheme ? p_Text : QStringLiteral("http://") + p_Text, QUrl::StrictMode);
    return url.isValid() && scheme.match(url.scheme()).hasMatch() && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
           (url.path().isEmpty() || url.path() == QLatin1String("/"));
}

} // namespace

std::optional<quint64> Rate(QString const& p_Text)
{
    constexpr double c_Most = 1e15; // far from where a double skips numbers
    static QRegularExpression const form(QRegularExpression::anchoredPattern(
        QStringLiteral("(\\d+(?:\\.\\d+)?)(?:([kKmMgG])(?:i?B)?|B)?")));

    auto const match = form.match(p_Text);
    double const rate = Product(match, QStringLiteral(" kmg"), 1024);
    if (!match.hasMatch() || rate > c_Most || (rate > 0 && rate < 1))
        return std::nullopt;
    return static_cast<quint64>(rate);
}

std::optional<bool> YesOrNo(QString const& p_Text)
{
    static QStringList const yes{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"),
                                 QStringLiteral("on"), QStringLiteral("1")};
    static QStringList const no{QStringLiteral("false"), QStringLiteral("no"), QStringLiteral("n"),
                                QStringLiteral("off"), QStringLiteral("0")};

    bool const isYes = yes.contains(p_Text, Qt::CaseInsensitive);
    return isYes || no.contains(p_Text, Qt::CaseInsensitive) ? std::optional(isYes) : std::nullopt;
}

std::optional<int> Milliseconds(QString const& p_Text)
{
    constexpr double c_Second = 1000;
    constexpr double c_Most = 500 * 3600 * c_Second;
    static QRegularExpression const form(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\d+(?:\\.\\d+)?)([smh]?)")));

    auto const match = form.match(p_Text);
    double const time = Product(match, QStringLiteral("smh"), 60) * c_Second;
    if (!match.hasMatch() || time > c_Most || (time > 0 && time < 1))
        return std::nullopt;
    return static_cast<int>(time);
}

std::optional<QStringList> Words(QString const& p_Text)
{
    // A lone backslash at the end matches nothing and is refused as an open quote is.
    static QRegularExpression const piece(
        QStringLiteral(R"re(\s+|'([^']*)'|"((?:[^"\\]|\\.)*)"|\\(.)|([^\s'"\\]+))re"),
        QRegularExpression::DotMatchesEverythingOption);
    static QRegularExpression const escaped(QStringLiteral(R"(\\([$`"\\]))"));

    QStringList words;
    bool isWithin = false;
    int end = 0;
    for (auto matches = piece.globalMatch(p_Text); matches.hasNext();) {
        auto const match = matches.next();
        if (match.capturedStart() != end)
            return std::nullopt;
        end = match.capturedEnd();
        bool const isBlank = match.lastCapturedIndex() == 0;
        if (!isBlank && !isWithin)
            words += QString();
        isWithin = !isBlank;
        if (match.lastCapturedIndex() == 2)
            words.last() += match.captured(2).replace(escaped, QStringLiteral("\\1"));
        else if (isWithin)
            words.last() += match.captured(match.lastCapturedIndex());
    }
    return end == p_Text.size() ? std::make_optional(words) : std::nullopt;
}

QString TrustKey(QString const& p_Text)
{
    constexpr qint64 c_MostBytes = 4096;

    auto key = Signing::PublicKey::FromText(p_Text.toUtf8());
    QFile file(p_Text);
    if (!key && QFileInfo(p_Text).isFile() && file.open(QIODevice::ReadOnly))
        key = Signing::PublicKey::FromText(file.read(c_MostBytes));
    return key ? QString::fromLatin1(key->ToText()) : QString();
}

QString WhyNotYesOrNo(QString const& p_Text)
{
    return YesOrNo(p_Text)
               ? QString()
               : Reasons::tr("\"%1\" is neither true (yes, on, 1) nor false (no, off, 0)")
                     .arg(p_Text);
}

QString WhyNotRate(QString const& p_Text)
{
    return Rate(p_Text) ? QString()
                        : Reasons::tr("\"%1\" is no rate in bytes per second, such as 500k, 2M or "
                                      "1.5MiB, or 0 for no limit")
                              .arg(p_Text);
}

QString WhyNotTime(QString const& p_Text)
{
    return Milliseconds(p_Text)
               ? QString()
               : Reasons::tr(
                     "\"%1\" is no time such as 90s, 10m or 2h, at most 500h, or 0 for ever")
                     .arg(p_Text);
}

QString WhyNotTimeout(QString const& p_Text)
{
    return Milliseconds(p_Text).value_or(0) > 0
               ? QString()
               : Reasons::tr("\"%1\" is no time above 0 such as 15s or 2m, at most 500h")
                     .arg(p_Text);
}

QString WhyNotConnections(QString const& p_Text)
{
    static QRegularExpression const form(
        QRegularExpression::anchoredPattern(QStringLiteral("[1-9]|[1-5]\\d|6[0-4]")));

    return form.match(p_Text).hasMatch()
               ? QString()
               : Reasons::tr("\"%1\" is no number from 1 to 64").arg(p_Text);
}

QString WhyNotServer(QString const& p_Text)
{
    if (HostOptions::IsContentUrl(p_Text))
        return {};
    if (MayHoldPassword(p_Text))
        return Reasons::tr("an address holds no user and no password: they belong in "
                           "--content-user and \"config content-password\", or in a netrc file");
    return Reasons::tr("\"%1\" is no server address like http://HOST[:PORT]/").arg(p_Text);
}

QString WhyNotProxy(QString const& p_Text)
{
    if (IsProxy(p_Text))
        return {};
    if (MayHoldPassword(p_Text))
        return Reasons::tr("user and password of a proxy belong in the environment, such as "
                           "all_proxy=http://USER:PASSWORD@HOST:PORT/");
    return Reasons::tr("\"%1\" is no proxy like [SCHEME://]HOST[:PORT], of the schemes http, "
                       "https, socks4, socks4a, socks5 and socks5h")
        .arg(p_Text);
}

QString WhyNotUser(QString const& p_Text)
{
    return p_Text.contains(QLatin1Char(':'))
               ? Reasons::tr(
                     "a user's name holds no colon: \"config content-password\" takes the password")
               : QString();
}

QString WhyNotCommand(QString const& p_Text)
{
    auto const words = Words(p_Text);
    if (!words)
        return Reasons::tr("a quote in it does not end");
    if (words->isEmpty() || words->first().isEmpty())
        return Reasons::tr("it names no program");
    QString const& program = words->first();
    return program.contains(QLatin1Char('/')) && !program.startsWith(QLatin1Char('/'))
               ? Reasons::tr("\"%1\" is neither a name nor an absolute path").arg(program)
               : QString();
}

QString WhyNotTrustKey(QString const& p_Text)
{
    return TrustKey(p_Text).isEmpty()
               ? Reasons::tr("\"%1\" is neither a public key nor a file that holds one").arg(p_Text)
               : QString();
}

QString WhyNotReadable(QString const& p_File)
{
    QFile file(p_File);
    if (QFileInfo(p_File).isDir())
        return Reasons::tr("%1 is a folder, not a file").arg(p_File);
    if (!file.open(QIODevice::ReadOnly))
        return Reasons::tr("the file %1 cannot be read (%2)").arg(p_File, file.errorString());
    return {};
}

QString WhyNotCertificates(QString const& p_File)
{
    // "TRUSTED" and "X509" may stand before the word.
    static QRegularExpression const header(
        QStringLiteral("-----BEGIN ([A-Z0-9]+ )?CERTIFICATE-----"));

    QString why = WhyNotReadable(p_File);
    if (!why.isEmpty())
        return why;
    QFile file(p_File);
    file.open(QIODevice::ReadOnly);
    if (header.match(QString::fromLatin1(file.readAll())).hasMatch())
        return {};
    return Reasons::tr("the file %1 holds no certificate in PEM form").arg(p_File);
}

QString Absolute(QString const& p_Name)
{
    return p_Name.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(p_Name));
}

QString Hidden(QString p_Text)
{
    static QRegularExpression const inUrl(QStringLiteral("([a-zA-Z][\\w+.-]*://).*@"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static QRegularExpression const before(QStringLiteral("[^\\s=\"/@]+:(?!//)\\S.*@"),
                                           QRegularExpression::DotMatchesEverythingOption);

    return p_Text.replace(inUrl, QStringLiteral("\\1***@")).replace(before, QStringLiteral("***@"));
}

} // namespace Varnholt::Host::OptionText
