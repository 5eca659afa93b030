/*
 * Serves canned HTTP responses on a loopback port. Each connection is read until its request head
 * is whole; the head is parsed, recorded, announced through requestReceived and answered from the
 * route for its target, or with 404. A route sends its body whole, cut off halfway, or halfway
 * then stalled until releaseStalled sends the rest. RedirectChain registers a chain of 302 routes
 * on two servers and counts the requests each hop got.
 */
#include "testhttpserver.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace testkit {

namespace {

// Requests without a whole head in this many bytes are dropped.
constexpr qsizetype kMaxHeadSize = 64 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The request line and headers of a whole request head.
HttpRequest parseHead(const QByteArray& head)
{
    HttpRequest request;
    const QList<QByteArray> lines = head.split('\n');
    // value() gives an empty array for a missing part, so a bare request line yields an empty
    // target rather than failing.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().compare("authorization", Qt::CaseInsensitive) == 0) {
            request.authorization = line.mid(colon + 1).trimmed();
            request.hasAuthorization = true;
        }
    }
    return request;
}

} // namespace

TestHttpServer::TestHttpServer()
{
    connect(&mServer, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

TestHttpServer::~TestHttpServer()
{
    mServer.close();
}

bool TestHttpServer::start()
{
    // Port 0 asks the system for any free port; false if listening fails.
    return mServer.listen(QHostAddress::LocalHost, 0);
}

QUrl TestHttpServer::url(const QByteArray& target) const
{
    // The target is appended as given, so it must start with a slash or be empty; url("") gives
    // the server's root.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()) + QString::fromUtf8(target));
}

void TestHttpServer::setRoute(const QByteArray& target, const HttpRoute& route)
{
    mRoutes.insert(target, route);
}

void TestHttpServer::accept()
{
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            mPending.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::readRequest(QTcpSocket* socket)
{
    QByteArray& received = mPending[socket];
    received += socket->readAll();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) {
        // A head still unfinished past 64 KiB drops the connection, so the buffer cannot grow
        // without bound.
        if (received.size() > kMaxHeadSize)
            socket->abort();
        return;
    }
    const HttpRequest request = parseHead(received.left(end));
    mPending.remove(socket);
    // One request per connection: what follows the head is not read.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    mRequests.append(request);
    emit requestReceived(request);
    respond(socket, request);
}

const HttpRoute* TestHttpServer::routeFor(const QByteArray& target) const
{
    if (const auto it = mRoutes.constFind(target); it != mRoutes.constEnd())
        return &it.value();
    // Failing an exact match, the query is dropped: for "/a?x=1" the lookup is "/a"; with no '?',
    // left(-1) keeps the whole target.
    const QByteArray path = target.left(target.indexOf('?'));
    if (const auto it = mRoutes.constFind(path); it != mRoutes.constEnd())
        return &it.value();
    return nullptr;
}

void TestHttpServer::respond(QTcpSocket* socket, const HttpRequest& request)
{
    static const HttpRoute notFound{404, {}, {}, HttpRoute::Delivery::Whole};
    const HttpRoute& route = routeFor(request.target) ? *routeFor(request.target) : notFound;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    for (const auto& [name, value] : route.headers)
        head += name + ": " + value + "\r\n";
    // Without a length the client can only find the body's end when the connection closes.
    if (route.announceLength)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    const bool whole = route.delivery == HttpRoute::Delivery::Whole;
    // CutShort and Stall first send half the body, rounded down: 5 bytes of 11, leaving 6 for
    // releaseStalled.
    const qsizetype sent = whole ? route.body.size() : route.body.size() / 2;
    socket->write(route.body.left(sent));
    switch (route.delivery) {
    case HttpRoute::Delivery::Whole:
    case HttpRoute::Delivery::CutShort:
        // Under Connection: close, closing marks the body's end; a cut-short body ends early,
        // short of any announced length.
        socket->disconnectFromHost();
        break;
    case HttpRoute::Delivery::Stall:
        socket->flush();
        mStalled.append({socket, route.body.mid(sent)});
        break;
    }
}

void TestHttpServer::releaseStalled()
{
    for (const auto& [socket, rest] : std::as_const(mStalled)) {
        if (!socket)
            continue;
        socket->write(rest);
        socket->disconnectFromHost();
    }
    mStalled.clear();
}

HttpRoute redirectTo(const QByteArray& location)
{
    return {302, {{"Location", location}}, "moved", HttpRoute::Delivery::Whole};
}

RedirectChain::RedirectChain(TestHttpServer& first, TestHttpServer& second, const QByteArray& start,
                             const QByteArray& hops, const QByteArray& target)
    : mFirst(first)
    , mSecond(second)
    , mTarget(target)
{
    const QByteArray secondPort = QByteArray::number(second.port());
    QByteArray from = start;
    // The server the hop before reached; a relative hop stays there.
    const TestHttpServer* reached = &first;
    for (qsizetype k = 0; k < hops.size(); ++k) {
        const QByteArray path = k + 1 == hops.size() ? target : "/hop" + QByteArray::number(k + 1);
        QByteArray location;
        switch (hops.at(k)) {
        case 'A': reached = &first; location = first.url(path).toEncoded(); break;
        case 'B': reached = &second; location = second.url(path).toEncoded(); break;
        case 'R': location = path; break;
        case 'X': reached = &second; location = "http://0.0.0.0:" + secondPort + path; break;
        case 'F': reached = nullptr; location = "ftp://0.0.0.0:" + secondPort + path; break;
        case 'L': reached = &first; location = first.url(start).toEncoded(); break;
        default: qFatal("unknown hop %c", hops.at(k));
        }
        // A relative location resolves against the server the previous hop reached: for hops "BR",
        // the R hop resolves to second's URL with the target path.
        const QUrl base = reached ? reached->url("") : QUrl();
        mLocations.append(base.resolved(QUrl::fromEncoded(location)));
        mPaths.append(hops.at(k) == 'L' ? start : path);
        first.setRoute(from, redirectTo(location));
        if (k > 0)
            second.setRoute(from, redirectTo(location));
        from = path;
    }
}

QString RedirectChain::location(int redirect) const
{
    // Redirects count from 1 and wrap around the chain: with three hops, redirect 4 reads as
    // redirect 1.
    return mLocations.at((redirect - 1) % mLocations.size()).toDisplayString();
}

QList<qsizetype> RedirectChain::timesAsked() const
{
    QList<qsizetype> counts;
    for (const QByteArray& path : mPaths)
        counts.append(timesAsked(path));
    return counts;
}

qsizetype RedirectChain::timesAsked(const QByteArray& path) const
{
    qsizetype count = 0;
    // Both servers' requests count; targets compare whole, query included.
    for (const TestHttpServer* server : {&mFirst, &mSecond})
        for (const HttpRequest& request : server->requests())
            count += request.target == path ? 1 : 0;
    return count;
}

} // namespace testkit
