// Floods the source connection over the loopback, as a hostile or broken
// gateway would, while the one event loop also runs a 5 ms probe timer: the
// longest gap between two probe ticks is the longest stall of the loop, which
// holds the 1 s validity tick, the display's frames and every other timer.
// Peak memory is sampled with the probe.
//
// Each flood runs ULVAR_FLOOD_SECONDS seconds (3 by default; 30 for the full
// run): ULVAR_FLOOD_SECONDS=30 build/release/bench/link/link_bench

#include "base/SystemLogger.h"
#include "core/Settings.h"
#include "hub/IParserListener.h"
#include "nmea/NmeaPacketer.h"
#include "startup/DataSide.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

using namespace ulvar;

namespace {

double floodSeconds() {
    const QByteArray env = qgetenv("ULVAR_FLOOD_SECONDS");
    const double s = env.isEmpty() ? 3.0 : env.toDouble();
    return s > 0 ? s : 3.0;
}

// Gives an empty array when the file cannot be opened; payloads() then has no pieces to cut and
// the benchmark skips with an error.
QByteArray loadLog() {
    QFile f(QStringLiteral(ULVAR_TESTDATA_DIR "/nmea/irene-geneva-race-2014-06-29.nmea"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Resident memory now, in MiB.
double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    // The second field of statm is the resident size in pages, so 2560 pages of 4096 bytes come
    // out as 10 MiB. The 0 returned on failure cannot lower a peak taken with std::max.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Counts record changes only; invalidations are ignored, so records/s reflects data that got
// through the parsers.
struct Counter : IParserListener {
    std::int64_t count = 0;
    void sailDataChanged(std::optional<RecordKey>) override { ++count; }
    void sailDataInvalidated(RecordKey) override {}
    void sailDataPreInvalidated(RecordKey) override {}
};

// Port and address must be in network byte order. Port 0 lets the kernel choose a free port, which
// the caller reads back with getsockname.
sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// What the sender sends: the real log cut into gateway-sized pieces, or
// random bytes.
std::vector<QByteArray> payloads(bool random, qsizetype pieceSize) {
    std::vector<QByteArray> out;
    if (random) {
        // The fixed seed makes each random run send the same bytes, so results can be compared.
        std::mt19937 gen(14);
        for (int i = 0; i < 256; ++i) {
            QByteArray b(pieceSize, '\0');
            for (char& c : b) c = static_cast<char>(gen() & 0xFF);
            out.push_back(b);
        }
        return out;
    }
    const QByteArray log = loadLog();
    // Only full pieces are kept: a 1000-byte log in pieces of 400 gives two and drops the last 200
    // bytes. The cuts ignore line ends, so sentences straddle pieces and the framer has to join
    // them.
    for (qsizetype at = 0; at + pieceSize <= log.size(); at += pieceSize)
        out.push_back(log.mid(at, pieceSize));
    return out;
}

using SteadyClock = std::chrono::steady_clock;

// Sends as fast as the loopback takes it until told to stop, or until the
// flood's time is up (a loop that never returns would not see the flag).
void udpSender(quint16 port, const std::vector<QByteArray>& data, std::atomic<bool>& stop,
               std::atomic<std::int64_t>& sent, SteadyClock::time_point until) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in to = loopback(port);
    std::size_t i = 0;
    // The clock is read only when i is a multiple of 256, which keeps its cost out of the send
    // rate. The index also advances when sendto fails, so the deadline check is still reached.
    while (!stop.load(std::memory_order_relaxed) && (i % 256 != 0 || SteadyClock::now() < until)) {
        const QByteArray& d = data[i++ % data.size()];
        if (::sendto(fd, d.constData(), static_cast<std::size_t>(d.size()), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
            sent.fetch_add(d.size(), std::memory_order_relaxed);
    }
    ::close(fd);
}

// Runs on its own thread and blocks in accept until the link connects. It owns the accepted
// socket, while the listening one stays with the caller.
void tcpSender(int listener, const std::vector<QByteArray>& data, std::atomic<bool>& stop,
               std::atomic<std::int64_t>& sent, SteadyClock::time_point until) {
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    timeval timeout{0, 100'000};  // so the stop flag is seen while the peer is full
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::size_t i = 0;
    while (!stop.load(std::memory_order_relaxed) && SteadyClock::now() < until) {
        const QByteArray& d = data[i++ % data.size()];
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would end the whole process.
        const ssize_t n =
            ::send(fd, d.constData(), static_cast<std::size_t>(d.size()), MSG_NOSIGNAL);
        // A timeout or error returns -1 and adds nothing, and a partial send adds only the bytes
        // the kernel took.
        if (n > 0) sent.fetch_add(n, std::memory_order_relaxed);
    }
    ::close(fd);
}

// The first argument picks TCP or UDP, the second random bytes or log sentences. This thread runs
// the event loop with the link and the probe, while a second thread does the sending.
void BM_LoopbackFlood(benchmark::State& state) {
    const bool tcp = state.range(0) != 0;
    const bool random = state.range(1) != 0;
    // A UDP datagram over IPv4 carries at most 65,507 bytes, so the 64 KiB pieces suit only the
    // TCP stream.
    const std::vector<QByteArray> data = payloads(random, tcp ? 64 * 1024 : 400);
    if (data.empty()) {
        state.SkipWithError("missing test data nmea/irene-geneva-race-2014-06-29.nmea");
        return;
    }
    for (auto _ : state) {
        // The data side wired as the app runs it, over temporary storage.
        test::TempFolders folders;
        // The framer is used through static calls, so it is reset here rather than renewed along
        // with the DataSide.
        NmeaPacketer::reset();
        DataSide side;
        side.loadPolar();
        Counter counter;
        side.hub().setListener(ParserNotifier::ListenerSlot::InstrumentHandler, &counter);
        SocketDispatcher& link = side.link();
        link.setUdpBindAddress(QHostAddress::LocalHost);
        SettingsConfigs& settings = SettingsConfigs::instance();
        settings.setHost(QStringLiteral("127.0.0.1"));

        std::atomic<bool> stop{false};
        std::atomic<std::int64_t> sent{0};
        // Counted from before the link connects, so this deadline falls a little before the loop's
        // own timer, which starts later with the same length.
        const auto until =
            SteadyClock::now() + std::chrono::milliseconds(static_cast<int>(floodSeconds() * 1000));
        std::thread sender;
        int listener = -1;
        if (tcp) {
            // The socket has to be listening before link.connect(), so that the connection is
            // queued even if the sender thread has not reached accept yet.
            listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at = loopback(0);
            ::bind(listener, reinterpret_cast<const sockaddr*>(&at), sizeof at);
            ::listen(listener, 1);
            socklen_t len = sizeof at;
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
            settings.setPort(ntohs(at.sin_port));
            link.setConnectionType(SocketDispatcher::TCP);
            sender = std::thread(tcpSender, listener, std::cref(data), std::ref(stop),
                                 std::ref(sent), until);
        } else {
            // A free port for the link to bind, then the flood aims at it.
            const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in at = loopback(0);
            ::bind(probe, reinterpret_cast<const sockaddr*>(&at), sizeof at);
            socklen_t len = sizeof at;
            ::getsockname(probe, reinterpret_cast<sockaddr*>(&at), &len);
            ::close(probe);
            // The probe socket is closed by now, which frees its port number for the link to bind.
            settings.setOwnUDPPort(ntohs(at.sin_port));
            settings.setPort(9);  // the wake-up goes nowhere in particular
            link.setConnectionType(SocketDispatcher::UDP);
        }
        link.connect();
        if (!tcp) {
            // The UDP sender starts only after connect(), since datagrams sent to an unbound port
            // are lost. The TCP sender was started earlier because it waits for the connection.
            sender = std::thread(udpSender, static_cast<quint16>(settings.ownUDPPort()),
                                 std::cref(data), std::ref(stop), std::ref(sent), until);
        }

        QElapsedTimer clock;
        clock.start();
        // Starting from 0, the clock's own start, makes a late first tick count as a stall too.
        qint64 last = 0;
        qint64 longest = 0;
        std::int64_t ticks = 0;
        double peakMiB = residentMiB();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        // Runs on the event loop's thread, so the captured locals need no lock. Ticks at 100 ms
        // and 145 ms record a gap of 45, of which about 5 is the timer's normal interval.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
            // Reading /proc on every tick would add work to the loop being measured; every 20th
            // tick is about every 100 ms when the loop is idle.
            if (ticks % 20 == 0) peakMiB = std::max(peakMiB, residentMiB());
        });
        probe.start(5);
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(floodSeconds() * 1000), &loop, &QEventLoop::quit);
        loop.exec();
        probe.stop();
        peakMiB = std::max(peakMiB, residentMiB());
        // The rates divide by the measured time, because a stalled loop can quit later than the
        // time asked for.
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;

        stop = true;
        link.setConnectionType(tcp ? SocketDispatcher::UDP : SocketDispatcher::TCP);
        // The thread holds references to data, stop and sent, so it must end before they go out of
        // scope, and before the listener it accepts on is closed.
        sender.join();
        if (listener >= 0) ::close(listener);
        // counter is declared after side and so destroyed first; the hub must not keep a pointer
        // to it.
        side.hub().setListener(ParserNotifier::ListenerSlot::InstrumentHandler, nullptr);

        state.counters["longest_stall_ms"] = static_cast<double>(longest);
        state.counters["probe_ticks"] = static_cast<double>(ticks);
        state.counters["peak_rss_MiB"] = peakMiB;
        state.counters["records/s"] = static_cast<double>(counter.count) / elapsed;
        state.counters["sent_MiB/s"] =
            static_cast<double>(sent.load()) / elapsed / (1024.0 * 1024.0);
        state.counters["seconds"] = elapsed;
    }
    state.SetLabel(std::string(tcp ? "TCP" : "UDP") + (random ? " random bytes" : " sentences"));
}
// One iteration is already a flood of several seconds, so the library must not repeat it to gain
// precision. Real time is used because the loop's thread may spend part of the run waiting.
BENCHMARK(BM_LoopbackFlood)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

// A main of its own is needed because Qt's timers and event loop require a QCoreApplication. The
// empty sink discards log lines, which keeps the cost of writing them out of the stalls.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SystemLogger::setSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
