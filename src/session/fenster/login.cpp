#include "login.h"

#include "anwendungsname.h"
#include "debuglog.h"
#include "einstellungen.h"
#include "fenster.h"
#include "kontodaten.h"
#include "meldungen.h"
#include "sitzung.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QString FehlerTitel = u"Palvaro: Fehler"_s;
const QString NichtEingeloggt = u"Nicht bei eBay eingeloggt."_s;
}

void Klicklabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    Q_EMIT geklickt();
}

LogIN::LogIN(const Uhr &uhr, IE_Kv::MotorFabrik fabrik, const Einstellungen &einstellungen, Kontospeicher &konto,
             Meldungen &meldungen, DebugLog &log, Sitzung &sitzung, Kontowerte &werte,
             QWidget *parent)
    // Fixed single border, only a close box; as an owned dialog it has no taskbar button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , Text1(new QLineEdit(this))
    , Text2(new QLineEdit(this))
    , BieterZeitKv(new QLineEdit(u"4"_s, this))
    , SockelKv(new QLineEdit(u"8"_s, this))
    , Speichern(new QPushButton(u"&Speichern"_s, this))
    , Abbrechen(new QPushButton(u"&Abbrechen"_s, this))
    , lblStatus(new QLabel(this))
    , BebugLabel(new Klicklabel(this))
    , m_uhr(uhr)
    , m_fabrik(std::move(fabrik))
    , m_einstellungen(einstellungen)
    , m_konto(konto)
    , m_meldungen(meldungen)
    , m_log(log)
    , m_sitzung(sitzung)
    , m_werte(werte)
{
    setWindowTitle(u" Mein eBay Account"_s);
    Text2->setEchoMode(QLineEdit::Password);
    for (QLineEdit *zahl : {BieterZeitKv, SockelKv})
        zahl->setAlignment(Qt::AlignRight);
    // Only whole numbers make sense here; anything else would stop bidding or fetching.
    BieterZeitKv->setValidator(new QIntValidator(0, 999, BieterZeitKv));
    SockelKv->setValidator(new QIntValidator(1, 999, SockelKv));
    lblStatus->setFrameShape(QFrame::Box);
    // Status texts quote pages and files, which may hold markup.
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setMinimumHeight(TwipsZuPixel(300));

    Text1->setObjectName(u"Text1"_s);
    Text2->setObjectName(u"Text2"_s);
    BieterZeitKv->setObjectName(u"BieterZeitKv"_s);
    SockelKv->setObjectName(u"SockelKv"_s);
    Speichern->setObjectName(u"Speichern"_s);
    Abbrechen->setObjectName(u"Abbrechen"_s);
    lblStatus->setObjectName(u"lblStatus"_s);
    BebugLabel->setObjectName(u"BebugLabel"_s);

    anordnen();

    // Transparent and without caption in the top left corner, above the layout.
    BebugLabel->setGeometry(0, 0, TwipsZuPixel(375), TwipsZuPixel(255));
    BebugLabel->setAttribute(Qt::WA_TranslucentBackground);
    BebugLabel->raise();

    // The monitor bids with the lead as it stands in the box, saved or not.
    m_werte.Zeit = BieterZeitKv->text().trimmed();
    connect(BieterZeitKv, &QLineEdit::textChanged, this,
            [this](const QString &zeit) { m_werte.Zeit = zeit.trimmed(); });
    connect(Speichern, &QPushButton::clicked, this, [this] { SpeichernKlick(); });
    connect(Abbrechen, &QPushButton::clicked, this, &QWidget::hide);
    connect(BebugLabel, &Klicklabel::geklickt, this, &LogIN::protokollzugangAnfordern);
    connect(&m_sitzung, &Sitzung::gespeichertEingeloggt, this, [this] { Abbrechen->setText(u"Schließen"_s); });
}

void LogIN::anordnen()
{
    auto *raster = new QGridLayout(this);
    raster->setContentsMargins(TwipsZuPixel(240), TwipsZuPixel(300), TwipsZuPixel(240), TwipsZuPixel(180));
    raster->addWidget(new QLabel(u"Name     :"_s, this), 0, 0);
    raster->addWidget(Text1, 0, 1, 1, 2);
    raster->addWidget(new QLabel(u"Passwort:"_s, this), 1, 0);
    raster->addWidget(Text2, 1, 1, 1, 2);
    raster->addWidget(new QLabel(u"Auto Bieten:"_s, this), 2, 0);
    raster->addWidget(BieterZeitKv, 2, 1);
    raster->addWidget(new QLabel(u"s"_s, this), 2, 2);
    raster->addWidget(new QLabel(u"Sockel(s):"_s, this), 3, 0);
    raster->addWidget(SockelKv, 3, 1);
    raster->addWidget(Speichern, 4, 0);
    raster->addWidget(Abbrechen, 4, 1, 1, 2);
    raster->addWidget(lblStatus, 5, 0, 1, 3);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    TitelPlatz(this);
    Text1->setMinimumWidth(TwipsZuPixel(2400));
}

LogIN::~LogIN() = default;

void LogIN::EinstellungeLaden()
{
    const Kontodaten d = m_konto.laden();
    const std::pair<QLineEdit *, QString> felder[] = {
        {Text1, d.name}, {Text2, d.pass}, {BieterZeitKv, d.zeit}, {SockelKv, d.sockel}};
    for (const auto &[feld, wert] : felder)
        if (!wert.isEmpty())
            feld->setText(wert);
    Abbrechen->setText(u"Abbrechen"_s);
}

bool LogIN::LogInDaten()
{
    const Kontodaten d = m_konto.laden();
    m_werte.AuktionsUser = d.name;
    if (!d.name.isEmpty() && !d.pass.isEmpty() && !d.zeit.isEmpty() && !d.sockel.isEmpty()) {
        SockelÜbernehmen();
        return true;
    }
    Statusweitergabe(u"Bitte Account anlegen."_s);
    return false;
}

void LogIN::SockelÜbernehmen()
{
    Q_EMIT laderAnfordern(SockelKv->text().trimmed().toInt());
}

void LogIN::SpeichernKlick()
{
    const Kontodaten d{Text1->text(), Text2->text(), BieterZeitKv->text().trimmed(), SockelKv->text().trimmed()};
    if (d.name.trimmed().isEmpty() || d.pass.isEmpty() || d.zeit.isEmpty() || d.sockel.isEmpty()) {
        m_meldungen.hinweis(this, Meldungen::Symbol::Keins, Anwendungsname::Titel,
                            u"Bitte geben Sie alle Daten  richtig ein."_s);
        return;
    }
    switch (m_konto.speichern(d)) {
    case Speicherergebnis::Gespeichert:
        break;
    case Speicherergebnis::KeinSchluessel:
        // Without the encoder nothing may be written, least of all the password in the clear.
        m_log.DebugKv(u"Kontodaten nicht gespeichert: kein Schlüssel"_s);
        Statusweitergabe(u"Kontodaten konnten nicht gespeichert werden."_s);
        return;
    case Speicherergebnis::Unlesbar:
        m_log.DebugKv(u"Kontodaten nicht gespeichert: kein Schlüssel öffnet "_s + m_konto.unlesbar().join(u", "_s));
        Statusweitergabe(u"Kontodaten konnten nicht gespeichert werden."_s);
        m_meldungen.hinweis(this, Meldungen::Symbol::Warnung, Anwendungsname::Titel,
                            Kontospeicher::unlesbarHinweis());
        return;
    }
    m_werte.AuktionsUser = d.name;
    SockelÜbernehmen();
    m_sitzung.GeradeGespeichert = true;
    m_sitzung.LogInGo();
    hide();
}

void LogIN::SockelSp(const QString &zahlS)
{
    SockelKv->setText(zahlS);
    // Only "Sockel" is written: the other values stay as stored, also those no key at hand opens.
    switch (m_konto.speichern(Einstellung::Sockel, zahlS)) {
    case Speicherergebnis::Gespeichert:
        break;
    case Speicherergebnis::KeinSchluessel:
        m_log.DebugKv(u"Sockel nicht gespeichert: kein Schlüssel"_s);
        break;
    case Speicherergebnis::Unlesbar:
        m_log.DebugKv(u"Sockel nicht gespeichert: kein Schlüssel öffnet den gespeicherten Wert"_s);
        break;
    }
    SockelÜbernehmen();
}

void LogIN::Statusweitergabe(const QString &text)
{
    lblStatus->setText(text);
    Q_EMIT hauptStatus(text);
}

void LogIN::zugangsdatenFalsch()
{
    m_meldungen.hinweis(this, Meldungen::Symbol::Warnung, FehlerTitel, u"Bitte Zugangsdaten Überprüfen!"_s);
}

bool LogIN::eingeloggtSonstMelden()
{
    if (m_sitzung.EingeLogt)
        return true;
    m_meldungen.hinweis(this, Meldungen::Symbol::Warnung, FehlerTitel, NichtEingeloggt);
    return false;
}

void LogIN::WebLInk(const QString &links)
{
    if (!eingeloggtSonstMelden())
        return;
    const bool deutsch = m_sitzung.deutscheSeite();
    QString adresse;
    if (links == u"Bewertung"_s) {
        adresse = u"https://"_s + m_einstellungen.lesen(Einstellung::UebersichtHostDE)
                  + u"/aw-cgi/eBayISAPI.dll?MyEbayItemsBiddingOn&first=N&sellersort=3&biddersort=3&watchsort=3"
                    "&dayssince=2&p1=0&p2=0&p3=0&p4=0&p5=0&update=0&nitem=0&rows=25&pagebid=1&pagewon=1&pagelost=1"
                    "&SaveSetting=off&ssPageName=MerchMax&pass="_s
                  + m_einstellungen.lesen(Einstellung::UebersichtToken) + u"&userid="_s
                  // The member name is the user's text: it must not add parameters of its own.
                  + QString::fromLatin1(QUrl::toPercentEncoding(m_werte.AuktionsUser));
    } else if (links == u"Mein eBay"_s) {
        adresse = m_sitzung.meinEbaySeite(deutsch);
    } else if (links == u"eBay"_s) {
        adresse = u"https://"_s + m_einstellungen.lesen(Einstellung::StartseiteHostDE);
    } else if (links == u"Zeit"_s) {
        adresse = u"https://"_s + m_einstellungen.lesen(Einstellung::ZeitseiteHostDE)
                  + u"/aw-cgi/eBayISAPI.dll?TimeShow"_s;
    }
    AuktionsLink(adresse);
}

void LogIN::AuktionsLink(const QString &LinksA)
{
    if (!eingeloggtSonstMelden())
        return;
    if (!m_linkOeffner) {
        m_linkOeffner = std::make_unique<IE_Kv>(m_uhr, m_fabrik);
        m_linkOeffner->setAnmeldetakt(&m_sitzung.anmeldetakt());
        connect(m_linkOeffner.get(), &IE_Kv::DebugSend, &m_log, &DebugLog::DebugKv);
    }
    IE_Kv &kv = *m_linkOeffner;
    const Kontodaten konto = m_konto.laden();
    kv.LoginDaten(m_sitzung.eBay, m_sitzung.anmeldeSeite(m_sitzung.deutscheSeite(), u"https://"_s), konto.name,
                  konto.pass);
    kv.HtmlSet(LinksA.trimmed(), true, false, true);
    kv.Sichtbar(true);
    kv.IEtrennen();
}

Gebotsverteilung::Zugang LogIN::bietZugang() const
{
    const QString gebotHost = u"https://"_s + m_einstellungen.lesen(Einstellung::GebotHostUS);
    const Kontodaten konto = m_konto.laden();
    return {m_einstellungen.lesen(Einstellung::SeiteUS), m_sitzung.anmeldeSeite(false, u"https://"_s),
            gebotHost + u"/ws/eBayISAPI.dll?MfcISAPICommand=MakeBid&maxbid=&item="_s,
            gebotHost + u"/ws/eBayISAPI.dll?MfcISAPICommand=BinConfirm&fb=1&co_partnerid=&item="_s, konto.name,
            konto.pass};
}

void LogIN::closeEvent(QCloseEvent *event)
{
    event->ignore();
    hide();
}
