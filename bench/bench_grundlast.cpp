// What this machine charges for the system calls and wake-ups one fetched page needs, with no
// Qt, no parser and no rotation: the floor under bench_abruf's CPU time per page.
//
//   build/bench/bench_grundlast [SEITEN [SEITEN_JE_SEKUNDE [WECKUNGEN]]]
//                                         default 1000 pages, 14 per second, 7 wake-ups each
//
// Each page: a new TCP connection to a local server, the request, an empty body file claimed
// by name, the answer appended to it, the rename to the finished name, reading it back and
// deleting it. Once back to back, once spread over the given wake-ups per page at the given
// rate, as the program's timers and sockets wake it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {
double cpuSekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Answers every connection with one page of the size the site serves, then closes.
void serverLaufen(int lauscher)
{
    const std::string körper(938, 'x');
    const std::string antwort = "HTTP/1.1 200 OK\r\nContent-Length: 938\r\n\r\n" + körper;
    for (;;) {
        const int c = accept(lauscher, nullptr, nullptr);
        if (c < 0)
            _exit(0);
        char puffer[4096];
        if (read(c, puffer, sizeof puffer) > 0 && write(c, antwort.data(), antwort.size()) < 0)
            std::perror("write");
        close(c);
    }
}

class Seitenlauf
{
public:
    Seitenlauf(const sockaddr_in &ziel, std::string ordner)
        : m_ziel(ziel)
        , m_spr(ordner + "/Spr0.KvT")
        , m_aus(ordner + "/Aus0.txt")
    {
    }

    // One page in its steps; schlafen() lies between them where the program waits for an event.
    template<typename Schlafen>
    bool seite(Schlafen schlafen)
    {
        const char anfrage[] = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=300001 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        char puffer[8192];
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(s, reinterpret_cast<const sockaddr *>(&m_ziel), sizeof m_ziel);
        schlafen();
        pollfd p{s, POLLOUT, 0};
        poll(&p, 1, -1);
        bool ok = write(s, anfrage, sizeof anfrage - 1) > 0;
        int f = open(m_spr.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        close(f);
        schlafen();
        p = {s, POLLIN, 0};
        poll(&p, 1, -1);
        const ssize_t n = read(s, puffer, sizeof puffer);
        f = open(m_spr.c_str(), O_WRONLY | O_APPEND);
        ok = ok && n > 0 && write(f, puffer, n) == n;
        close(f);
        schlafen();
        close(s);
        ok = ok && rename(m_spr.c_str(), m_aus.c_str()) == 0;
        schlafen();
        f = open(m_aus.c_str(), O_RDONLY);
        ok = ok && read(f, puffer, sizeof puffer) == n;
        close(f);
        schlafen();
        ok = ok && unlink(m_aus.c_str()) == 0;
        return ok;
    }

private:
    sockaddr_in m_ziel;
    std::string m_spr;
    std::string m_aus;
};
}

int main(int argc, char **argv)
{
    const int seiten = argc > 1 ? std::max(100, atoi(argv[1])) : 1000;
    const double rate = argc > 2 ? std::max(1.0, atof(argv[2])) : 14.0;
    const int weckungen = argc > 3 ? std::max(5, atoi(argv[3])) : 7;

    char ordner[] = "/tmp/bench_grundlast-XXXXXX";
    if (!mkdtemp(ordner))
        return 1;
    const int lauscher = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t länge = sizeof ziel;
    if (bind(lauscher, reinterpret_cast<sockaddr *>(&ziel), sizeof ziel) != 0 || listen(lauscher, 64) != 0
        || getsockname(lauscher, reinterpret_cast<sockaddr *>(&ziel), &länge) != 0)
        return 1;
    const pid_t server = fork();
    if (server == 0)
        serverLaufen(lauscher);

    Seitenlauf lauf(ziel, ordner);
    int fehler = 0;
    double anfang = cpuSekunden();
    for (int i = 0; i < seiten; ++i)
        fehler += !lauf.seite([] {});
    const double amStück = (cpuSekunden() - anfang) / seiten;

    // The five waits inside a page plus the rest of its wake-ups after it, evenly spaced.
    const long abstandNs = static_cast<long>(1e9 / rate / weckungen);
    const auto schlafen = [abstandNs] {
        const timespec t{0, abstandNs};
        nanosleep(&t, nullptr);
    };
    anfang = cpuSekunden();
    for (int i = 0; i < seiten; ++i) {
        fehler += !lauf.seite(schlafen);
        for (int w = 5; w < weckungen; ++w)
            schlafen();
    }
    const double verteilt = (cpuSekunden() - anfang) / seiten;

    shutdown(lauscher, SHUT_RDWR);
    close(lauscher);
    waitpid(server, nullptr, 0);
    rmdir(ordner);
    std::printf("Seiten: %d je Lauf, Fehlschläge: %d\n", seiten, fehler);
    std::printf("CPU je Seite am Stück: %.3f ms\n", amStück * 1000);
    std::printf("CPU je Seite mit %d Weckungen je Seite bei %.1f Seiten je Sekunde: %.3f ms\n", weckungen, rate,
                verteilt * 1000);
    return fehler == 0 ? 0 : 1;
}
