#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money in cents. Texts become amounts once, where they come in (the auction
// file, the dialog, the item page, the automation interface of the browser control), and amounts
// become texts only where a person, a file or the site's form reads them.
class Betrag
{
public:
    constexpr explicit Betrag(qint64 cent)
        : m_cent(cent)
    {
    }

    // Reads the German spellings ("12,50", "12,5", "1.234,56") and the plain one ("12.50");
    // a third decimal rounds as the list shows it. None when the text is no amount or the
    // amount does not fit.
    static std::optional<Betrag> lesen(const QString &text);

    constexpr qint64 cent() const { return m_cent; }
    // As the list and the auction file write it: "12,50", "-0,50".
    QString anzeige() const;
    // With a point before every third digit of the euros, as reports show it: "1.030,00".
    QString mitTausenderpunkten() const;
    // The same as anzeige() for an amount that may be none, such as a bid: "" for none.
    static QString anzeige(const std::optional<Betrag> &betrag);
    // As the site's bid form takes it, with a decimal point: "12.50".
    QString formular() const;

    constexpr Betrag &operator+=(Betrag summand)
    {
        m_cent += summand.m_cent;
        return *this;
    }

    friend constexpr auto operator<=>(Betrag, Betrag) = default;

private:
    qint64 m_cent;
};
