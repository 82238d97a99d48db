/*
 * Lets tests disturb the line between the program and a PostgreSQL server. One part stops the
 * server's processes and lets them go on again; the other listens on a loopback port and relays
 * bytes to the server's Unix socket on its own thread, where it can hold traffic or cut a
 * connection at a marker. The test's thread sets markers and flags under the mutex, and a pipe
 * wakes the relay when a hold starts at once or ends. Both undo their effect when destroyed.
 */
#include "support/server_door.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace velmar_test {

// One relayed connection, which owns both sockets: dropping the pair closes them, so the program
// and the server each see the line end.
struct ServerDoor::Pair {
    int client = -1;
    int server = -1;
    QByteArray held; // the program's bytes that met the marker, not sent on yet
    ~Pair()
    {
        ::close(client);
        ::close(server);
    }
};

namespace {

// Sends the whole of `bytes`, going on after a partial send or an interrupting signal.
// MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would end the test
// program.
bool sendAll(int fd, const QByteArray& bytes)
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// The server's Unix socket named by a connection text: its folder (host=) and port (port=, else 5432).
QByteArray socketOf(const QString& serverText)
{
    // A text with host=/tmp port=5433 gives /tmp/.s.PGSQL.5433. Words are split at blanks, so
    // quoted values with blanks are not understood.
    QString host, port = QStringLiteral("5432");
    for (const QString& pair : serverText.split(u' ', Qt::SkipEmptyParts)) {
        if (pair.startsWith(u"host="))
            host = pair.mid(5);
        else if (pair.startsWith(u"port="))
            port = pair.mid(5);
    }
    return (host + QStringLiteral("/.s.PGSQL.") + port).toLocal8Bit();
}

// The processes `parent` started, as the system lists them now.
std::vector<int> childrenOf(int parent)
{
    std::vector<int> children;
    QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        // A process may end between the listing and this open; it is then passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets, so read after its last ')'.
        const QByteArray line = stat.readAll();
        // From "12 (a b) S 7 1" the cut leaves "S 7 1", so field 1 is the parent, 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent)
            children.push_back(pid);
    }
    return children;
}

} // namespace

ServerFrozen::ServerFrozen(const QString& serverText)
{
    // The server writes its postmaster's id first in its socket's lock file.
    QFile lock(QString::fromLocal8Bit(socketOf(serverText) + ".lock"));
    const int postmaster = lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toInt() : 0;
    // An unreadable file or number gives 0, and kill with 0 would stop this test's own process
    // group.
    if (postmaster <= 0 || ::kill(postmaster, SIGSTOP) != 0)
        throw std::runtime_error("the test server could not be stopped");
    // Stopped first, it starts no process meanwhile.
    stopped_.push_back(postmaster);
    for (const int child : childrenOf(postmaster))
        if (::kill(child, SIGSTOP) == 0)
            stopped_.push_back(child);
    // A watcher lets them go on when this test program ends without doing so itself (a crash),
    // so the server never stays stopped under the tests after it.
    int ends[2];
    // Without a pipe there is no watcher, but the server stays stopped until the destructor runs.
    if (::pipe(ends) != 0)
        return;
    watcher_ = ::fork();
    if (watcher_ == 0) {
        // It holds nothing else open: a connection closed here is closed for the server.
        ::close_range(3, unsigned(ends[0]) - 1, 0);
        ::close_range(unsigned(ends[0]) + 1, ~0U, 0);
        // Nothing is ever written to the pipe. The read returns 0 once the test program's end is
        // closed, by the destructor or by its death.
        char c;
        while (::read(ends[0], &c, 1) < 0 && errno == EINTR) {
        }
        for (const int pid : stopped_)
            ::kill(pid, SIGCONT);
        ::_exit(0);
    }
    ::close(ends[0]);
    watched_ = ends[1];
}

ServerFrozen::~ServerFrozen()
{
    // Backwards, so the children run again before the postmaster, which was stopped first.
    for (auto pid = stopped_.rbegin(); pid != stopped_.rend(); ++pid)
        ::kill(*pid, SIGCONT);
    if (watched_ >= 0)
        ::close(watched_);
    // The pipe must be closed before this wait, since the watcher ends only when it sees that.
    if (watcher_ > 0)
        ::waitpid(watcher_, nullptr, 0);
}

ServerDoor::ServerDoor(const QString& serverText) : socketPath_(socketOf(serverText))
{

    // Port 0 lets the system choose a free one, and getsockname then tells which.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0
        || ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length) != 0
        || ::pipe(wake_) != 0)
        throw std::runtime_error("the door to the test server could not be opened");
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { run(); });
}

ServerDoor::~ServerDoor()
{
    stop_ = true;
    // `stop_` is set first, so the thread that this wakes from poll sees it and leaves its loop.
    // The sockets are closed only after the join, as the thread uses them until then.
    release();
    thread_.join();
    pairs_.clear();
    for (const int client : waiting_)
        ::close(client);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

QString ServerDoor::through(const QString& text) const
{
    // Of a keyword given twice libpq takes the last, so the appended host and port win over those
    // in `text`.
    return text + QStringLiteral(" host=127.0.0.1 port=%1").arg(port_);
}

// With a marker, the hold begins at the program's bytes that contain it, and these do not reach
// the server. An empty marker holds everything at once, so the relay is woken to rebuild its poll
// list.
void ServerDoor::holdAt(const QByteArray& marker)
{
    std::lock_guard lock(mutex_);
    marker_ = marker;
    armed_ = !marker.isEmpty();
    after_ = false;
    holding_ = marker.isEmpty();
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
}

// The bytes with the marker still go on to the server; the program's next bytes, on whichever
// connection, are held.
void ServerDoor::holdAfter(const QByteArray& marker)
{
    std::lock_guard lock(mutex_);
    marker_ = marker;
    armed_ = true;
    after_ = true;
    holding_ = false;
}

void ServerDoor::release()
{
    std::lock_guard lock(mutex_);
    armed_ = false;
    holding_ = false;
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
}

// For a reply abcXYZdef and the marker XYZ the program gets abc, or abcXYZ with `keep`, and then
// the connection ends.
void ServerDoor::endAt(const QByteArray& marker, bool keep)
{
    std::lock_guard lock(mutex_);
    endMarker_ = marker;
    endKeeps_ = keep;
}

// The reply with the marker arrives whole; the next connection the program sends on is then cut,
// and what it sent does not reach the server.
void ServerDoor::endAfter(const QByteArray& marker)
{
    std::lock_guard lock(mutex_);
    endAfterMarker_ = marker;
    endsAtNextSend_ = false;
}

QByteArray ServerDoor::commandComplete(const QByteArray& tag)
{
    // The length counts itself and the closing zero but not the leading C: COMMIT gives 4 + 6 + 1
    // = 11, written with the highest byte first.
    const quint32 length = quint32(4 + tag.size() + 1);
    QByteArray bytes("C");
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((length >> shift) & 0xff);
    return bytes + tag + '\0';
}

void ServerDoor::open(int client)
{
    auto pair = std::make_unique<Pair>();
    pair->client = client;
    pair->server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, socketPath_.constData(), sizeof at.sun_path - 1);
    if (pair->server < 0 || ::connect(pair->server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        return; // the pair closes: the program sees the server refuse
    pairs_.push_back(std::move(pair));
}

void ServerDoor::run()
{
    // A marker is looked for within the bytes of one read, at most this many.
    char buffer[65536];
    while (!stop_) {
        // Read once per turn, so that the flushing, the poll list and the handling of new
        // connections agree on it.
        const bool held = holding_;
        if (!held) { // what met the marker goes on first, then the connections made meanwhile
            for (const auto& p : pairs_)
                if (!p->held.isEmpty())
                    sendAll(p->server, std::exchange(p->held, {}));
            for (const int client : std::exchange(waiting_, {}))
                open(client);
        }
        // New connections are taken while held too, so each is counted, but reach the server
        // only once let go.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (!held) {
            for (const auto& p : pairs_) {
                fds.push_back({p->client, POLLIN, 0});
                fds.push_back({p->server, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        if (fds[0].revents) {
            ::read(wake_[0], buffer, sizeof buffer);
            // The poll list was built for the earlier state, so it is not used further.
            continue; // look again at what is held
        }
        if (fds[1].revents) {
            // A pair added here goes to the end of `pairs_`, so the positions in `fds` still
            // match; it is polled from the next turn.
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                ++opened_;
                if (held)
                    waiting_.push_back(client);
                else
                    open(client);
            }
        }
        std::vector<Pair*> closed;
        for (size_t i = 2; i < fds.size(); i += 2) {
            // After the two fixed entries each pair has two: entries 2 and 3 belong to pair 0,
            // entries 4 and 5 to pair 1.
            Pair* p = pairs_[(i - 2) / 2].get();
            for (const bool fromClient : {true, false}) {
                const pollfd& fd = fds[fromClient ? i : i + 1];
                // A pair whose bytes were just held is not read further, so its later bytes cannot
                // overtake them.
                if (!fd.revents || !p->held.isEmpty())
                    continue;
                const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    closed.push_back(p);
                    break;
                }
                const QByteArray bytes(buffer, n);
                if (fromClient) {
                    std::lock_guard lock(mutex_);
                    if (std::exchange(endsAtNextSend_, false)) {
                        closed.push_back(p);
                        break;
                    }
                    if (armed_ && after_ && bytes.contains(marker_)) {
                        // An empty marker with `armed_` still set matches whatever comes next in
                        // the branch below.
                        marker_.clear(); // the next bytes are held, whatever they carry
                        after_ = false;
                    } else if (armed_ && (marker_.isEmpty() || bytes.contains(marker_))) {
                        armed_ = false;
                        // Pairs later in this round are still served; from the next turn on no
                        // pair is polled until the release.
                        holding_ = true;
                        p->held = bytes;
                        continue;
                    }
                } else {
                    std::lock_guard lock(mutex_);
                    if (const qsizetype at = endMarker_.isEmpty() ? -1 : bytes.indexOf(endMarker_); at >= 0) {
                        sendAll(p->client, bytes.left(at + (endKeeps_ ? endMarker_.size() : 0)));
                        endMarker_.clear();
                        closed.push_back(p);
                        break;
                    }
                    if (!endAfterMarker_.isEmpty() && bytes.contains(endAfterMarker_)) {
                        endAfterMarker_.clear();
                        endsAtNextSend_ = true;
                    }
                }
                if (!sendAll(fromClient ? p->server : p->client, bytes)) {
                    closed.push_back(p);
                    break;
                }
            }
        }
        // Removed only after the round, since erasing earlier would shift the positions that `fds`
        // relies on.
        std::erase_if(pairs_, [&](const std::unique_ptr<Pair>& p) {
            return std::find(closed.begin(), closed.end(), p.get()) != closed.end();
        });
    }
}

} // namespace velmar_test
