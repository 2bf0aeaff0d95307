// A program of someone else's that uses the browser control through the installed headers only.
#include <browserprofil.h>
#include <ie_kv.h>
#include <uhr.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Echtzeituhr uhr;
    BrowserProfil profil(QStringLiteral("/tmp/verbraucher-profil"), QString());
    IE_Kv kv(uhr, profil.fabrik());
    kv.LoginDaten(QStringLiteral("ebay.de"), QStringLiteral("https://127.0.0.1:1/SignIn"), QString(), QString());
    return kv.LadeStatus() ? 1 : 0;
}
