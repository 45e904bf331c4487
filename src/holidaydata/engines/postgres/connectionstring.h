#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// A libpq connection string in its keyword form (host=db.example dbname=office
// user=ann, or service=office for an entry of pg_service.conf), taken apart so
// that a password can be refused and the server named without it.
struct ConnectionString
{
    std::vector<std::pair<QString, QString>> settings;

    // Keywords and values as libpq reads them: spaces around '=' allowed,
    // values in single quotes with \' and \\; nothing for a text it would refuse
    // (a URI, a keyword without a value), with what is wrong in `error`.
    [[nodiscard]] static std::optional<ConnectionString> parse(const QString &text, QString *error = nullptr);

    [[nodiscard]] bool has(const QString &keyword) const;
    [[nodiscard]] QString value(const QString &keyword) const;
    // The settings without any password, for messages: the server as the user wrote it.
    [[nodiscard]] QString label() const;
    // The settings written out again, each value quoted, for libpq.
    [[nodiscard]] QString text() const;
};
