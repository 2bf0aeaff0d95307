#pragma once

#include <QString>

#include <optional>

// Asked by the bid dispatch right before a confirmation goes out. It answers at once (the bid is
// timed to the millisecond): nothing when the confirmation may go, which then counts as sent, or
// why it must not.
class Bestätigungsfreigabe
{
public:
    virtual ~Bestätigungsfreigabe() = default;
    virtual std::optional<QString> zurückhalten(const QString &nummer) = 0;
};
