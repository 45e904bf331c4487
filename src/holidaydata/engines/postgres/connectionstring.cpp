/*
 * Takes a libpq keyword string apart into pairs and writes it back in two forms. parse() walks the
 * text once with a single index and keeps the pairs in the order written, repeats included; has()
 * and value() search them. label() leaves the secrets out and is the form for messages, while
 * text() holds everything and is meant for libpq.
 */
#include "holidaydata/engines/postgres/connectionstring.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Secrets, which a label never shows: a login password and a client key's.
const QStringList Secrets{QStringLiteral("password"), QStringLiteral("sslpassword")};

bool isKeywordChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// A plain value such as ann stays bare unless `always` is set; O'Neil becomes 'O\'Neil'. An empty
// value must be quoted, since parse() refuses a keyword with nothing after the equals sign.
QString quoted(const QString &value, bool always)
{
    bool plain = !always && !value.isEmpty();
    for (const QChar c : value)
        plain = plain && !c.isSpace() && c != QLatin1Char('\'') && c != QLatin1Char('\\');
    if (plain)
        return value;
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

// host = db dbname='my office' gives the pairs (host, db) and (dbname, my office). The first error
// ends the reading, and no partial result is returned.
std::optional<ConnectionString> ConnectionString::parse(const QString &text, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive))
        return fail(QCoreApplication::translate("DatabaseStatus",
                                                "write it as keywords (host=... dbname=...), not as an address"));
    ConnectionString parsed;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSpace = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // Spaces are skipped before each test of the end, so trailing blanks finish the loop and are
    // not taken for an empty keyword.
    for (skipSpace(); i < n; skipSpace()) {
        const qsizetype start = i;
        while (i < n && isKeywordChar(text[i]))
            ++i;
        // Lower case, so that PASSWORD=x is found by has("password") and left out by label().
        const QString keyword = text.mid(start, i - start).toLower();
        skipSpace();
        if (keyword.isEmpty() || i >= n || text[i] != QLatin1Char('='))
            return fail(QCoreApplication::translate("DatabaseStatus", "\"%1\" is not of the form keyword=value")
                            .arg(text.mid(start).section(QLatin1Char(' '), 0, 0)));
        ++i;
        skipSpace();
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                // A backslash takes the next character literally, so \' does not end the value. As
                // the very last character it is kept, and the value then fails for want of a
                // closing quote.
                if (text[i] == QLatin1Char('\\') && i + 1 < n) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('\'')) {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed)
                return fail(QCoreApplication::translate("DatabaseStatus", "the value of %1 lacks its closing quote")
                                .arg(keyword));
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i++];
            }
            // Only a bare value is refused when empty; a quoted '' is a valid empty value and does
            // not come this way.
            if (value.isEmpty())
                return fail(QCoreApplication::translate("DatabaseStatus", "%1 has no value").arg(keyword));
        }
        // Repeats are kept, as value() counts on their order to find the last one.
        parsed.settings.emplace_back(keyword, value);
    }
    if (parsed.settings.empty())
        return fail(QCoreApplication::translate("DatabaseStatus", "it is empty"));
    return parsed;
}

bool ConnectionString::has(const QString &keyword) const
{
    for (const auto &setting : settings) {
        if (setting.first == keyword)
            return true;
    }
    return false;
}

QString ConnectionString::value(const QString &keyword) const
{
    QString found;
    // As libpq: the last one counts.
    for (const auto &setting : settings) {
        if (setting.first == keyword)
            found = setting.second;
    }
    return found;
}

// A secret is dropped together with its keyword, so the label does not even show that one was
// given.
QString ConnectionString::label() const
{
    QStringList parts;
    for (const auto &setting : settings) {
        if (!Secrets.contains(setting.first))
            parts << setting.first + QLatin1Char('=') + quoted(setting.second, false);
    }
    return parts.join(QLatin1Char(' '));
}

// Contains any password, so it must not reach a message or a log. With each value quoted, blanks
// and empty values survive, and further settings can be appended after a space.
QString ConnectionString::text() const
{
    QStringList parts;
    for (const auto &setting : settings)
        parts << setting.first + QLatin1Char('=') + quoted(setting.second, true);
    return parts.join(QLatin1Char(' '));
}
