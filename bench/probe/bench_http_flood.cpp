// Memory of the connectivity check against a server that never stops sending, beside the
// same process's memory against a plain 204 answer. Run inside the offline namespace:
//   offline-run build/bench/probe/bench_http_flood [checks]
#include "net/probe/http204.h"

#include "bench_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Kilobytes of a /proc/self/status field (VmRSS, VmHWM).
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// A child process on 127.0.0.1 that answers every connection with `head` and then
// `piece` over and over until the client goes, for at most `seconds`.
struct Server
{
    pid_t pid = -1;
    // Stays 0 when the listener could not be set up, which main checks before any run.
    int port = 0;
};

// Only the parent returns from here; the child stays in the accept loop until a signal ends it.
Server serve(const char *head, const char *piece, int seconds)
{
    Server server;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the kernel picks a free one and getsockname reads it back.
    // Listening starts before the fork, so a check can connect before the child reaches accept.
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return server;
    server.port = ntohs(address.sin_port);
    server.pid = fork();
    if (server.pid != 0) {
        close(listener);
        return server;
    }
    // Without this, the first write after the client hangs up would kill the child; ignored, the
    // write fails and the loop moves on to the next connection.
    signal(SIGPIPE, SIG_IGN);
    // Counts from the child's start, not per connection, and ends the child even if the parent
    // never calls stop.
    alarm(unsigned(seconds));
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        char request[4096];
        if (read(connection, request, sizeof request) > 0 && write(connection, head, strlen(head)) > 0) {
            const size_t size = strlen(piece);
            // An empty piece skips the loop, so the connection closes right after the head.
            while (piece[0] && write(connection, piece, size) > 0) {
            }
        }
        close(connection);
    }
}

void stop(const Server &server)
{
    // A pid of -1 given to kill would signal every process it may reach.
    if (server.pid > 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
    }
}

void run(const char *title, const Server &server, int checks)
{
    const long before = statusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    int answered = 0;
    for (int i = 0; i < checks; ++i) {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/generate_204").arg(server.port));
        const auto outcome = runTask(http204(url), 15000);
        // An empty outcome counts as unanswered, just like HttpCheck::failed.
        answered += outcome && *outcome != HttpCheck::failed;
    }
    std::printf("%s: %d checks, %d answered, %.1f ms each; RSS %ld -> %ld kB, peak %ld kB\n", title, checks, answered,
                double(clock.elapsed()) / checks, before, statusKb("VmRSS:"), statusKb("VmHWM:"));
}

} // namespace

int main(int argc, char **argv)
{
    const int checks = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    static char piece[64 * 1024 + 16];
    // Writes "10000\r\n", so at is 7; 65536 bytes of data and the closing "\r\n" follow. The third
    // byte copied is the terminator that strlen in serve relies on.
    std::snprintf(piece, 16, "%x\r\n", 64 * 1024);
    const size_t at = strlen(piece);
    std::memset(piece + at, 'x', 64 * 1024);
    std::memcpy(piece + at + 64 * 1024, "\r\n", 3);
    // Servers first: the children are forked before any thread exists.
    const Server plain = serve("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", "", 600);
    const Server endless = serve("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", piece, 600);
    // Starting at piece + at leaves out the size line, so everything sent counts towards the one
    // huge chunk declared in the head.
    const Server openChunk = serve("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffff\r\n",
                                   piece + at, 600);
    QCoreApplication app(argc, argv);
    if (plain.port == 0 || endless.port == 0 || openChunk.port == 0) {
        std::printf("no loopback server\n");
        return 1;
    }
    // VmHWM is the peak of the whole process so far, so the plain reference has to run before the
    // floods.
    run("reference, plain 204 answer", plain, checks);
    run("endless run of chunks", endless, checks);
    run("one endless chunk", openChunk, checks);
    stop(plain);
    stop(endless);
    stop(openChunk);
    return 0;
}
